/*
 * Drives the viewer properties dialog with scripted input and checks which values reach the
 * caller's ViewerSettings, the registry and the module's settings. Most of the work goes through
 * RunDialog, which queues one step, runs the dialog modally on the given settings and hands back
 * its result. The dialog works on its own values: OK copies them to the caller, Cancel drops them,
 * and the Default button stores them without touching the caller. Some tests replace state shared
 * by the whole process, such as the link opener, and put it back before they end.
 */
#include "player/desktop/dialogs/PlayerPropDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QMouseEvent>

#include <filesystem>

#include "platform/dialogs/controls/StaticControls.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/LayoutCheck.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "platform/os/Registry.h"
#include "player/desktop/dialogs/PanelPictures.h"
#include "testing/TempRegistry.h"

namespace player_prop_dlg_test {

using namespace orv;
using kvv::CPlayerPropDlg;
using kvv::ViewerSettings;

// A left click on a label, as the mouse gives it.
void ClickLabel(QWidget* label) {
  // The centre is in the label's own coordinates; the event also needs the screen position, hence
  // mapToGlobal. sendEvent delivers at once and does not take ownership, so the event can live on
  // the stack and its effects are there on return.
  const QPointF centre(label->width() / 2.0, label->height() / 2.0);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, centre, label->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &event);
  }
}

// The script is set up before DoModal, which blocks until the step closes the dialog. The dialog
// keeps working on the caller's settings through the pointer, so the caller can compare them
// afterwards.
int RunDialog(ViewerSettings& viewer, ModalScript::Step step) {
  ModalScript script;
  script.Then("kvv::CPlayerPropDlg", std::move(step));
  CPlayerPropDlg dialog(&viewer);
  const int result = dialog.DoModal();
  EXPECT_TRUE(script.Problems().empty());
  return result;
}

TEST(PlayerPropDlgTest, OutOfRangeValuesOpenClampedAndOkGivesTheWorkingValues) {
  ViewerSettings viewer;
  viewer.fovy = 140;
  viewer.highPosition = 1425;
  viewer.moveSpeed = 9;
  EXPECT_EQ(RunDialog(viewer,
                      [](DialogDriver& d) {
                        // The slider stops at its end, 6, while the text still shows the value
                        // given. OK then yields 30 + 6 * 15 = 120 for the field of view.
                        EXPECT_EQ(d.Position(CPlayerPropDlg::kFovSlider), 6);
                        EXPECT_EQ(d.Text(CPlayerPropDlg::kFovText), "140");
                        // 1425 / 50 is 28.5, so the slider stands at 28. As it is not moved, OK
                        // returns 1425 and not the rounded 28 * 50 = 1400.
                        EXPECT_EQ(d.Position(CPlayerPropDlg::kHighSlider), 28);
                        EXPECT_EQ(d.Text(CPlayerPropDlg::kHighText), "1425");
                        EXPECT_EQ(d.Position(CPlayerPropDlg::kMoveSlider), 6);
                        d.Drag(CPlayerPropDlg::kLowSlider, 20);
                        EXPECT_EQ(d.Text(CPlayerPropDlg::kLowText), "1000");
                        d.Click(IDOK);
                      }),
            IDOK);
  EXPECT_EQ(viewer.fovy, 120);
  EXPECT_EQ(viewer.highPosition, 1425);
  EXPECT_EQ(viewer.lowPosition, 1000);
  EXPECT_EQ(viewer.moveSpeed, 6);
}

