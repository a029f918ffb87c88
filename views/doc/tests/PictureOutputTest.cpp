/*
 * Checks the pictures that a document renders through a real GL view into files, thumbnails and
 * icons. The test document paints fixed areas of the view plane and records the frustum of each
 * drawing call, so both the division into tiles and the finished pixels can be compared with
 * calculated values. Size and anti-aliasing come from the global application state, which the
 * fixture saves and restores. Message boxes are answered by a responder that collects their texts.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <vector>

#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "platform/ui/MessageBox.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"
#include "views/control/OleOpenGL.h"
#include "views/doc/DocList.h"
#include "views/doc/ViewDoc.h"
#include "views/module/OrvViewApp.h"

namespace {

// A document whose picture is four coloured quarters of the view plane:
// red where x < 0, blue where x >= 0, green added where y >= 0. Each
// sample of a tile can instead be drawn in a grey of its own.
class QuarterDoc : public CViewDoc {
 public:
  QuarterDoc() : CViewDoc(kModel, "quarters") {}

  int DrawForImage(CRC* rc, const CFrustum& frustum) override {
    // One entry for each call, so the size of this list is the number of tiles times samples
    // drawn.
    frusta.push_back(frustum);
    rc->BeginDraw();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Maps exactly the requested part of the view plane onto the viewport. The quads keep the same
    // coordinates in every call, which makes neighbouring tiles join up.
    glOrtho(frustum.left, frustum.right, frustum.bottom, frustum.top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Lighting would change the plain colours, and the depth test could reject quads that all lie
    // at the same depth, so the state left by other drawing is switched off.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    if (!greys.empty()) {
      // The current frustum is already in the list, hence the minus one: the fourth call uses
      // index 3, and a fifth would begin again at 0 with four greys.
      const float grey = greys[(frusta.size() - 1) % greys.size()];
      Quad(-1e6, -1e6, 1e6, 1e6, grey, grey, grey);
      return 1;
    }
    Quad(-1e6, -1e6, 0.0, 0.0, 1, 0, 0);
    Quad(0.0, -1e6, 1e6, 0.0, 0, 0, 1);
    Quad(-1e6, 0.0, 0.0, 1e6, 1, 1, 0);
    Quad(0.0, 0.0, 1e6, 1e6, 0, 1, 1);
    return 1;
  }
  // Adds up the steps from the last start, so a complete picture must end at 1. The tests'
  // pictures are drawn to the end with the returned 0.
  int PumpProgress(int start, float step) override {
    if (start) progress = 0.0f;
    progress += step;
    return 0;
  }
  void DrawView(CRC* /*rc*/, int /*protect*/) override { ++redraws; }

  std::vector<CFrustum> frusta;
  std::vector<float> greys;
  float progress = 0.0f;
  int redraws = 0;

 private:
  static void Quad(double x0, double y0, double x1, double y1, float r, float g, float b) {
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex2d(x0, y0);
    glVertex2d(x1, y0);
    glVertex2d(x1, y1);
    glVertex2d(x0, y1);
    glEnd();
  }
};

class PictureOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    // Keeps a message box from waiting for a user.
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned) {
      messages.push_back(text);
      return orv::IDOK;
    });
    m_top.resize(500, 400);
    view = new COleOpenGL(&m_top);
    view->setGeometry(0, 0, 400, 300);
    m_top.show();
    // Lets Qt handle the show and resize events before the GL context is created on the widget.
    QApplication::processEvents();
    rc = view->CreateGL(kViewParallel);
    ASSERT_NE(rc, nullptr);
    // Makes the view plane 2 units high, from -1 to 1, which the expected pixel sizes below rely
    // on.
    rc->camera.m_halfHeight = 1.0;
    m_saved = theApp.m_state;
    theApp.m_state.m_antiAlias = 0;
  }
  void TearDown() override {
    theApp.m_state = m_saved;
    // Deleting the child removes it from m_top, so the parent does not delete it a second time.
    delete view;
    DestroyAllDocuments();
    // The responder holds a pointer to this fixture and must not outlive it.
    orv::SetMessageBoxResponder({});
  }

  // Reads a picture file back.
  static CBMP Read(const std::filesystem::path& path) {
    CBMP picture;
    EXPECT_EQ(picture.Read(path.string()), 1);
    return picture;
  }
  // Blue, green, red of a picture pixel, x from the left, y from the top.
  static std::array<int, 3> Pixel(const CBMP& picture, int x, int y) {
    // The rows are stored from the bottom up: in a picture 700 high, y = 699 is the first row in
    // memory and y = 0 the last. Rows are a stride apart, pixels 3 bytes.
    const uint8_t* p = picture.m_pBits.data() + static_cast<size_t>(picture.m_height - 1 - y) * picture.m_stride +
                       static_cast<size_t>(x) * 3;
    return {p[0], p[1], p[2]};
  }

  TempRegistry m_registry;
  TempFolder folder;
  QWidget m_top;
  COleOpenGL* view = nullptr;
  CRC* rc = nullptr;
  QuarterDoc* doc = new QuarterDoc;
  std::vector<std::string> messages;

 private:
  COrvState m_saved;
};

