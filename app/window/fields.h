#pragma once

// The window's edit fields.

#include <QLineEdit>

namespace morvo {

// An edit field that takes text of any length and keeps undo for what a
// person types, but not for edits of more than a few hundred characters at
// once (a large paste, clearing a large text): the undo history keeps every
// character such an edit touched, and pasting a megabyte a few times over
// would otherwise hold on to tens of megabytes for good.
class Field : public QLineEdit {
public:
    Field(const QString& text, QWidget* parent);

    // The most characters one edit may add or remove and stay undoable.
    static constexpr qsizetype undoable_edit = 256;

    // The caption that labels the field, for assistive technology.
    QWidget* caption() const { return caption_; }
    void set_caption(QWidget* caption) { caption_ = caption; }

private:
    void note_change(const QString& text);
    void forget_history();

    qsizetype length_before_ = 0;
    bool forget_pending_ = false;
    QWidget* caption_ = nullptr;
};

// A read-only field in the silver of the window that serves as another
// field's caption; it still takes the focus. Assistive technology reads it
// as the static text that labels that field.
class CaptionField : public QLineEdit {
public:
    CaptionField(const QString& text, QWidget* parent);

    // The field this caption labels; it is told of its caption too, so that
    // each names the other.
    void set_captioned(Field* field)
    {
        captioned_ = field;
        field->set_caption(this);
    }
    QWidget* captioned() const { return captioned_; }

private:
    QWidget* captioned_ = nullptr;
};

}  // namespace morvo
