#pragma once

#include <QCheckBox>
#include <QImage>
#include <QPushButton>

#include "platform/drawing/Gdi.h"

class QAbstractButton;

namespace orv {

// The state of a check box, radio or push-like button: 0 clear, 1 checked,
// 2 indeterminate (three-state check boxes only).
int ButtonState(const QAbstractButton& button);
// Sets it; clearing the checked button of a radio group leaves none checked.
void SetButtonState(QAbstractButton& button, int state);

}  // namespace orv

// A check box with a third, indeterminate state (2, "mixed"); a click steps
// unchecked -> checked -> indeterminate -> unchecked, as BS_AUTO3STATE does.
class CThreeStateCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override;
};

// A push button that draws its own face: the push-button frame, pressed
// while held, then what the subclass shows inside.
class COwnerDrawButton : public QPushButton {
  Q_OBJECT
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent* event) override;
  virtual void DrawInside(QPainter& painter) = 0;
};

// Shows a colour: the inside less 2 pixels on every side filled with it.
class CColorButton : public COwnerDrawButton {
  Q_OBJECT
 public:
  using COwnerDrawButton::COwnerDrawButton;

  void SetColor(COLORREF color);
  COLORREF GetColor() const { return m_color; }

 protected:
  void DrawInside(QPainter& painter) override;

 private:
  COLORREF m_color = RGB(255, 255, 255);
};

// Shows a sample picture (a material's sphere) at (4, 3), in the button's
// client area less 4 pixels left and right and 3 at the top and bottom.
class CSampleButton : public COwnerDrawButton {
  Q_OBJECT
 public:
  using COwnerDrawButton::COwnerDrawButton;

  static constexpr int kInsetX = 4;
  static constexpr int kInsetY = 3;

  // The size to render samples at.
  QSize SampleSize() const;
  // An empty picture shows the bare button.
  void SetPicture(const QImage& picture);

 protected:
  void DrawInside(QPainter& painter) override;

 private:
  QImage m_picture;
};
