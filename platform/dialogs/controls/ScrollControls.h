#pragma once

#include <QScrollBar>
#include <QSlider>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace orv {

// The scroll codes of WM_HSCROLL and WM_VSCROLL notifications; a slider's
// end of tracking is SB_ENDSCROLL.
enum ScrollCode : int {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};
inline constexpr int TB_ENDTRACK = SB_ENDSCROLL;

}  // namespace orv

// A trackbar. Vertical ones have their minimum at the top. The user's moves
// are reported as scroll notifications: SB_THUMBTRACK while the thumb is
// dragged, then SB_THUMBPOSITION and SB_ENDSCROLL when it is let go; a key or
// a click beside the thumb gives its line or page code followed by
// SB_ENDSCROLL. Setting the position from the program reports nothing.
class CSliderCtrl : public QSlider {
  Q_OBJECT
 public:
  explicit CSliderCtrl(Qt::Orientation orientation, QWidget* parent = nullptr);

  // The page size follows the range: a fifth of it, as a trackbar's default.
  void SetRange(int min, int max, bool redraw = false);
  int GetRangeMin() const { return minimum(); }
  int GetRangeMax() const { return maximum(); }
  // A position outside the range is held at the nearer end.
  void SetPos(int pos);
  // The position the thumb shows, also while a notification is handled.
  int GetPos() const { return sliderPosition(); }
  void SetTicFreq(int frequency);
  void SetLineSize(int size) { setSingleStep(size); }
  void SetPageSize(int size) { setPageStep(size); }

 signals:
  void Scrolled(int code, int pos);

 private:
  void OnAction(int action);
};

// A scroll bar whose position, as with SetScrollPos, changes only when
// the program sets it: the user's actions arrive as scroll notifications with
// the position asked for, and the handler decides. While the thumb is dragged
// it follows the pointer; when it is let go it returns to the position set.
class CScrollBar : public QScrollBar {
  Q_OBJECT
 public:
  explicit CScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  void SetScrollRange(int min, int max);
  void SetScrollPos(int pos);
  int GetScrollPos() const { return m_pos; }

 signals:
  void Scrolled(int code, int pos);

 private:
  void OnAction(int action);
  void OnReleased();

  int m_pos = 0;
};

// Up and down arrows that step a position within a range; each click is
// reported first as a change request (which the handler may refuse), then the
// position moves and, with a buddy edit, the edit shows the new position.
class CSpinButtonCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit CSpinButtonCtrl(QWidget* parent = nullptr);

  void SetRange32(int min, int max);
  int GetRangeMin() const { return m_min; }
  int GetRangeMax() const { return m_max; }
  void SetPos32(int pos);
  int GetPos32() const { return m_pos; }
  // The edit that shows the position as an integer (null: none).
  void SetBuddy(QLineEdit* buddy) { m_buddy = buddy; }
  // One click: +1 for the up arrow, -1 for the down arrow.
  void Step(int delta);

 signals:
  // Before the position moves; `refuse` set by a handler keeps it.
  void DeltaPos(int pos, int delta, bool* refuse);
  // After it moved (SB_THUMBPOSITION).
  void Scrolled(int code, int pos);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* m_up;
  QToolButton* m_down;
  QLineEdit* m_buddy = nullptr;
  int m_min = 0;
  int m_max = 100;
  int m_pos = 0;
};
