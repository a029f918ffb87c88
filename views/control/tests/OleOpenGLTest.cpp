/*
 * Drives the OpenGL control through a real Qt window and checks what reaches the render context,
 * the pixels and the camera. The fixture puts a 160 by 120 control inside a larger top window, and
 * each test chooses whether CreateGL runs before or after Show, because the GL context comes with
 * the shown window. The pixel tests first clear the view to a known colour and then read bytes
 * back. The key test sends Qt events and compares the camera with a copy moved by hand, while a
 * counting document records the redraws.
 */
#include "views/control/OleOpenGL.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "testing/TempRegistry.h"
#include "views/doc/DocList.h"
#include "views/doc/ViewDoc.h"

namespace {

// A document that counts the frames its views draw.
class CountingDoc : public CViewDoc {
 public:
  CountingDoc() : CViewDoc(kModel, "counting") {}
  void DrawView(CRC* /*rc*/, int /*protect*/) override { ++draws; }
  int draws = 0;
};

// A control whose keys move its camera for the document.
class KeyControl : public COleOpenGL {
 public:
  using COleOpenGL::COleOpenGL;
  // Hands the key to KeyMove together with the test's document, so doc must be set before a key
  // event is sent.
  void OnKeyDown(unsigned key, int repeat, unsigned flags) override { KeyMove(doc, key, repeat, flags); }
  CViewDoc* doc = nullptr;
};

class OleOpenGLTest : public testing::Test {
 protected:
  void SetUp() override {
    m_top.resize(320, 240);
    m_control = new KeyControl(&m_top);
    m_control->setGeometry(0, 0, 160, 120);
  }
  void TearDown() override {
    // The control goes before the documents and before its parent m_top; deleting a child widget
    // also takes it off the parent's list, so m_top does not delete it again.
    delete m_control;
    DestroyAllDocuments();
  }
  void Show() {
    m_top.show();
    // Runs the pending show and resize events now, so that the tests find the window in its final
    // state.
    QApplication::processEvents();
  }
  // Clears the view to a colour and reads it back.
  void Clear(float r, float g, float b) {
    CRC* rc = m_control->GetRC();
    // A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(rc->MakeCurrent(1));
    rc->SetBackColor({r, g, b});
    rc->BeginDraw();
  }

  TempRegistry m_registry;  // no "OpenGL" value: every requirement in force
  QWidget m_top;
  KeyControl* m_control = nullptr;
};

TEST_F(OleOpenGLTest, TheContextDrawsInTheWindowAtItsSizeWithEveryRequirementMet) {
  Show();
  CRC* rc = m_control->CreateGL(kViewTop);
  ASSERT_NE(rc, nullptr);
  ASSERT_NE(rc->hglrc, nullptr);
  EXPECT_EQ(rc->camera.m_width, 160);
  EXPECT_EQ(rc->camera.m_height, 120);
  EXPECT_EQ(rc->stencil, 1) << "the window's format has a stencil buffer";
  EXPECT_EQ(m_control->m_texture, rc->texturing);
  // 120 rows of 160 pixels at 3 bytes each: 480 bytes a row, already a multiple of four, so no
  // padding shows in the size.
  EXPECT_EQ(m_control->ReadPixels().size(), 120u * 480u);

  m_control->OnSize(0, 80);
  EXPECT_EQ(rc->camera.m_width, 160) << "a window without area leaves the viewport alone";
  m_control->setGeometry(0, 0, 200, 100);
  QApplication::processEvents();
  EXPECT_EQ(rc->camera.m_width, 200);
  EXPECT_EQ(rc->camera.m_height, 100);

  EXPECT_EQ(m_control->DestroyGL(), 1);
  EXPECT_EQ(m_control->GetRC(), nullptr);
  // The second call finds no context left and reports 0 instead of failing.
  EXPECT_EQ(m_control->DestroyGL(), 0);
}

TEST_F(OleOpenGLTest, EnabledBeforeItsWindowExistsItGetsItsContextWhenShownKeepingItsView) {
  CRC* rc = m_control->CreateGL(kViewPerspective);
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rc->hglrc, nullptr);
  // A viewpoint set by hand, so that a camera reset during the late creation of the context would
  // show up below.
  rc->camera.m_eye = {1000.0, -2000.0, 3000.0};
  Show();
  ASSERT_NE(rc->hglrc, nullptr);
  EXPECT_EQ(rc->camera.m_eye.x, 1000.0);
  EXPECT_EQ(rc->camera.m_width, 160);
}

