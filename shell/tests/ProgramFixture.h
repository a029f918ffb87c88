#pragma once

// The real program, started as a user starts it, under a screen of its own.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#include "platform/os/Registry.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"
#include "views/module/SettingsStore.h"

namespace program_test {

namespace fs = std::filesystem;

// A runtime folder of a short path, so that the program's socket fits its
// address (a test's own temporary folder is named after the test).
class ShortFolder {
 public:
  ShortFolder() {
    char name[] = "/tmp/vr-XXXXXX";
    m_path = ::mkdtemp(name);
  }
  ~ShortFolder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  ShortFolder(const ShortFolder&) = delete;
  ShortFolder& operator=(const ShortFolder&) = delete;
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

// The date and time of the daylight, local: a spring afternoon, the sun in
// the south-west (the plan's y axis points north), shining into windows
// facing south or west. Left unset, the program takes the current time, and
// a test's light, and how long its calculation runs, would follow the hour
// it runs at (a low winter sun late in the afternoon reached deep into the
// rooms and took a home's calculation past the wait).
constexpr char kDaylightTime[] = "2026:03:21:14:00:00";
// How long the program may take to come up or answer under the sanitizers.
constexpr int kStartMs = 120000;
// The views' polls, 100 ms apart, that a test waits at most for work the
// program does on its timers (a calculation, a viewer's load): five minutes.
constexpr int kPolls = 3000;
// How long a command whose work runs inside it (the calculation the lighting
// wizard starts) may go without a word: as long as the polls would wait.
constexpr int kWorkMs = kPolls * 100;

// The program with a registry, a runtime folder and a report folder of the
// test's own, its splash wait skipped.
class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    std::optional<orv::RegistryKey> settings = orv::RegistryKey::Create(kVessaroKey);
    settings->SetString(kInstallDirectoryValue, ORV_LIBRARY_DIR);
    settings->SetString(kTimeValue, kDaylightTime);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VESSARO_CONFIG_DIR", QString::fromStdString(m_registry.Folder().string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(m_runtime.Path().string()));
    environment.insert("VESSARO_SPLASH_WAIT", "0");
    // The program draws on the screen the test runs under, not on the
    // offscreen platform this test program may have chosen for itself.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("VESSARO_TEST_REPORT", QString::fromStdString(Report().string()));
    // The views draw off screen and their windows show the pictures, as on a
    // host without GL windows: on the virtual screen, a window holding GL
    // widgets is composed whole in software on every update of any widget,
    // which took most of each test's time. Tests of the GL windows
    // themselves draw in them (DrawViewsInGlWindows).
    environment.insert("VESSARO_GL_WINDOWS", "0");
    m_environment = environment;
  }
  // The views of the program started next draw in GL windows, as on a
  // user's desktop.
  void DrawViewsInGlWindows() { m_environment.remove("VESSARO_GL_WINDOWS"); }
  void TearDown() override {
    if (m_program.state() != QProcess::NotRunning) {
      m_program.terminate();
      if (!m_program.waitForFinished(kStartMs)) m_program.kill();
    }
  }

  fs::path Report() const { return m_folder.Path() / "report"; }

  void Start(QProcess& process, const QString& file) {
    process.setProcessEnvironment(m_environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(VESSARO_PROGRAM, {file});
  }

  // Reads the program's output up to its report number n; its state then.
  QJsonObject WaitForReport(int n, int waitMs = kStartMs) {
    const QByteArray line = "report " + QByteArray::number(n);
    while (!m_output.contains(line)) {
      if (!m_program.waitForReadyRead(waitMs)) {
        ADD_FAILURE() << "no " << line.constData() << "; the program said: " << m_output.constData();
        return {};
      }
      m_output += m_program.readAllStandardOutput();
    }
    QFile state(QString::fromStdString((Report() / "state.json").string()));
    if (!state.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(state.readAll()).object();
  }

  // Sends a command to the program's test driver and waits for the report
  // that follows it.
  QJsonObject Send(const QByteArray& command, int waitMs = kStartMs) {
    m_program.write(command + "\n");
    m_program.waitForBytesWritten(kStartMs);
    return WaitForReport(++m_reports, waitMs);
  }

  // Sends `command` until a report holds what `done` looks for, at most
  // kPolls times; the last report. "poll" lets the program work on until its
  // views poll again; "report" only brings what the next poll shows. A wait
  // that runs out fails: what it waited for never came, or `done` looks for
  // the wrong thing and every later step waits the whole time.
  QJsonObject Until(const std::function<bool(const QJsonObject&)>& done, const QByteArray& command = "poll") {
    QJsonObject state;
    for (int k = 0; k < kPolls; ++k) {
      state = Send(command);
      if (done(state)) return state;
    }
    ADD_FAILURE() << "no report in " << kPolls << " times \"" << command.constData()
                  << "\" showed what the test waited for";
    return state;
  }

  // The open lighting window's end condition set to 直接光だけの計算 on the
  // 終了条件 page of its settings and its calculation started and waited
  // for: for a test that needs a lit scene to work on but reads no light
  // passed on between surfaces; the calculation ends once the lamps and the
  // openings have shot. The state once it has stopped.
  QJsonObject CalculateDirectLightOnly() {
    Send("dialog lgt::CLgtPrp live");
    Send("click Light LgtPrp");
    Send("tab lgt::CLgtPrp 1");
    Send("press lgt::CLgtPrp 1026");
    Send("clickon lgt::CLgtPrp 1");
    // The settings command's own report, once the dialog has ended.
    WaitForReport(++m_reports);
    Send("start Light ClcStt");
    // The start's own report comes once the calculation has stopped.
    return WaitForReport(++m_reports, kWorkMs);
  }

  // The messages shown so far that begin with the text: the end of a
  // calculation, for one, may tell more in the lines after its first.
  static QStringList MessagesStarting(const QJsonObject& state, const QString& text) {
    QStringList found;
    for (const QJsonValue& message : state["messages"].toArray()) {
      if (message.toString().startsWith(text)) found << message.toString();
    }
    return found;
  }

  TempRegistry m_registry;
  TempFolder m_folder{"program"};
  int m_reports = 0;
  ShortFolder m_runtime;
  QProcessEnvironment m_environment;
  QProcess m_program;
  QByteArray m_output;
};

}  // namespace program_test