TEST(PlayerPropDlgTest, DefaultStoresWithoutChangingTheViewerAndResetChangesNothingUntilOk) {
  TempRegistry registry;
  RegistryKey::Create(kvv::kViewerKey);
  ViewerSettings viewer;
  // This differs from the reset value of 3, so both storing it and resetting it can be seen.
  viewer.rotateSpeed = 1;
  EXPECT_EQ(RunDialog(viewer,
                      [](DialogDriver& d) {
                        d.Drag(CPlayerPropDlg::kHighSlider, 30);
                        d.Click(CPlayerPropDlg::kDefaultButton);
                        d.Click(IDCANCEL);
                      }),
            IDCANCEL);
  // The drag to 30 is 30 * 50 = 1500 in the registry, but the caller keeps 1400 because the dialog
  // was cancelled. The rotate speed is stored too, though its slider was never moved.
  EXPECT_EQ(viewer.highPosition, 1400);
  const auto key = RegistryKey::Open(kvv::kViewerKey);
  EXPECT_EQ(key->GetString("HighPosition"), "1500");
  EXPECT_EQ(key->GetString("RotateSpeed"), "1");

  RunDialog(viewer, [](DialogDriver& d) {
    d.Click(CPlayerPropDlg::kResetButton);
    EXPECT_EQ(d.Position(CPlayerPropDlg::kRotateSlider), 3);
    // Reset goes back to the built-in 28 * 50 = 1400, not to the 1500 that Default has just
    // stored.
    EXPECT_EQ(d.Position(CPlayerPropDlg::kHighSlider), 28);
    EXPECT_EQ(d.Text(CPlayerPropDlg::kFovText), "75");
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(viewer.rotateSpeed, 1);
  RunDialog(viewer, [](DialogDriver& d) {
    d.Click(CPlayerPropDlg::kResetButton);
    d.Click(IDOK);
  });
  EXPECT_EQ(viewer.rotateSpeed, 3);
  // Default set the module's settings too: the controls made later start from them.
  EXPECT_EQ(kvv::PlayerApp().m_settings.highPosition, 1500);
  // These settings belong to the whole process, so later tests would otherwise start from a high
  // position of 1500.
  kvv::PlayerApp().m_settings = ViewerSettings{};
}

TEST(PlayerPropDlgTest, TheLinkOpensItsAddressAndTurnsPurpleOrBeepsAndStaysBlue) {
  std::vector<std::string> opened;
  bool answer = false;
  // The opener refers to this test's locals, so the old one has to be put back before they go out
  // of scope.
  const auto old = kvv::CStaticLink::SetOpener([&](const std::string& address) {
    opened.push_back(address);
    return answer;
  });
  ViewerSettings viewer;
  RunDialog(viewer, [&](DialogDriver& d) {
    auto& dialog = static_cast<CPlayerPropDlg&>(d.Window());
    dialog.Link().SetAddress("/usr/share/vessaro/guide.html");
    ClickLabel(d.Find(CPlayerPropDlg::kLink));
    EXPECT_FALSE(dialog.Link().Visited());
    EXPECT_EQ(d.Find(CPlayerPropDlg::kLink)->palette().color(QPalette::WindowText), kvv::CStaticLink::kUnvisited);
    // The opener now reports success: the same address is opened a second time, and only this
    // click marks the link as visited.
    answer = true;
    ClickLabel(d.Find(CPlayerPropDlg::kLink));
    EXPECT_TRUE(dialog.Link().Visited());
    EXPECT_EQ(d.Find(CPlayerPropDlg::kLink)->palette().color(QPalette::WindowText), kvv::CStaticLink::kVisited);
    d.Click(IDCANCEL);
  });
  kvv::CStaticLink::SetOpener(old);
  EXPECT_EQ(opened, (std::vector<std::string>{"/usr/share/vessaro/guide.html", "/usr/share/vessaro/guide.html"}));
}

// The program's viewer names the group of its walk-through sliders for what
// they set; its version group shows the viewer's logo, bitmap 238, whole.
TEST(PlayerPropDlgTest, ViewerPropertiesScreenshot) {
  ViewerSettings viewer;
  RunDialog(viewer, [](DialogDriver& d) {
    const auto* logo = d.Window().findChild<CPictureCtrl*>();
    ASSERT_NE(logo, nullptr);
    const QImage drawn = kvv::DrawPanelPicture(kvv::kLogoPicture);
    EXPECT_EQ(logo->GetPicture(), drawn);
    // Equal sizes show that the control neither crops nor stretches the picture.
    EXPECT_EQ(logo->size(), drawn.size());
    QStringList groups;
    for (const QGroupBox* box : d.Window().findChildren<QGroupBox*>()) groups << box->title();
    // The title is in half-width katakana and is compared exactly, so a full-width spelling would
    // not match.
    EXPECT_TRUE(groups.contains("ｳｫｰｸｽﾙｰの設定")) << groups.join(", ").toStdString();
    EXPECT_FALSE(groups.contains("環境設定"));
    for (const std::string& problem : LayoutProblems(d.Window())) ADD_FAILURE() << problem;
    EXPECT_TRUE(SaveScreenshot(d.Window(), std::filesystem::path(ORV_SCREENSHOT_DIR) / "viewer/properties.png"));
    d.Click(IDCANCEL);
  });
}

}  // namespace player_prop_dlg_test
