#pragma once

// The window's control kinds where Qt's own differ from what the window
// needs.

#include <QFrame>
#include <QIcon>
#include <QPushButton>

namespace morvo {

// A push button that the Enter key presses while it has the focus, as
// Space does.
class PushButton : public QPushButton {
public:
    PushButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A panel with a sunken edge and a raised one-pixel bevel inside it, in the
// button-face colour, taking no focus.
class Panel : public QFrame {
public:
    explicit Panel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The close glyph: an open door, 18 x 18, in normal and disabled forms.
QIcon close_glyph();

}  // namespace morvo
