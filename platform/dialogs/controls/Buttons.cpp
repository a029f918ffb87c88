/*
 * Reads and sets a button's state as a number, and paints buttons with a face of their own.
 * COwnerDrawButton::paintEvent draws the bevel and then hands its painter to DrawInside, where the
 * colour and sample buttons add their content; their setters store it and ask for a repaint.
 */
#include "platform/dialogs/controls/Buttons.h"

#include <QButtonGroup>
#include <QPainter>
#include <QStyleOptionButton>

namespace orv {

int ButtonState(const QAbstractButton& button) {
  if (const auto* box = qobject_cast<const QCheckBox*>(&button)) {
    switch (box->checkState()) {
      case Qt::Checked:
        return 1;
      case Qt::PartiallyChecked:
        return 2;
      default:
        return 0;
    }
  }
  return button.isChecked() ? 1 : 0;
}

void SetButtonState(QAbstractButton& button, int state) {
  if (auto* box = qobject_cast<QCheckBox*>(&button)) {
    // State 2 on a box without a third state counts as checked.
    box->setCheckState(state == 2 && box->isTristate() ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
    return;
  }
  QButtonGroup* group = button.group();
  const bool exclusive = group && group->exclusive();
  // An exclusive group refuses to clear its checked button.
  if (exclusive && !state) {
    group->setExclusive(false);
  }
  button.setChecked(state != 0);
  if (exclusive) {
    group->setExclusive(true);
  }
}

}  // namespace orv

// Clicks go from unchecked to checked to partial; Qt's own order puts partial before checked.
void CThreeStateCheckBox::nextCheckState() {
  switch (checkState()) {
    case Qt::Unchecked:
      setCheckState(Qt::Checked);
      break;
    case Qt::Checked:
      setCheckState(Qt::PartiallyChecked);
      break;
    default:
      setCheckState(Qt::Unchecked);
      break;
  }
}

void COwnerDrawButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
  DrawInside(painter);
}

void CColorButton::SetColor(COLORREF color) {
  m_color = color;
  update();
}

void CColorButton::DrawInside(QPainter& painter) {
  constexpr int kInset = 2;
  // The inset leaves the bevel's edge visible: a 20 by 20 button gets a 16 by 16 patch.
  painter.fillRect(rect().adjusted(kInset, kInset, -kInset, -kInset),
                   QColor(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)));
}

QSize CSampleButton::SampleSize() const { return size() - QSize(2 * kInsetX, 2 * kInsetY); }

void CSampleButton::SetPicture(const QImage& picture) {
  m_picture = picture;
  update();
}

void CSampleButton::DrawInside(QPainter& painter) {
  if (!m_picture.isNull()) {
    // Drawing into a rectangle scales the picture to SampleSize, whatever its own size.
    painter.drawImage(QRect(QPoint(kInsetX, kInsetY), SampleSize()), m_picture);
  }
}
