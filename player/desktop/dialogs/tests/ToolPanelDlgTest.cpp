#include "player/desktop/dialogs/ToolPanelDlg.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>

#include <filesystem>

#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "player/desktop/app/PlayerApp.h"
#include "player/desktop/dialogs/PanelPictures.h"
#include "player/desktop/dialogs/PlayerPropDlg.h"

namespace tool_panel_dlg_test {

using namespace orv;
using kvv::CToolPanelDlg;

// A view window that records the commands it gets; camera 1 orbits, the
// others walk.
class RecordingView : public kvv::CToolPanelView {
 public:
  void IssueCommand(const std::string& command) override {
    commands.push_back(command);
    if (command == "CamMovGo") mode = CToolPanelDlg::kWalkMode;
    if (command == "CamRotObt") mode = CToolPanelDlg::kOrbitMode;
    if (command == "CamZomIn") mode = CToolPanelDlg::kZoomWalkMode;
    if (command == "CamZomObt") mode = CToolPanelDlg::kZoomOrbitMode;
    // The command carries no direction, so it flips whatever height the view has at the moment.
    if (command == "EyeHig") eyeHigh = !eyeHigh;
  }
  int ControllerMode() const override { return mode; }
  bool IsWalkCamera() const override { return camera != 1; }
  bool SceneReady() const override { return ready; }
  bool EyeHigh() const override { return eyeHigh; }
  bool SetView(int index, bool override, int fovy, int height) override {
    views.push_back({index, override, fovy, height});
    // The new camera is kept because IsWalkCamera answers from it, and that decides between the
    // walk and orbit commands.
    camera = index;
    return true;
  }
  kvv::ViewerSettings& ControlSettings() override { return settings; }
  void ApplyAndRefresh() override { ++applied; }

  struct View {
    int index;
    bool override;
    int fovy;
    int height;
    // Lets EXPECT_EQ compare a whole recorded call at once.
    bool operator==(const View&) const = default;
  };
  std::vector<std::string> commands;
  std::vector<View> views;
  int mode = CToolPanelDlg::kWalkMode;
  int camera = 0;
  bool ready = true;
  bool eyeHigh = true;
  int applied = 0;
  kvv::ViewerSettings settings;
};

std::vector<QImage> Thumbnails(int count) {
  std::vector<QImage> thumbnails;
  for (int i = 0; i < count; ++i) {
    QImage image(32, 32, QImage::Format_RGB32);
    // Hues are 60 degrees apart and repeat after six pictures: picture 7 gives 420 % 360 = 60, the
    // same as picture 1.
    image.fill(QColor::fromHsv(i * 60 % 360, 160, 220));
    thumbnails.push_back(image);
  }
  return thumbnails;
}

class ToolPanelDlgTest : public ::testing::Test {
 protected:
  static constexpr int kViewpoints = 12;

  ToolPanelDlgTest() {
    m_parent.resize(640, 480);
    m_panel.Create(&m_parent);
    m_panel.SetThumbnails(Thumbnails(kViewpoints));
  }

