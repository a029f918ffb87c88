/*
 * Creates the frameless start-up window and paints its whole picture in code. The constructor
 * fixes the size from twips and centres the window; paintEvent then works in fractions of that
 * size, so the picture scales with the screen's resolution. A mouse press just sets a flag, which
 * the owner of the window reads through Click.
 */
#include "shell/app/SplashWindow.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>

#include "shell/app/ProgramVersion.h"
#include "shell/app/Twips.h"

namespace {

constexpr double kWidthTwips = 6000.0;
constexpr double kHeightTwips = 3000.0;
constexpr char kTitleFont[] = "IPAPGothic";

// A room seen from above at an angle: floor, two walls with a window, and a
// lamp's pool of light, in the right half of the picture.
void DrawRoom(QPainter& painter, const QRectF& area) {
  // Maps fractions of the area to points. In a 400 by 200 window the area starts at (208, 20) and
  // measures 176 by 160, so (0.50, 0.35) becomes (296, 76).
  const auto at = [&area](double x, double y) {
    return QPointF(area.left() + x * area.width(), area.top() + y * area.height());
  };
  QPainterPath floor;
  floor.moveTo(at(0.50, 0.35));
  floor.lineTo(at(0.95, 0.55));
  floor.lineTo(at(0.50, 0.95));
  floor.lineTo(at(0.05, 0.55));
  floor.closeSubpath();
  painter.fillPath(floor, QColor(214, 188, 150));
  QPolygonF left({at(0.05, 0.55), at(0.50, 0.35), at(0.50, 0.02), at(0.05, 0.22)});
  // Both walls share the upright edge at x 0.50, from 0.02 down to 0.35, which is the far corner
  // of the room.
  QPolygonF right({at(0.50, 0.35), at(0.95, 0.55), at(0.95, 0.22), at(0.50, 0.02)});
  painter.setPen(QPen(QColor(90, 90, 110), 1.2));
  painter.setBrush(QColor(236, 232, 222));
  painter.drawPolygon(left);
  painter.setBrush(QColor(222, 218, 208));
  painter.drawPolygon(right);
  painter.setBrush(QColor(150, 190, 230));
  painter.drawPolygon(QPolygonF({at(0.62, 0.28), at(0.82, 0.37), at(0.82, 0.20), at(0.62, 0.11)}));
  QRadialGradient glow(at(0.38, 0.62), area.width() * 0.25);
  glow.setColorAt(0.0, QColor(255, 240, 190, 200));
  glow.setColorAt(1.0, QColor(255, 240, 190, 0));
  // Without this the glow and the brown block would get the walls' outline.
  painter.setPen(Qt::NoPen);
  painter.setBrush(glow);
  painter.drawEllipse(at(0.38, 0.62), area.width() * 0.25, area.height() * 0.18);
  painter.setBrush(QColor(120, 80, 50));
  painter.drawRect(QRectF(at(0.30, 0.56), at(0.46, 0.66)));
}

}  // namespace

CSplashWindow::CSplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmSplash");
  // Closing the window must not delete it, so that Click and LinkFile can still be read
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose, false);
  const double dpi = ScreenDpi();
  setFixedSize(TwipsToPixels(kWidthTwips, dpi), TwipsToPixels(kHeightTwips, dpi));
  // Without a screen the window keeps its default position.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void CSplashWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF all = rect();
  QLinearGradient sky(all.topLeft(), all.bottomLeft());
  sky.setColorAt(0.0, QColor(34, 58, 96));
  sky.setColorAt(1.0, QColor(74, 111, 165));
  painter.fillRect(all, sky);
  DrawRoom(painter, QRectF(all.width() * 0.52, all.height() * 0.10, all.width() * 0.44, all.height() * 0.80));

  painter.setPen(Qt::white);
  QFont title(kTitleFont);
  // Font sizes follow the window's height: at 200 pixels the title is 44 pixels high and the lines
  // below it 15.
  title.setPixelSize(static_cast<int>(all.height() * 0.22));
  title.setBold(true);
  painter.setFont(title);
  const QRectF text(all.width() * 0.06, all.height() * 0.18, all.width() * 0.5, all.height() * 0.34);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, "Vessaro");
  QFont line(kTitleFont);
  line.setPixelSize(static_cast<int>(all.height() * 0.075));
  painter.setFont(line);
  painter.drawText(QRectF(text.left(), all.height() * 0.54, text.width(), all.height() * 0.1), Qt::AlignLeft,
                   QString::fromUtf8("インテリア 3D デザイン"));
  painter.setPen(QColor(200, 214, 235));
  painter.drawText(QRectF(text.left(), all.height() * 0.80, text.width(), all.height() * 0.1), Qt::AlignLeft,
                   QString("Version %1   Quorvane").arg(kProgramVersion));
}

void CSplashWindow::mousePressEvent(QMouseEvent* event) {
  m_click = true;
  event->accept();
}