TEST_F(OleOpenGLTest, TheActiveFrameRunsAlongTheWindowBorderInWhite) {
  Show();
  ASSERT_NE(m_control->CreateGL(kViewTop), nullptr);
  Clear(0.0f, 0.0f, 0.0f);
  m_control->DrawActiveFrame();
  const std::vector<uint8_t> pixels = m_control->ReadPixels();
  // Reads the first byte of pixel (x, y); for white on black one channel is enough. Pixel (159,
  // 60) starts at 60 * 480 + 159 * 3 = 29277.
  const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 480 + static_cast<size_t>(x) * 3]; };
  EXPECT_EQ(at(0, 60), 255);
  EXPECT_EQ(at(80, 0), 255);
  EXPECT_EQ(at(159, 60), 255);
  EXPECT_EQ(at(80, 60), 0);
}

TEST_F(OleOpenGLTest, PixelsCopiedIntoAPictureLandAtTheirPlaceAsBlueGreenRed) {
  Show();
  ASSERT_NE(m_control->CreateGL(kViewTop), nullptr);
  Clear(1.0f, 0.5f, 0.0f);
  CBMP picture;
  ASSERT_TRUE(picture.Create(20, 10));
  // The filler 7 differs from the copied colour's bytes, so untouched pixels can be told apart.
  std::fill(picture.m_pBits.begin(), picture.m_pBits.end(), uint8_t{7});
  ASSERT_EQ(m_control->CopyToPicture(picture, 5, 2, 10, 4, 1, 11), 1);
  // Row 3, column 6 lies inside the block that starts at column 5, row 2 and is 10 wide and 4
  // high.
  const uint8_t* inside = picture.m_pBits.data() + 3 * picture.m_stride + 6 * 3;
  EXPECT_EQ(inside[0], 0);
  // Half intensity is 127.5 of 255, which may come back as 127 or 128.
  EXPECT_NEAR(inside[1], 128, 1);
  EXPECT_EQ(inside[2], 255);
  // The block covers rows 2 to 5, so row 6 is the first one past it.
  const uint8_t* outside = picture.m_pBits.data() + 6 * picture.m_stride + 6 * 3;
  EXPECT_EQ(outside[0], 7) << "rows above the copied block stay";
}

TEST_F(OleOpenGLTest, ArrowKeysOrbitOrWithShiftPanAndWithShiftAndControlOnlyRedraw) {
  Show();
  CRC* rc = m_control->CreateGL(kViewPerspective);
  ASSERT_NE(rc, nullptr);
  CountingDoc doc;
  m_control->doc = &doc;
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int orbitX, orbitY;  // expected Orbit
    int panX, panZ;      // expected Pan
  };
  const Case cases[] = {
      {Qt::Key_Left, Qt::NoModifier, -10, 0, 0, 0},
      {Qt::Key_Right, Qt::NoModifier, 10, 0, 0, 0},
      {Qt::Key_Up, Qt::NoModifier, 0, -10, 0, 0},
      {Qt::Key_Down, Qt::NoModifier, 0, 10, 0, 0},
      {Qt::Key_Left, Qt::ShiftModifier, 0, 0, 10, 0},
      {Qt::Key_Right, Qt::ShiftModifier, 0, 0, -10, 0},
      {Qt::Key_Up, Qt::ShiftModifier, 0, 0, 0, 10},
      {Qt::Key_Down, Qt::ShiftModifier, 0, 0, 0, -10},
      {Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CCamera expected = rc->camera;
    // Size, extent and matrices are assigned one by one, so that the expected camera starts from
    // the view's own values whatever the copy above carries over.
    expected.m_width = rc->camera.m_width;
    expected.m_height = rc->camera.m_height;
    expected.m_targetExtent = rc->camera.m_targetExtent;
    expected.m_viewMatrix = rc->camera.m_viewMatrix;
    expected.m_inverseMatrix = rc->camera.m_inverseMatrix;
    // A row of zeros skips both moves: the expected eye is then the current one, which is how the
    // last case checks that the camera stays put. Each case starts from where the previous one
    // left the camera.
    if (c.orbitX || c.orbitY) expected.Orbit(c.orbitX, c.orbitY);
    if (c.panX || c.panZ) expected.Pan(c.panX, 0, c.panZ);
    const int draws = doc.draws;
    QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
    // sendEvent delivers the event before it returns, so the draw count can be compared at once.
    QApplication::sendEvent(m_control, &event);
    EXPECT_EQ(doc.draws, draws + 1) << c.key;
    EXPECT_NEAR((rc->camera.m_eye - expected.m_eye).Length(), 0.0, 1e-6) << c.key << " " << c.modifiers;
  }
  const int draws = doc.draws;
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QApplication::sendEvent(m_control, &letter);
  EXPECT_EQ(doc.draws, draws) << "other keys do nothing";
}

}  // namespace
