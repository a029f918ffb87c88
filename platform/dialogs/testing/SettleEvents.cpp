#include "platform/dialogs/testing/SettleEvents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>

namespace orv {
namespace {

// Far more rounds than a chain of posted work takes, few enough that a
// window animating itself cannot hold the caller.
constexpr int kMaxRounds = 200;

// Counts the events the application delivers while it is installed.
class EventCounter : public QObject {
 public:
  EventCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;

  int TakeCount() {
    const int count = m_count;
    m_count = 0;
    return count;
  }

 protected:
  bool eventFilter(QObject*, QEvent*) override {
    ++m_count;
    return false;
  }

 private:
  int m_count = 0;
};

}  // namespace

void SettleEvents() {
  if (QCoreApplication::instance() == nullptr) return;
  EventCounter counter;
  for (int round = 0; round < kMaxRounds; ++round) {
    // With a window system, a round trip to it first: what it does on the
    // requests sent so far (a window raised, one shown) arrives as events.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (counter.TakeCount() == 0) return;
  }
}

}  // namespace orv