TEST_F(PictureOutputTest, ALargePictureIsMadeOfTilesNoLargerThanTheView) {
  theApp.m_state.m_imageWidth = 1000;
  theApp.m_state.m_imageHeight = 700;
  const auto path = folder.Path() / "quarters.bmp";
  ASSERT_EQ(doc->RenderToFile(path.string(), view, rc), 1);

  // The 400 by 300 view leaves 398 by 288 usable pixels a tile. The width divides into 398 + 398 +
  // 204 and the height into 288 + 288 + 124, and each frustum adds one pixel of margin on every
  // side.
  ASSERT_EQ(doc->frusta.size(), 9u) << "three columns and three rows of 398 x 288";
  // The aspect is that of the picture, not of the view, so a pixel is square: dx and dy both come
  // to 2 / 700.
  const double dx = 2.0 * (1000.0 / 700.0) / 1000.0;
  const double dy = 2.0 / 700.0;
  EXPECT_NEAR(doc->frusta[0].right - doc->frusta[0].left, 400 * dx, 1e-12);
  // Index 2 is the end of the first row: tiles run from left to right and then upwards, which
  // makes index 8 the top right one.
  EXPECT_NEAR(doc->frusta[2].right - doc->frusta[2].left, 206 * dx, 1e-12) << "the last column holds 204";
  EXPECT_NEAR(doc->frusta[8].top - doc->frusta[8].bottom, 126 * dy, 1e-12) << "the last row holds 124";
  EXPECT_NEAR(doc->frusta[0].left, -dx - 1000.0 / 700.0, 1e-12) << "one pixel of margin";
  EXPECT_NEAR(doc->progress, 1.0f, 1e-5);
  EXPECT_EQ(doc->redraws, 1) << "the view is drawn again";

  const CBMP picture = Read(path);
  ASSERT_EQ(picture.m_width, 1000);
  ASSERT_EQ(picture.m_height, 700);
  const std::array<int, 3> red{0, 0, 255}, blue{255, 0, 0}, yellow{0, 255, 255}, cyan{255, 255, 0};
  EXPECT_EQ(Pixel(picture, 0, 699), red);
  EXPECT_EQ(Pixel(picture, 499, 351), red);
  EXPECT_EQ(Pixel(picture, 500, 351), blue);
  EXPECT_EQ(Pixel(picture, 499, 348), yellow);
  EXPECT_EQ(Pixel(picture, 999, 0), cyan);
  // Across the seams between tiles the picture goes on unbroken.
  for (int x : {397, 398, 795, 796}) EXPECT_EQ(Pixel(picture, x, 600), x < 500 ? red : blue) << x;
  // Here y counts from the bottom, and 699 - y turns it into a line from the top. Rows 288 and 576
  // are the first of the second and third tiles, so each pair straddles a seam.
  for (int y : {287, 288, 575, 576}) EXPECT_EQ(Pixel(picture, 100, 699 - y), y < 350 ? red : yellow) << y;
}

