#pragma once

#include <array>
#include <string>

#include <QPoint>
#include <QRect>
#include <QWidget>

class CDataExchange;
class CDialog;

namespace lgt {

// The north angle (degrees) a press at `point` in a compass of `rect` sets:
// 90 less the pointer's direction from the centre in whole degrees, made
// non-negative; a press on the centre gives 90.
double CompassNorthAt(const QRect& rect, const QPoint& point);

// The angle as the angle edit shows it ("%4.1lf").
std::string FormatNorth(double degrees);
// The number at the start of a typed angle (at most 80 characters are read);
// false when there is none.
bool ParseNorth(const std::string& text, double& degrees);

// Leaving a page that shows the angle: the typed angle, read as ParseNorth
// reads it, must be a direction on the compass, 0 to 360 degrees, or the
// field "角度" of the page is refused with its range. The text FormatNorth
// shows for the angle leaves it as it is. Loading is left to FormatNorth.
void ExchangeNorth(CDataExchange& dx, const CDialog& page, int id, double& degrees);

// The needle's tip, side, tail and other side for a compass of `rect` (the
// control's client rectangle) and a north angle in degrees.
std::array<QPoint, 4> CompassNeedle(const QRect& rect, double northAngle);

// "北の方角": the work plane's red and green axes in a white circle with a
// grey needle pointing north. A left press inside it and every move while
// the button is held set the angle to where the pointer is (Dragged).
class CCompassCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit CCompassCtrl(QWidget* parent = nullptr);

  void SetNorth(double degrees);
  double North() const { return m_north; }
  bool IsDragging() const { return m_dragging; }

 signals:
  void Dragged(double northAngle);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void DragTo(const QPoint& point);

  double m_north = 0.0;
  bool m_dragging = false;
};

}  // namespace lgt
