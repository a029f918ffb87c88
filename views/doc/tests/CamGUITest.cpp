/*
 * Checks how camera commands and mouse input reach the camera of a render context. Command picks
 * the tool and answers whether a mode begins, ends or goes on; Input then turns a drag into a
 * camera change and a draw of the document. The fixture starts with a perspective camera at 400 by
 * 300 and a document that counts its draws. Commands that act on a view at once need m_pRC set
 * first, while drags hand the render context to Input.
 */
#include "views/doc/CamGUI.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/context/RenderContext.h"
#include "platform/gl/GlWindow.h"
#include "platform/ui/CommonDialogs.h"
#include "views/doc/DocList.h"
#include "views/doc/ViewDoc.h"
#include "views/module/OrvViewApp.h"

namespace {

class DrawCountingDoc : public CViewDoc {
 public:
  DrawCountingDoc() : CViewDoc(kModel, "camera") {}
  void DrawView(CRC* /*rc*/, int /*protect*/) override { ++draws; }
  int draws = 0;
};

// A camera GUI on a document and a render context without a GL context:
// the tools change the camera alone.
class CamGUITest : public testing::Test {
 protected:
  void SetUp() override { Look(kViewPerspective); }
  // The fixture never deletes m_doc itself: a document enters the global list when it is
  // constructed, and emptying that list destroys it.
  void TearDown() override { DestroyAllDocuments(); }

  void Look(int view) {
    m_rc.camera.SetView(view);
    int width = 400;
    int height = 300;
    m_rc.camera.SetSize(&width, &height);
  }
  // A drag with the left button from (100, 100) by dx, dy.
  void Drag(int dx, int dy) {
    // Input gets buttons and position as arguments but the kind of event from m_input, so m_input
    // has to be set before each call. The press fixes the drag origin from which the move is
    // measured.
    m_gui.m_input = kInputLButtonDown;
    m_gui.Input(orv::MK_LBUTTON, 100, 100, &m_rc);
    m_gui.m_input = kInputMove;
    m_gui.Input(orv::MK_LBUTTON, 100 + dx, 100 + dy, &m_rc);
  }

