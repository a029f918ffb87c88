#include "platform/os/DesktopOpen.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <utility>

namespace orv {
namespace {

constexpr char kOpener[] = "xdg-open";

DesktopResponder& Responder() {
  static DesktopResponder responder;
  return responder;
}

}  // namespace

void SetDesktopResponder(DesktopResponder responder) { Responder() = std::move(responder); }

void OpenOnDesktop(const std::string& address, std::function<void()> failed) {
  const auto fail = [failed] {
    if (failed) failed();
  };
  if (Responder()) {
    if (!Responder()(address)) fail();
    return;
  }
  QCoreApplication* application = QCoreApplication::instance();
  const QString opener = QStandardPaths::findExecutable(kOpener);
  if (application == nullptr || opener.isEmpty()) {
    fail();
    return;
  }
  // The opener may run the browser it starts until the browser ends: it is
  // not waited for, and tells how it ended when it does. Its output is no
  // concern of the user's; its error output stays with the program's.
  auto* process = new QProcess(application);
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QObject::connect(process, &QProcess::finished, process, [process, fail](int code, QProcess::ExitStatus status) {
    process->deleteLater();
    // An opener still running when the program ends is stopped, which is no failure of its own.
    if (QCoreApplication::closingDown()) return;
    if (status != QProcess::NormalExit || code != 0) fail();
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, fail](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    process->deleteLater();
    fail();
  });
  process->start(opener, {QString::fromStdString(address)});
}

}  // namespace orv
