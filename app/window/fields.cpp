#include "fields.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPalette>

#include <limits>
#include <utility>

namespace morvo {

Field::Field(const QString& text, QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    length_before_ = this->text().size();
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) { note_change(now); });
}

void Field::note_change(const QString& text)
{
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

QAccessibleInterface* caption_accessible(const QString&, QObject* object)
{
    if (auto* caption = dynamic_cast<CaptionField*>(object))
        return new CaptionAccessible(caption);
    return nullptr;
}

}  // namespace

CaptionField::CaptionField(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    static const bool factory_installed = [] {
        QAccessible::installFactory(caption_accessible);
        return true;
    }();
    (void)factory_installed;
    setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus);
    QPalette caption_palette = palette();
    caption_palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    setPalette(caption_palette);
}

}  // namespace morvo

