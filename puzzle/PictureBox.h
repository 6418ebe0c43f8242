#pragma once

#include <QFrame>
#include <QPixmap>
#include <functional>

namespace puzzle {

// A picture box: a picture drawn at its top-left corner, unscaled, inside a one-pixel frame
// in the window-text colour on the window colour.
class PictureBox : public QFrame {
  public:
    explicit PictureBox(QWidget* parent = nullptr);

    const QPixmap& Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);

    // A left-button press and release inside the box.
    std::function<void()> OnClick;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QPixmap picture_;
    bool pressed_ = false;
};

} // namespace puzzle
