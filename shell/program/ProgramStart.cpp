/*
 * Takes the program from its command line to its exit code. A start that can hand its file to a
 * running instance ends at once. Otherwise one hand-over listener feeds the splash window first
 * and the main window after it, and the splash's last file is carried across between them.
 */
#include "shell/program/ProgramStart.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "shell/app/FileHandOver.h"
#include "shell/app/HostStart.h"
#include "shell/app/SplashWait.h"
#include "shell/app/SplashWindow.h"
#include "shell/main/MainWindow.h"
#include "shell/program/FrameKinds.h"

namespace {

// The wait wakes this often to look at the clock while no event comes.
constexpr int kWaitTickMs = 50;

void WaitBehindSplash(const CSplashWindow& splash, float start) {
  QTimer tick;
  tick.start(kWaitTickMs);
  WaitForSplash(
      start, SplashWaitSeconds(), TimeOfDaySeconds, [&splash] { return splash.Click(); },
      [] { QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents); });
}

}  // namespace

int RunProgram(QApplication& app, const QStringList& arguments, TestHooksMaker makeTestHooks) {
  // Without an argument, value(1) is an empty string and nothing is sent.
  const QString handed = arguments.value(1);
  if (!handed.isEmpty() && CFileHandOver::SendToRunning(handed)) return 0;

  // Taken before the dialogs and windows are made, so the time they need counts toward the splash
  // wait.
  const float start = TimeOfDaySeconds();
  InstallHostDialogs();
  std::unique_ptr<CTestHooks> hooks = makeTestHooks != nullptr ? makeTestHooks() : nullptr;
  CFileHandOver handOver;
  handOver.Listen();

  // The splash goes before the main window shows: no last window in between.
  app.setQuitOnLastWindowClosed(false);
  auto splash = std::make_unique<CSplashWindow>();
  splash->show();
  // Paints at once, since the event loop is not yet running.
  splash->repaint();
  QObject::connect(&handOver, &CFileHandOver::LinkExecute, splash.get(), &CSplashWindow::LinkExecute);
  if (!handed.isEmpty()) splash->LinkExecute(handed);
  CMainWindow main;
  RegisterFrameKinds(main.Kinds(), main);
  WaitBehindSplash(*splash, start);
  // Must come before the reset, which destroys the splash and its connection.
  main.LinkFile() = splash->LinkFile();
  splash.reset();

  main.Show();
  app.setQuitOnLastWindowClosed(true);
  QObject::connect(&handOver, &CFileHandOver::LinkExecute, &main, [&main, &hooks](const QString& command) {
    main.LinkExecute(command);
    if (hooks) hooks->Report(main);
  });
  if (!main.LinkFile().isEmpty()) main.OpenFile(main.LinkFile());
  if (hooks) {
    hooks->Report(main);
    hooks->Drive(main);
  }
  const int code = QApplication::exec();
  // The main window still exists here: locals are destroyed only on return.
  EndControlModule();
  return code;
}