  QWidget m_parent;
  RecordingView m_view;
  // Declared last, so it is destroyed first, while the view it was made with and the parent window
  // still exist.
  CToolPanelDlg m_panel{m_view};
};

TEST_F(ToolPanelDlgTest, ModeButtonsFollowTheCameraKind) {
  DialogDriver d(m_panel);
  EXPECT_EQ(m_panel.ButtonPicture(CToolPanelDlg::kMoveButton, false), kvv::kWalkActiveUp);
  d.Click(CToolPanelDlg::kZoomButton);
  EXPECT_EQ(m_view.commands.back(), "CamZomIn");
  EXPECT_EQ(m_panel.ButtonPicture(CToolPanelDlg::kZoomButton, false), kvv::kZoomActiveUp);
  // Only one mode button looks active at a time: the move button falls back to its plain walk
  // picture.
  EXPECT_EQ(m_panel.ButtonPicture(CToolPanelDlg::kMoveButton, false), kvv::kWalkUp);

  // Choosing the orbit camera while zooming in turns the zoom to an orbit zoom,
  // then the move button to orbiting with its pictures.
  EXPECT_TRUE(m_panel.SelectView(1));
  EXPECT_EQ(m_view.commands.back(), "CamZomObt");
  d.Click(CToolPanelDlg::kMoveButton);
  EXPECT_EQ(m_view.commands.back(), "CamRotObt");
  EXPECT_EQ(m_panel.ButtonPicture(CToolPanelDlg::kMoveButton, false), kvv::kOrbitActiveUp);
  // The second argument asks for the pressed picture.
  EXPECT_EQ(m_panel.ButtonPicture(CToolPanelDlg::kMoveButton, true), kvv::kOrbitDown);
  EXPECT_TRUE(m_panel.SelectView(2));
  EXPECT_EQ(m_view.commands.back(), "CamMovGo");
  EXPECT_EQ(m_panel.ModeState(), CToolPanelDlg::kWalkMode);
  EXPECT_EQ(m_panel.SelectedView(), 2);
}

TEST_F(ToolPanelDlgTest, ViewsWrapAroundAndNothingMovesBeforeTheSceneIsReady) {
  m_view.ready = false;
  // Until the scene is ready the panel must send nothing at all: neither a view change nor the
  // height command.
  EXPECT_FALSE(m_panel.SelectView(3));
  m_panel.NextView(true);
  DialogDriver(m_panel).Click(CToolPanelDlg::kHeightButton);
  EXPECT_TRUE(m_view.views.empty());
  EXPECT_TRUE(m_view.commands.empty());

  m_view.ready = true;
  m_panel.NextView(false);
  // With 12 viewpoints, stepping back ends at 11, and one step forward from there wraps to 0.
  EXPECT_EQ(m_panel.SelectedView(), kViewpoints - 1);
  m_panel.NextView(true);
  EXPECT_EQ(m_panel.SelectedView(), 0);
  EXPECT_TRUE(m_panel.ChangeView(3, 90, 0));
  EXPECT_EQ(m_view.views.back(), (RecordingView::View{3, true, 90, 0}));
  // A height of 0 shows as the low eye.
  EXPECT_EQ(m_panel.EyeState(), 0);
  EXPECT_EQ(m_panel.ButtonPicture(CToolPanelDlg::kHeightButton, false), kvv::kEyeLowUp);

  // SetView here leaves eyeHigh alone, so the view is still high while the panel shows low. The
  // click makes the view low and the panel reads 0; flipping the panel's own state would have
  // given 1.
  DialogDriver(m_panel).Click(CToolPanelDlg::kHeightButton);
  EXPECT_EQ(m_view.commands.back(), "EyeHig");
  EXPECT_EQ(m_panel.EyeState(), 0);  // the scene's eye was high: it goes low
}

TEST_F(ToolPanelDlgTest, TheListScrollsByOneViewpointAndFitsBesideTheForwardButton) {
  m_panel.Layout(300, true);
  m_parent.show();
  EXPECT_EQ(m_panel.height(), CToolPanelDlg::kFramedHeight);
  EXPECT_EQ(m_panel.x(), 3);
  EXPECT_EQ(m_panel.y(), 2);
  // 300 less a margin of 3 on both sides.
  EXPECT_EQ(m_panel.width(), 294);
  QWidget* forward = m_panel.GetDlgItem(CToolPanelDlg::kForwardButton);
  QWidget* list = m_panel.GetDlgItem(CToolPanelDlg::kViews);
  // QRect::right() is x + width - 1, so this means a gap of 6 pixels to the panel's right edge.
  // The list then ends exactly where the button begins, hence the + 1 below.
  EXPECT_EQ(forward->geometry().right(), 294 - 6 - 1);
  EXPECT_EQ(list->geometry().right() + 1, forward->x());
  EXPECT_EQ(list->height(), 40);

  DialogDriver d(m_panel);
  EXPECT_EQ(m_panel.TopView(), 0);
  // The list is already at its first viewpoint, so stepping back must not go below 0.
  d.Click(CToolPanelDlg::kBackButton);
  EXPECT_EQ(m_panel.TopView(), 0);
  d.Click(CToolPanelDlg::kForwardButton);
  EXPECT_EQ(m_panel.TopView(), 1);
  d.Click(CToolPanelDlg::kBackButton);
  EXPECT_EQ(m_panel.TopView(), 0);
}

TEST_F(ToolPanelDlgTest, TheLogoOpensThePropertiesAndOkReappliesThem) {
  ModalScript script;
  script.Then("kvv::CPlayerPropDlg", [](DialogDriver& d) {
    d.Drag(kvv::CPlayerPropDlg::kMoveSlider, 5);
    d.Click(IDOK);
  });
  // The steps are used in the order they were queued: the first click ends in OK, the second in
  // Cancel.
  script.Then("kvv::CPlayerPropDlg", [](DialogDriver& d) {
    d.Drag(kvv::CPlayerPropDlg::kMoveSlider, 1);
    d.Click(IDCANCEL);
  });
  DialogDriver(m_panel).Click(CToolPanelDlg::kLogo);
  DialogDriver(m_panel).Click(CToolPanelDlg::kLogo);
  EXPECT_TRUE(script.Problems().empty());
  // The second drag, to 1, is dropped, and the settings are applied once, for the OK alone.
  EXPECT_EQ(m_view.settings.moveSpeed, 5);
  EXPECT_EQ(m_view.applied, 1);
}

TEST_F(ToolPanelDlgTest, ToolPanelScreenshot) {
  m_panel.Layout(640, true);
  m_parent.show();
  // View 1 is the orbit camera, so it is chosen before the picture is taken. The parent is
  // captured to show the panel in its place.
  m_panel.SelectView(1);
  EXPECT_TRUE(SaveScreenshot(m_parent, std::filesystem::path(ORV_SCREENSHOT_DIR) / "viewer/tool_panel.png"));
}

}  // namespace tool_panel_dlg_test
