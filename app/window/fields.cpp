/*
 * Builds the window's line edits and the objects through which assistive technology reads and
 * edits them. A Field listens to its own textChanged signal and, after an edit that changes the
 * length by more than the limit, queues one call that sets the same text again to empty the undo
 * history. Both kinds of field install one factory as they are constructed; Qt calls it for an
 * accessible object, and it picks the class by the widget's type. Those objects keep no copy of
 * the text but ask the widget at each call.
 */
#include "fields.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QList>
#include <QPair>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <limits>
#include <utility>

namespace morvo {

namespace {
void install_field_accessibility();
}  // namespace

Field::Field(const QString& text, QWidget* parent) : QLineEdit(parent)
{
    install_field_accessibility();
    // QLineEdit's default limit is 32767 characters and it cuts what is longer, so the limit is
    // raised before any text goes in.
    setMaxLength(std::numeric_limits<int>::max());
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    length_before_ = this->text().size();
    // Connected only after the starting text is set and measured, so that text is not taken for an
    // edit.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) { note_change(now); });
}

void Field::note_change(const QString& text)
{
    // Negative when text was removed, hence the two comparisons below. From 10 characters, growing
    // to 266 is a change of 256 and stays undoable; growing to 267 queues the forgetting. While
    // that call is pending, further large edits add no second one.
    const qsizetype change = text.size() - length_before_;
    length_before_ = text.size();
    if ((change > undoable_edit || -change > undoable_edit) && !forget_pending_) {
        // Not from inside the field's own change: once it is over.
        forget_pending_ = true;
        QMetaObject::invokeMethod(this, [this] { forget_history(); }, Qt::QueuedConnection);
    }
}

void Field::forget_history()
{
    forget_pending_ = false;
    // Setting the text again empties the undo history; the cursor and the
    // selection stay where the edit left them.
    const QString text = this->text();
    // setText moves the cursor to the end and drops the selection, so both are saved first. A
    // selection start of -1 means nothing was selected. The blocker keeps listeners from hearing
    // of a change when the text is the same.
    const int cursor = cursorPosition();
    const int selection_start = selectionStart();
    const int selection_length = selectionLength();
    const QSignalBlocker quiet(this);
    setText(text);
    if (selection_start >= 0)
        setSelection(selection_start, selection_length);
    else
        setCursorPosition(cursor);
}

namespace {

class CaptionAccessible : public QAccessibleWidget {
public:
    explicit CaptionAccessible(CaptionField* caption) : QAccessibleWidget(caption, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const CaptionField*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    // The captioned field is labelled by this caption.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        QWidget* field = static_cast<const CaptionField*>(widget())->captioned();
        if ((match & QAccessible::Labelled) && field != nullptr)
            found.append({QAccessible::queryAccessibleInterface(field), QAccessible::Labelled});
        return found;
    }
};

// An edit field as assistive technology reads and edits it, labelled by
// its caption.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit FieldAccessible(Field* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the exact interface comes before the conversion to void*: each base class
        // lies at its own address in the object, and the caller turns the bare pointer straight
        // back into that interface.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind == QAccessible::Value)
            edit()->setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // The field is labelled by its caption.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Label) && edit()->caption() != nullptr)
            found.append({QAccessible::queryAccessibleInterface(edit()->caption()), QAccessible::Label});
        return found;
    }

    // The text.
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // The end is exclusive: 4 characters selected from position 3 give 3 and 7. Another index,
        // or no selection, leaves both at 0.
        if (index == 0 && edit()->hasSelectedText()) {
            *start = edit()->selectionStart();
            *end = *start + edit()->selectionLength();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { edit()->setSelection(start, end - start); }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int start, int end) override { edit()->setSelection(start, end - start); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override { return edit()->text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QString text = edit()->text();
        const QFontMetrics metrics = edit()->fontMetrics();
        const QRect inside = edit()->contentsRect();
        const int x = inside.x() + metrics.horizontalAdvance(text.left(offset));
        // At the end of the text there is no character to measure, so the width is 0 and at() is
        // not called out of range.
        const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 0;
        return QRect(edit()->mapToGlobal(QPoint(x, inside.y())), QSize(width, inside.height()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    // Moving the cursor makes the line edit scroll to it; a selection is lost on the way.
    void scrollToSubstring(int, int end) override { edit()->setCursorPosition(end); }
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Its editing.
    void deleteText(int start, int end) override { edit()->setText(edit()->text().remove(start, end - start)); }
    void insertText(int offset, const QString& text) override { edit()->setText(edit()->text().insert(offset, text)); }
    // The end becomes a length: replacing 2 to 5 of abcdefg with x takes out three characters and
    // gives abxfg. Going through setText leaves the cursor at the end and the undo history empty.
    void replaceText(int start, int end, const QString& text) override
    {
        edit()->setText(edit()->text().replace(start, end - start, text));
    }

private:
    Field* edit() const { return static_cast<Field*>(widget()); }
};

// Neither class declares Q_OBJECT, so the class name Qt passes cannot tell them from a plain
// QLineEdit; the object's real type is tested instead. Null leaves other widgets to Qt's remaining
// factories.
QAccessibleInterface* field_accessible(const QString&, QObject* object)
{
    if (auto* caption = dynamic_cast<CaptionField*>(object))
        return new CaptionAccessible(caption);
    if (auto* field = dynamic_cast<Field*>(object))
        return new FieldAccessible(field);
    return nullptr;
}

void install_field_accessibility()
{
    // The static is initialised once, so only the first field of the run installs the factory.
    static const bool factory_installed = [] {
        QAccessible::installFactory(field_accessible);
        return true;
    }();
    (void)factory_installed;
}

}  // namespace

CaptionField::CaptionField(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    install_field_accessibility();
    setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus);
    QPalette caption_palette = palette();
    // Base is the colour behind a line edit's text; the copied palette keeps its other colours.
    caption_palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    setPalette(caption_palette);
}

}  // namespace morvo

