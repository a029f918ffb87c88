/*
 * Checks how ShowManual opens the user guide whose path it reads from the registry. The fixture
 * answers message boxes with OK and keeps their text, while a recorder takes over the opening of
 * file URLs, so each test sees either an opened URL or a message.
 */
#include "shell/print/Manual.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <fstream>

#include "platform/os/Registry.h"
#include "platform/ui/MessageBox.h"
#include "shell/app/RegValue.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"
#include "views/module/SettingsStore.h"

namespace {

// Takes the desktop's file openings in place of the desktop.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // Qt finds the slot by the name given here, so Open has to stay a slot taking one QUrl. The
  // handler is global to the process, hence the unset in the destructor.
  UrlRecorder() { QDesktopServices::setUrlHandler("file", this, "Open"); }
  ~UrlRecorder() override { QDesktopServices::unsetUrlHandler("file"); }

  QList<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened << url; }
};

class ManualTest : public testing::Test {
 protected:
  void SetUp() override {
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
      m_messages.push_back(text);
      m_flags = flags;
      return orv::IDOK;
    });
  }
  void TearDown() override { orv::SetMessageBoxResponder({}); }

  TempRegistry m_registry;
  TempFolder m_folder{"manual"};
  std::vector<std::string> m_messages;
  unsigned m_flags = 0;
};

TEST_F(ManualTest, TheGuideOpensWithTheDesktopsProgram) {
  // The space, semicolon and $(x) are characters a command shell would interpret; the path must
  // arrive unchanged.
  const std::string guide = (m_folder.Path() / "Vessaro guide;$(x).html").string();
  std::ofstream(guide) << "<html></html>";
  orv::RegistryKey::Create(kVessaroKey)->SetString(kHelpFileValue, guide);
  UrlRecorder desktop;
  ShowManual();
  ASSERT_EQ(desktop.opened.size(), 1);
  EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(QString::fromStdString(guide)));
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(ManualTest, AMissingSettingOrFileIsReported) {
  UrlRecorder desktop;
  // No path is set yet for this call; the second call finds a path whose file doesn't exist.
  ShowManual();
  orv::RegistryKey::Create(kVessaroKey)->SetString(kHelpFileValue, (m_folder.Path() / "gone.html").string());
  ShowManual();
  EXPECT_EQ(m_messages,
            (std::vector<std::string>{"Vessaro のﾍﾙﾌﾟの設定が見つかりません。", "Vessaro のﾍﾙﾌﾟが見つかりません。"}));
  EXPECT_EQ(m_flags, orv::MB_OK | orv::MB_ICONINFORMATION);
  EXPECT_TRUE(desktop.opened.empty());
}

}  // namespace

#include "ManualTest.moc"
