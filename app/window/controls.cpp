/*
 * Adapts Qt's button and frame and paints the close icon in code. The button handles Enter itself
 * and passes other keys to Qt; the panel draws its own edges over a background that Qt fills from
 * the palette.
 */
#include "controls.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <qdrawutil.h>

namespace morvo {

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    // Otherwise a dialog could make this button its default, and Enter would press it without
    // focus.
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    // Enter on the keypad carries KeypadModifier, which is masked out; with Shift or Ctrl the key
    // goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) 
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

Panel::Panel(QWidget* parent) : QFrame(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect outer = rect();
    qDrawWinPanel(&painter, outer, palette(), true);
    // Inset by 2 because the Windows-style edge is two pixels thick.
    qDrawShadePanel(&painter, outer.adjusted(2, 2, -2, -2), palette(), false, 1);
}

namespace {

QPixmap door(bool enabled)
{
    QPixmap pixmap(18, 18);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor frame = enabled ? QColor(0x80, 0x80, 0x00) : QColor(0x80, 0x80, 0x80);
    const QColor leaf = enabled ? QColor(0x80, 0x40, 0x00) : QColor(0xA0, 0xA0, 0xA0);
    const QColor opening = enabled ? QColor(0x00, 0x00, 0x00) : QColor(0xC0, 0xC0, 0xC0);
    // The door frame, dark inside where the door stands open.
    p.fillRect(QRect(3, 1, 12, 16), frame);
    // Painted over the frame, leaving 2 pixels of it at the left, right and top.
    p.fillRect(QRect(5, 3, 8, 14), opening);
    // The leaf, swung out toward the viewer on its left hinge.
    const QPoint leaf_outline[] = {{5, 3}, {10, 1}, {10, 17}, {5, 16}};
    p.setPen(Qt::NoPen);
    p.setBrush(leaf);
    p.drawPolygon(leaf_outline, 4);
    p.fillRect(QRect(8, 9, 1, 2), enabled ? QColor(Qt::yellow) : QColor(0x80, 0x80, 0x80));
    return pixmap;
}

}  // namespace

QIcon close_glyph()
{
    QIcon icon;
    icon.addPixmap(door(true), QIcon::Normal);
    icon.addPixmap(door(false), QIcon::Disabled);
    return icon;
}

}  // namespace morvo
