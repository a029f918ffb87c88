/*
 * Translates Qt slider actions and arrow clicks into Win32-style scroll codes sent through
 * Scrolled. The slider lets Qt move the thumb and reports where it stands. The scroll bar keeps
 * its own position in m_pos and puts the thumb back before the handler hears of a step or page, so
 * a handler accepts by calling SetScrollPos. The spin control asks through DeltaPos first, then
 * moves, updates its edit and reports.
 */
#include "platform/dialogs/controls/ScrollControls.h"

#include <algorithm>

#include <QLineEdit>
#include <QToolButton>

using namespace orv;

namespace {

constexpr int kPageFraction = 5;

// The scroll code of a slider action; SB_ENDSCROLL for none.
int CodeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub:
      return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd:
      return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub:
      return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum:
      return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
      return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
      return SB_THUMBTRACK;
    default:
      return SB_ENDSCROLL;
  }
}

// Win32 vertical bars and trackbars have their minimum at the top.
void FaceDownwards(QAbstractSlider& slider) {
  if (slider.orientation() == Qt::Vertical) {
    // Both are needed: the first puts the minimum at the top, the second makes the Up key subtract
    // a step, so that it moves the thumb up and gives SB_LINEUP.
    slider.setInvertedAppearance(true);
    slider.setInvertedControls(true);
  }
}

}  // namespace

CSliderCtrl::CSliderCtrl(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {
  FaceDownwards(*this);
  SetRange(0, 100);
  connect(this, &QAbstractSlider::actionTriggered, this, &CSliderCtrl::OnAction);
  connect(this, &QAbstractSlider::sliderReleased, this, [this] {
    emit Scrolled(SB_THUMBPOSITION, GetPos());
    emit Scrolled(SB_ENDSCROLL, GetPos());
  });
}

void CSliderCtrl::SetRange(int min, int max, bool /*redraw*/) {
  setRange(min, max);
  // A range of 0 to 100 gives a page of 20; 0 to 3 would give 0 and is raised to 1. This replaces
  // the size from an earlier SetPageSize.
  setPageStep(std::max(1, (max - min) / kPageFraction));
}

void CSliderCtrl::SetPos(int pos) { setValue(std::clamp(pos, minimum(), maximum())); }

void CSliderCtrl::SetTicFreq(int frequency) {
  setTickInterval(frequency);
  setTickPosition(orientation() == Qt::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight);
}

void CSliderCtrl::OnAction(int action) {
  const int code = CodeOf(action);
  emit Scrolled(code, GetPos());
  // A drag ends with the release; keys and clicks beside the thumb end at once.
  if (code != SB_THUMBTRACK && code != SB_ENDSCROLL) {
    emit Scrolled(SB_ENDSCROLL, GetPos());
  }
}

CScrollBar::CScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  connect(this, &QAbstractSlider::actionTriggered, this, &CScrollBar::OnAction);
  connect(this, &QAbstractSlider::sliderReleased, this, &CScrollBar::OnReleased);
}

void CScrollBar::SetScrollRange(int min, int max) {
  setRange(min, max);
  SetScrollPos(m_pos);
}

void CScrollBar::SetScrollPos(int pos) {
  m_pos = std::clamp(pos, minimum(), maximum());
  setSliderPosition(m_pos);
}

void CScrollBar::OnAction(int action) {
  const int code = CodeOf(action);
  // Read before the undo below, which overwrites it. With m_pos at 20 and a step of 10, requested
  // is 30 and the thumb returns to 20; SB_ENDSCROLL then carries 30 only if the handler set it.
  const int requested = sliderPosition();
  if (code != SB_THUMBTRACK) {
    // Undo the bar's own move; the handler sets the position it wants.
    setSliderPosition(m_pos);
  }
  emit Scrolled(code, requested);
  if (code != SB_THUMBTRACK) {
    emit Scrolled(SB_ENDSCROLL, m_pos);
  }
}

void CScrollBar::OnReleased() {
  const int requested = sliderPosition();
  emit Scrolled(SB_THUMBPOSITION, requested);
  emit Scrolled(SB_ENDSCROLL, m_pos);
  setSliderPosition(m_pos);
}

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
  m_up->setArrowType(Qt::UpArrow);
  m_down->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {m_up, m_down}) {
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
  }
  connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
  connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CSpinButtonCtrl::SetRange32(int min, int max) {
  m_min = std::min(min, max);
  m_max = std::max(min, max);
  m_pos = std::clamp(m_pos, m_min, m_max);
}

void CSpinButtonCtrl::SetPos32(int pos) { m_pos = std::clamp(pos, m_min, m_max); }

void CSpinButtonCtrl::Step(int delta) {
  bool refuse = false;
  // The flag lives on this stack frame, so handlers must be connected directly; a queued one would
  // answer too late.
  emit DeltaPos(m_pos, delta, &refuse);
  if (refuse) {
    return;
  }
  // Widened so that a step at the limit of int cannot overflow before the clamp. At 100 of 100 a
  // step up stays at 100 and is still reported.
  const long long next = static_cast<long long>(m_pos) + delta;
  m_pos = static_cast<int>(std::clamp<long long>(next, m_min, m_max));
  if (m_buddy) {
    m_buddy->setText(QString::number(m_pos));
  }
  emit Scrolled(SB_THUMBPOSITION, m_pos);
}

void CSpinButtonCtrl::resizeEvent(QResizeEvent* /*event*/) {
  // An odd height gives its spare pixel to the down arrow: 21 splits into 10 and 11.
  const int half = height() / 2;
  m_up->setGeometry(0, 0, width(), half);
  m_down->setGeometry(0, half, width(), height() - half);
}