  // Declared before m_gui, whose initializer reads it; members are initialized in the order of
  // their declaration.
  DrawCountingDoc* m_doc = new DrawCountingDoc;
  CCamGUI m_gui{m_doc};
  CRC m_rc;
};

// Repeating the running tool's command sets m_tool back to 0, whereas another tool's command
// replaces it in one step. Commands that name no tool leave the running one alone.
TEST_F(CamGUITest, ACameraCommandGivenTwiceEndsItsTool) {
  EXPECT_EQ(m_gui.Command("CamRotObt"), kCommandSetsMode);
  EXPECT_EQ(m_gui.m_tool, kToolOrbit);
  EXPECT_EQ(m_gui.Command("CamRotObt"), kCommandClearsMode);
  EXPECT_EQ(m_gui.m_tool, 0);
  EXPECT_EQ(m_gui.Command("CamZomIn"), kCommandSetsMode);
  EXPECT_EQ(m_gui.Command("CamMovSft"), kCommandSetsMode) << "another tool replaces it";
  EXPECT_EQ(m_gui.m_tool, kToolShift);
  EXPECT_EQ(m_gui.Command("DspShd"), kCommandKeepsMode);
  EXPECT_EQ(m_gui.Command("camrotobt"), kCommandKeepsMode) << "names compare exactly";
  EXPECT_EQ(m_gui.m_tool, kToolShift);
}

TEST_F(CamGUITest, WalkRotateSetsTheWalkFlagThatOrbitClears) {
  // CamRotWlk and CamRotObt write a camera flag at once, without waiting for a drag, so the GUI
  // needs its render context before the commands.
  m_gui.m_pRC = &m_rc;
  m_gui.Command("CamRotWlk");
  EXPECT_EQ(m_rc.camera.m_fixedDistance, 1);
  m_gui.Command("CamRotObt");
  EXPECT_EQ(m_rc.camera.m_fixedDistance, 0);
}

TEST_F(CamGUITest, OnlyADragWithTheLeftButtonMovesTheCamera) {
  m_gui.Command("CamRotObt");
  const CVector3D eye = m_rc.camera.m_eye;
  m_gui.m_input = kInputMove;
  // No button is held here, so the move must change neither the camera nor the drag origin, even
  // with a tool active.
  m_gui.Input(0, 130, 100, &m_rc);
  EXPECT_EQ(m_rc.camera.m_eye, eye);
  EXPECT_EQ(m_gui.m_dragX, 0) << "the drag origin stays";

  const int draws = m_doc->draws;
  Drag(30, 0);
  // The expected camera makes the same orbit directly, with the pixel distance as its argument. It
  // is given no view size, so the eye is compared and not the extents.
  CCamera expected;
  expected.SetView(kViewPerspective);
  expected.Orbit(30, 0);
  EXPECT_NEAR((m_rc.camera.m_eye - expected.m_eye).Length(), 0.0, 1e-6);
  // Press and move together draw once, and the origin advances to 100 + 30 = 130, so that the next
  // move counts from there.
  EXPECT_EQ(m_doc->draws, draws + 1);
  EXPECT_EQ(m_gui.m_lastDx, 30);
  EXPECT_EQ(m_gui.m_dragX, 130);
}

TEST_F(CamGUITest, ZoomFollowsTheVerticalDragWithinItsLimits) {
  struct Case {
    int view;
    double start;  // view angle, or parallel half height
    int dy;
    double expected;
  };
  // The angle changes by 0.2 degrees a pixel: 50 - 10 x 0.2 = 48, while 134 + 2 stops at 135 and 6
  // - 2 stops at 5. The parallel half height is multiplied for each pixel instead: 1000 x 1.01 =
  // 1010.
  const Case cases[] = {
      {kViewPerspective, 50.0, -10, 48.0},  // up zooms in
      {kViewPerspective, 50.0, 10, 52.0},  {kViewPerspective, 134.0, 10, 135.0},
      {kViewPerspective, 6.0, -10, 5.0},   {kViewParallel, 12.0, -100, 10.0},  // 0.99^100 x 12 is below the floor
      {kViewParallel, 1000.0, 1, 1010.0},
  };
  for (const Case& c : cases) {
    Look(c.view);
    CCamera& camera = m_rc.camera;
    if (c.view == kViewPerspective) {
      camera.m_viewAngle = c.start;
    } else {
      camera.m_halfHeight = c.start;
    }
    // Without this reset every second case would give the running tool's command again and switch
    // zooming off.
    m_gui.m_tool = 0;
    m_gui.Command("CamZomOut");
    Drag(0, c.dy);
    if (c.view == kViewPerspective) {
      EXPECT_NEAR(camera.m_viewAngle, c.expected, 1e-9) << c.start << " " << c.dy;
      // The half height is measured at the near plane, so it follows from the tangent of half the
      // angle, taken in radians, times the near distance.
      const double t = std::tan(c.expected / 2.0 * 0.017453292519943295);
      EXPECT_NEAR(camera.m_halfHeight, t * camera.m_near, 1e-9);
      EXPECT_NEAR(camera.m_halfWidth, camera.m_halfHeight * camera.m_aspect, 1e-9);
    } else {
      EXPECT_NEAR(camera.m_halfHeight, c.expected, 1e-9) << c.start << " " << c.dy;
      EXPECT_NEAR(camera.m_targetExtent, camera.m_aspect * c.expected, 1e-9);
    }
  }
}

TEST_F(CamGUITest, GoWalksOrMovesInDepthByTheWalkSetting) {
  m_gui.Command("CamMovGo");
  theApp.m_state.m_fixWalkHeight = 1;
  CCamera walked = m_rc.camera;
  // With these fields set by hand the expected camera agrees with the view's in width, extent and
  // matrices, whatever the copy carries over.
  walked.m_width = 400;
  walked.m_targetExtent = m_rc.camera.m_targetExtent;
  walked.m_viewMatrix = m_rc.camera.m_viewMatrix;
  walked.m_inverseMatrix = m_rc.camera.m_inverseMatrix;
  walked.Walk(-6.0, 15.0);  // turn -0.75 x 9 truncated toward zero, move 1.5 x 10
  Drag(9, 10);
  EXPECT_NEAR((m_rc.camera.m_eye - walked.m_eye).Length(), 0.0, 1e-6);

  theApp.m_state.m_fixWalkHeight = 0;
  // The eye is read again because the first drag has already moved it.
  const CVector3D eye = m_rc.camera.m_eye;
  Drag(0, 10);
  const CVector3D moved = m_rc.camera.m_eye - eye;
  // The dot product of two unit vectors is 1 only when they point the same way, so this checks the
  // direction of the movement and not its length.
  EXPECT_NEAR(moved.GetUnit().Dot(m_rc.camera.GetAxis(2).GetUnit()), 1.0, 1e-9) << "straight back along the view";
  theApp.m_state.m_fixWalkHeight = 1;
}

TEST_F(CamGUITest, ADragStartsAtFivePixels) {
  m_gui.m_x = 10;
  m_gui.m_y = 10;
  m_gui.BeginDrag();
  m_gui.m_x = 14;
  EXPECT_FALSE(m_gui.DragStarted());
  m_gui.m_x = 13;
  m_gui.m_y = 14;
  // 3 across and 4 down make a distance of exactly 5, so the limit itself counts as a start,
  // although neither axis reaches it alone. The 4 pixels before fell short.
  EXPECT_TRUE(m_gui.DragStarted());
  m_gui.m_x = 10;
  m_gui.m_y = 10;
  EXPECT_TRUE(m_gui.DragStarted()) << "once started it stays started";
}

TEST_F(CamGUITest, TheBackgroundCommandColoursEveryViewOfTheDocument) {
  CRC second;
  m_doc->AttachView(nullptr, &m_rc);
  m_doc->AttachView(nullptr, &second);
  m_rc.backColor = {0.25f, 0.25f, 0.5f};
  m_gui.m_pRC = &m_rc;
  COLORREF shown = 0;
  // The responder stands in for the colour dialog: it notes the colour offered, puts in red and
  // returns true as if the user had confirmed.
  orv::SetColorDialogResponder([&](orv::ColorDialogRequest& request) {
    shown = request.color;
    request.color = RGB(255, 0, 0);
    return true;
  });
  EXPECT_EQ(m_gui.Command("DspBak"), kCommandKeepsMode);
  // The responder is global and refers to a local variable, so it must be removed before the test
  // returns.
  orv::SetColorDialogResponder({});
  // The float channels are rounded, not cut off: 0.25 x 255 = 63.75 gives 64 and 0.5 x 255 = 127.5
  // gives 128.
  EXPECT_EQ(shown, RGB(64, 64, 128));
  EXPECT_EQ(second.backColor.r, 1.0f);
  EXPECT_EQ(second.backColor.g, 0.0f);
  // One draw for each of the two attached views.
  EXPECT_EQ(m_doc->draws, 2);
}

TEST_F(CamGUITest, CameraSelectionTakesTheTreesCameraKeepingTheViewSize) {
  CCamera top;
  top.SetView(kViewTop);
  CCameraElm chosen(top);
  m_doc->m_camera = &chosen;
  EXPECT_EQ(m_gui.Command("CamSel"), kCommandKeepsMode);
  EXPECT_EQ(m_doc->draws, 0) << "nothing without a view's render context";
  m_gui.m_pRC = &m_rc;
  m_gui.Command("CamSel");
  EXPECT_EQ(m_rc.camera.m_viewType, kViewTop);
  // The chosen camera was never given a size, so the 400 must come from the view's own camera.
  EXPECT_EQ(m_rc.camera.m_width, 400);
  EXPECT_EQ(m_doc->draws, 1);
}

}  // namespace
