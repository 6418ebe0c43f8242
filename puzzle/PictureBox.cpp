/*
 * Shows one pixmap in a framed box and reports clicks through OnClick. A press is remembered in
 * pressed_ and the release decides whether it was a click.
 */
#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace puzzle {

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Text));
    setPalette(colours);
    setAutoFillBackground(true);
}

void PictureBox::SetPicture(const QPixmap& picture) {
    // Pixmaps that share the same data have the same key, so setting the same cell again costs no
    // repaint.
    if (picture.cacheKey() == picture_.cacheKey()) return;
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    painter.drawPixmap(contentsRect().topLeft(), picture_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the box that was pressed even when the mouse has left it, so the
    // position is checked.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click && OnClick) OnClick();
}

} // namespace puzzle
