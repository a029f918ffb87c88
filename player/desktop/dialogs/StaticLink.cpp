/*
 * Makes a label act as a link through an event filter: a left-button release runs Open, which
 * passes the address to the opener and repaints the label once that succeeds. The opener sits in
 * one slot shared by all links, so SetOpener changes it for every instance.
 */
#include "player/desktop/dialogs/StaticLink.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

namespace kvv {
namespace {

bool OpenWithSystem(const std::string& address) {
  const QString text = QString::fromStdString(address);
  // Text without "://" is taken as a path on this machine and turned into a file URL.
  const QUrl url = text.contains("://") ? QUrl(text) : QUrl::fromLocalFile(text);
  return QDesktopServices::openUrl(url);
}

CStaticLink::Opener& OpenerSlot() {
  static CStaticLink::Opener opener = OpenWithSystem;
  return opener;
}

}  // namespace

const QColor CStaticLink::kUnvisited(0, 0, 255);
const QColor CStaticLink::kVisited(128, 0, 128);

CStaticLink::Opener CStaticLink::SetOpener(Opener opener) {
  // An empty opener puts the default back, so the slot always holds something callable.
  return std::exchange(OpenerSlot(), opener ? std::move(opener) : Opener(OpenWithSystem));
}

void CStaticLink::Attach(QLabel* label) {
  m_label = label;
  QFont font = label->font();
  font.setUnderline(true);
  label->setFont(font);
  label->setCursor(Qt::PointingHandCursor);
  label->installEventFilter(this);
  Paint();
}

void CStaticLink::Paint() {
  QPalette palette = m_label->palette();
  palette.setColor(QPalette::WindowText, m_visited ? kVisited : kUnvisited);
  m_label->setPalette(palette);
}

void CStaticLink::Open() {
  // The label's text is copied at the first opening without an address; later label changes do not
  // alter it.
  if (m_address.empty() && m_label != nullptr) m_address = m_label->text().toStdString();
  if (!OpenerSlot()(m_address)) {
    QApplication::beep();
    return;
  }
  m_visited = true;
  if (m_label != nullptr) Paint();
}

bool CStaticLink::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_label && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Open();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kvv