TEST_F(PictureOutputTest, AntiAliasingAveragesJitteredSamples) {
  theApp.m_state.m_antiAlias = 1;
  theApp.m_state.m_antiAliasSamples = 2;
  theApp.m_state.m_imageWidth = 100;
  theApp.m_state.m_imageHeight = 50;
  // Two samples in each direction make four drawings of a single tile, each in its own grey, so
  // that a lost or repeated sample would shift the average.
  doc->greys = {0.0f, 0.2f, 0.4f, 1.0f};
  const auto path = folder.Path() / "grey.bmp";
  ASSERT_EQ(doc->RenderToFile(path.string(), view, rc), 1);

  ASSERT_EQ(doc->frusta.size(), 4u);
  const CFrustum& base = doc->frusta[0];
  const double dx = base.dx;
  const double dy = base.dy;
  // The picture is twice as wide as high, so the plane begins at -2 and a pixel is 4 / 100 = 0.04
  // wide: -0.04 - 2 - 0.03 = -2.07.
  const double left = -dx - 2.0 + dx * -0.75;  // the first sample, 0.75 pixel left and down
  EXPECT_NEAR(base.left, left, 1e-12);
  // The next samples lie half a pixel apart, first to the right and then upwards.
  EXPECT_NEAR(doc->frusta[1].left, left + dx / 2, 1e-12);
  EXPECT_NEAR(doc->frusta[2].bottom, doc->frusta[0].bottom + dy / 2, 1e-12);
  EXPECT_NEAR(doc->progress, 1.0f, 1e-5) << "each sample advances the progress";

  const CBMP picture = Read(path);
  const int expected = static_cast<int>((0.0 + 0.2 + 0.4 + 1.0) / 4 * 255);
  // The mean grey is 0.4, or 102 of 255; the tolerance of 2 leaves room for rounding to 8 bits.
  EXPECT_NEAR(Pixel(picture, 50, 25)[1], expected, 2);
}

TEST_F(PictureOutputTest, PicturesAreJpegOrBmpByTheirExtensionAndAnythingElseIsRefused) {
  theApp.m_state.m_imageWidth = 64;
  theApp.m_state.m_imageHeight = 48;
  ASSERT_EQ(doc->RenderToFile((folder.Path() / "view.JPG").string(), view, rc), 1);
  const CBMP jpeg = Read(folder.Path() / "view.JPG");
  EXPECT_EQ(jpeg.m_width, 64);
  // Shows that the single message counted below comes from the refused extension. The capital
  // letters of JPG were accepted.
  EXPECT_TRUE(messages.empty());

  EXPECT_EQ(doc->RenderToFile((folder.Path() / "view.png").string(), view, rc), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "ﾃﾞｨｽｸ容量が不足しているので画像の保存ができませんでした。");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "view.png"));
}

TEST_F(PictureOutputTest, AViewTooSmallForATileRendersNothing) {
  theApp.m_state.m_imageWidth = 64;
  theApp.m_state.m_imageHeight = 48;
  // A tile loses 2 pixels of the view's width and 12 of its height, so this size leaves 0 by 0.
  // Both calls must give up before drawing anything.
  view->setGeometry(0, 0, 2, 12);
  QApplication::processEvents();
  EXPECT_EQ(doc->RenderToFile((folder.Path() / "none.bmp").string(), view, rc), 0);
  EXPECT_EQ(doc->RenderThumbnail(view, 80, 60, 3), nullptr);
  EXPECT_TRUE(doc->frusta.empty());
}

TEST_F(PictureOutputTest, ThumbnailsAverageBlocksAndIconsComeOutAsRedGreenBlue) {
  const std::unique_ptr<CBMP> thumbnail = doc->RenderThumbnail(view, 80, 60, 3);
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_EQ(thumbnail->m_width, 80);
  EXPECT_EQ(thumbnail->m_height, 60);
  // The bottom left pixel lies in the red quarter.
  EXPECT_EQ(Pixel(*thumbnail, 0, 59), (std::array<int, 3>{0, 0, 255})) << "red, stored blue first";

  doc->greys = {};
  const std::unique_ptr<CBMP> icon = doc->RenderIcon(view, rc);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->m_width, 32);
  // Pixel returns the bytes as stored, so the icon's opposite channel order shows up as 255 in the
  // first place.
  EXPECT_EQ(Pixel(*icon, 0, 31), (std::array<int, 3>{255, 0, 0})) << "red, stored red first";
  EXPECT_EQ(Pixel(*icon, 31, 31), (std::array<int, 3>{0, 0, 255})) << "blue";
}

}  // namespace
