/*
 * Converts between a north angle, the needle drawn for it, the pointer position that sets it and
 * the text that shows it. In CCompassCtrl press and move go through DragTo, which asks
 * CompassNorthAt for the angle, repaints and emits Dragged. The angle counts clockwise from
 * straight up, while atan2 counts anticlockwise from the right, hence 90 less the direction.
 * ExchangeNorth checks a typed angle when a page is saved.
 */
#include "light/dialogs/Compass.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include <QMouseEvent>
#include <QPainter>

#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/Dialog.h"
#include "platform/io/FormatText.h"

namespace lgt {
namespace {

constexpr int kInset = 2;
constexpr double kFullTurn = 360.0;
constexpr double kQuarterTurn = 90.0;
constexpr double kNeedleWidth = 0.1;  // of the radius, for the side points and the tail
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr size_t kAngleChars = 80;

int RoundAway(double value) { return static_cast<int>(std::round(value)); }

}  // namespace

double CompassNorthAt(const QRect& rect, const QPoint& point) {
  const int dx = point.x() - (rect.left() + rect.left() + rect.width()) / 2;
  const int dy = (rect.top() + rect.top() + rect.height()) / 2 - point.y();
  double a = 0.0;
  if (dx != 0 || dy != 0) {
    a = std::atan2(dy, dx) / kDegree;
    if (a < 0.0) a += kFullTurn;
    a = std::round(a);
  }
  // A pointer due left has a = 180, so north is -90 and becomes 270. When a rounds up to 360 the
  // result is 90, as for 0, so the angle stays within 0 to 359.
  double north = kQuarterTurn - a;
  if (north < 0.0) north += kFullTurn;
  return north;
}

std::array<QPoint, 4> CompassNeedle(const QRect& rect, double northAngle) {
  // Windows rectangles: right and bottom lie one past the last pixel.
  const int left = rect.left() + kInset;
  const int top = rect.top() + kInset;
  const int right = rect.left() + rect.width() - kInset;
  const int bottom = rect.top() + rect.height() - kInset;
  // Takes right and bottom as the size, so rect has to start at 0, 0 as a client rectangle does.
  const int r = std::min(right, bottom) / 2;
  const int cx = (left + right) / 2;
  const int cy = (top + bottom) / 2;
  const double ux = std::sin(northAngle * kDegree);
  const double uy = std::cos(northAngle * kDegree);
  const double tip = r - 2;
  const double side = (r - 1) * kNeedleWidth;
  const auto at = [cx, cy](double x, double y) { return QPoint(cx + RoundAway(x), cy - RoundAway(y)); };
  // The points go round the outline, so the polygon does not cross itself. For a rectangle of 100
  // by 100 and north 0 they are (50, 3), (45, 50), (50, 55) and (55, 50).
  return {at(ux * tip, uy * tip), at(-uy * side, ux * side), at(-ux * side, -uy * side), at(uy * side, -ux * side)};
}

std::string FormatNorth(double degrees) { return FormatText("%4.1lf", degrees); }

bool ParseNorth(const std::string& text, double& degrees) {
  const std::string head = text.substr(0, kAngleChars);
  double value = 0.0;
  if (std::sscanf(head.c_str(), "%lf", &value) != 1) return false;
  degrees = value;
  return true;
}

void ExchangeNorth(CDataExchange& dx, const CDialog& page, int id, double& degrees) {
  constexpr double kWholeTurn = 360.0;
  constexpr char kName[] = "角度";
  if (!dx.IsSaving()) return;
  const std::string text = page.GetItemText(id);
  double typed = 0.0;
  if (ParseNorth(text, typed)) {
    // A copy takes the number, so the full value is still there to compare with the text: 12.34
    // shows as 12.3, and leaving that text alone keeps 12.34.
    double read = degrees;
    dx.LeadingNumber(id, read, 0.0, kWholeTurn, kName);
    // The angle as shown, to its tenth, stands for the value it was shown
    // for: an angle not typed keeps its further decimals.
    if (text != FormatNorth(degrees)) degrees = read;
  } else {
    dx.Text(id, degrees, 0.0, kWholeTurn, kName);  // refuses the text that holds no number
  }
}

CCompassCtrl::CCompassCtrl(QWidget* parent) : QWidget(parent) {}

// Emits nothing, unlike DragTo, so a slot of Dragged may call it without starting a loop.
void CCompassCtrl::SetNorth(double degrees) {
  m_north = degrees;
  update();
}

void CCompassCtrl::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QRect client = rect();
  // The same inset, radius and centre as in CompassNeedle; the two have to change together or the
  // needle no longer fits the circle.
  const int left = kInset;
  const int top = kInset;
  const int right = client.width() - kInset;
  const int bottom = client.height() - kInset;
  const int r = std::min(right, bottom) / 2;
  const int cx = (left + right) / 2;
  const int cy = (top + bottom) / 2;
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPoint(cx, cy), r, r);
  painter.setPen(Qt::red);
  painter.drawLine(cx, cy, cx + r - 1, cy);
  painter.setPen(Qt::green);
  painter.drawLine(cx, cy, cx, cy - r + 1);
  const std::array<QPoint, 4> needle = CompassNeedle(client, m_north);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::gray);
  painter.drawPolygon(needle.data(), static_cast<int>(needle.size()));
}

void CCompassCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
    QWidget::mousePressEvent(event);
    return;
  }
  m_dragging = true;
  DragTo(event->position().toPoint());
}

void CCompassCtrl::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragging) DragTo(event->position().toPoint());
}

void CCompassCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_dragging = false;
}

void CCompassCtrl::DragTo(const QPoint& point) {
  // Stored before the signal, so a slot that asks North() gets the new angle.
  m_north = CompassNorthAt(rect(), point);
  update();
  emit Dragged(m_north);
}

}  // namespace lgt
