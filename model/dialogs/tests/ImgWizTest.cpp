/*
 * Runs the picture wizard from start to finish as a new document is made, and checks where the
 * picture ends up on the document's main plane. NewDoc blocks while the queued script turns pages
 * and marks the trim, axis, north and size in picture points; the tests then recompute the
 * placement from those marks and compare it with m_basPln and m_state. Refused steps are proved by
 * the page staying in front and by the list of messages. One test also draws the result off screen
 * and samples its pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <QImage>
#include <QLineEdit>
#include <array>
#include <memory>

#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/dialogs/tests/ImgWizFixture.h"
#include "model/elements/underlay/underlay/PlaneImage.h"
#include "platform/ui/FieldCheck.h"
#include "testing/ExpectedImage.h"

using namespace orv;
using namespace mdl;

namespace {

constexpr char kNoPath[] = "画像ﾌｧｲﾙを指定してください。";
// Used by two pages: the trim page without a usable rectangle and the area page without a usable
// outline.
constexpr char kNoOutline[] = "領域を入力してください。";
constexpr char kNoLine[] = "寸法線を入力してください。";
constexpr char kNoArea[] = "面積を入力してください。";

std::string Title(DialogDriver& d) { return d.Window().windowTitle().toStdString(); }

// The tight default suits corners computed by the same arithmetic; callers pass a looser tolerance
// for values read back from the stored defaults.
void ExpectCorners(const CQuad2D& actual, const CQuad2D& expected, double tolerance = 1e-9) {
  for (int i = 0; i < CQuad2D::kCornerCount; ++i) {
    EXPECT_NEAR(actual.corners[i].x, expected.corners[i].x, tolerance) << "corner " << i;
    EXPECT_NEAR(actual.corners[i].y, expected.corners[i].y, tolerance) << "corner " << i;
  }
}

// What the pane held when the wizard finished.
struct Marked {
  CQuad2D trim;
  CLine2D axis;
  CLine2D measure;
  CLoop2D area;
  int textureWidth = 0;
  int textureHeight = 0;
};

// Copies the marks by value, so that they can be compared after NewDoc has returned. It has to be
// called inside the script, before the click on Finish.
Marked Take(const CImgWiz& wizard) {
  const CImageView& view = wizard.m_view;
  return {
      view.m_trim, view.m_axis, view.m_measure, view.m_area, view.m_picture.m_pixelWidth, view.m_picture.m_pixelHeight};
}

TEST_F(ImgWizTest, AScriptedRunByLengthPutsThePictureOnTheMainPlane) {
  Marked marked;
  ModalScript script;
  script.Then(kWizard, [&](DialogDriver& d) {
    CImgWiz& wizard = Wizard(d);
    EXPECT_EQ(Title(d), "ﾓﾃﾞﾘﾝｸﾞｳｨﾝﾄﾞｳを新規に開く");
    EXPECT_FALSE(d.IsEnabled(IDC_IMG_PATH));
    EXPECT_FALSE(d.IsEnabled(IDC_IMG_BROWSE));
    EXPECT_EQ(qobject_cast<QLineEdit*>(d.Find(IDC_IMG_PATH))->textMargins(), QMargins(2, 4, 0, 0));
    // With no picture asked for, the first page is also the last; choosing to load one brings up
    // Next instead.
    EXPECT_TRUE(d.IsShown(ID_WIZFINISH));
    d.Click(IDC_IMG_LOAD);
    EXPECT_TRUE(d.IsEnabled(IDC_IMG_PATH));
    EXPECT_FALSE(d.IsEnabled(IDC_IMG_USE_DEFAULTS));  // none stored yet
    EXPECT_TRUE(d.IsShown(ID_WIZNEXT));
    d.Click(ID_WIZNEXT);  // no path
    EXPECT_EQ(wizard.GetActiveIndex(), 0);
    d.Type(IDC_IMG_PATH, plan);
    d.Click(ID_WIZNEXT);

    ASSERT_EQ(wizard.GetActiveIndex(), 1);
    EXPECT_EQ(Title(d), "画像の使用範囲の設定");
    // The 700 pixel wide file is held 512 wide, and marks are measured in these points from the
    // picture's centre.
    EXPECT_EQ(wizard.m_view.m_picture.m_pixelWidth, 512);
    EXPECT_EQ(d.Checked(IDC_IMG_TOOL), 1);
    d.Click(ID_WIZNEXT);  // nothing marked
    EXPECT_EQ(wizard.GetActiveIndex(), 1);
    Click(wizard, {150, 120});
    d.Click(ID_WIZNEXT);  // a click marks a rectangle without area
    EXPECT_EQ(wizard.GetActiveIndex(), 1);
    d.Click(IDC_IMG_ZOOM);
    EXPECT_EQ(wizard.m_view.m_tool, CImageView::kToolZoom);
    // Fitting the view leaves the zoom tool chosen, so the marking tool has to be picked again
    // before the next drag can mark anything.
    d.Click(IDC_IMG_FIT);
    EXPECT_EQ(d.Checked(IDC_IMG_ZOOM), 1);
    d.Click(IDC_IMG_TOOL);
    Drag(wizard, {150, 120}, {-180, -140});  // pulls the point out into a rectangle
    d.Click(ID_WIZNEXT);

    ASSERT_EQ(wizard.GetActiveIndex(), 2);
    EXPECT_EQ(Title(d), "画像の座標軸の設定");
    // Normalised: corner 0 the lowest, and the pane gone from the trim page.
    EXPECT_LT(wizard.m_view.m_trim.corners[0].x, -170);
    EXPECT_LT(wizard.m_view.m_trim.corners[0].y, -130);
    EXPECT_GT(wizard.m_view.m_trim.corners[2].x, 140);
    EXPECT_EQ(wizard.m_trimPage.Pane(), nullptr);
    // The drag moves the axis by (-140 - 40, -130 - 0) = (-180, -130), which is where its start is
    // expected further down.
    Drag(wizard, {40, 0}, {-140, -130});  // the axis moves by its line

    d.Click(ID_WIZNEXT);
    EXPECT_EQ(Title(d), "画像の方角の設定");
    // The north mark is grabbed at 0.15 of the view extent above the centre, so the press point
    // has to be worked out from the current view.
    const double s = 0.15 * wizard.m_view.GetViewExtent();
    Drag(wizard, {0, s}, {150, 0});  // north to the right
    d.Click(ID_WIZNEXT);

    EXPECT_EQ(Title(d), "画像の寸法の設定");
    d.Click(ID_WIZNEXT);
    EXPECT_EQ(Title(d), "長さによる画像の寸法設定");
    EXPECT_TRUE(d.IsShown(ID_WIZFINISH));
    EXPECT_EQ(d.Text(IDC_IMG_LENGTH), "1000");
    d.Click(ID_WIZFINISH);  // no line
    // A click leaves a line whose ends coincide. It is refused with the same message as no line at
    // all, hence kNoLine twice in the list.
    Click(wizard, {-100, -160});
    d.Click(ID_WIZFINISH);  // a line without length
    EXPECT_EQ(wizard.GetActiveIndex(), 5);
    Drag(wizard, {-100, -160}, {100, -160});
    d.Type(IDC_IMG_LENGTH, "0.5");
    d.Click(ID_WIZFINISH);  // out of range
    d.Type(IDC_IMG_LENGTH, "5000");
    d.Click(IDC_IMG_SAVE_DEFAULTS);
    marked = Take(wizard);
    d.Click(ID_WIZFINISH);
  });

  const std::string jpegFolder = folder.Path().string();
  CModelDoc* doc = NewDoc();
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(script.Problems().empty());
  const std::string badLength = FieldRangeMessage("長さ", 1, 1000000, kDoubleDigits);
  // One entry for each refused press, in order: no path, no rectangle, a rectangle without area,
  // no line, a line without length, and 0.5 below the minimum of 1.
  const std::vector<std::string> messages = {kNoPath, kNoOutline, kNoOutline, kNoLine, kNoLine, badLength};
  EXPECT_EQ(script.Messages(), messages);

  EXPECT_EQ(doc->m_state.m_pDoc, doc);
  EXPECT_EQ(doc->m_state.m_modified, 1);
  // The wizard writes the picture's folder back through the string passed to New, replacing
  // "C:\\old".
  EXPECT_EQ(imageFolder, jpegFolder);
  const CBasPln& plane = doc->m_basPln;
  ASSERT_NE(plane.GetImage(), nullptr);
  EXPECT_EQ(doc->m_state.m_hasImage, 1);
  EXPECT_EQ(doc->m_state.m_showImage, 1);
  EXPECT_NEAR(doc->m_state.m_northAngle, 90.0, 1.0);
  EXPECT_FLOAT_EQ(doc->GetDefaultMaterial(CModelDoc::kMtlFloor)->m_transparency, 0.5f);

  // The marked line was about 200 picture pixels for 5000 mm.
  const double scale = 5000.0 / marked.measure.GetLength();
  EXPECT_NEAR(scale, 25.0, 0.5);
  const CVector2D origin = marked.axis.start;
  EXPECT_NEAR(origin.x, -180, 3);
  EXPECT_NEAR(origin.y, -130, 3);
  CQuad2D expected;
  // The axis start becomes the plane's origin, and then the scale is applied. With the nominal
  // marks, corner 2 goes from (150, 120) to (330, 250) and on to (8250, 6250).
  for (int i = 0; i < 4; ++i) expected.corners[i] = (marked.trim.corners[i] - origin) * scale;
  ExpectCorners(plane.m_imageCorners, expected);
  // The axis kept its direction: the picture is not turned.
  for (int i = 0; i < 4; ++i) {
    // Picture points count from the centre and texture coordinates from the edge, hence the 0.5: x
    // = 150 gives 150 / 512 + 0.5, about 0.793.
    EXPECT_NEAR(plane.m_imageTexCoords.corners[i].x, marked.trim.corners[i].x / 512 + 0.5, 1e-9);
    EXPECT_NEAR(plane.m_imageTexCoords.corners[i].y, marked.trim.corners[i].y / 512 + 0.5, 1e-9);
  }

  const auto defaults = ReadUnderlayDefaults();
  ASSERT_TRUE(defaults);
  ExpectCorners(defaults->trim, marked.trim, 1e-6);
  EXPECT_NEAR(defaults->scale, scale, 1e-6);
  EXPECT_NEAR(defaults->north, doc->m_state.m_northAngle, 1e-6);
}

TEST_F(ImgWizTest, SavedDefaultsPlaceThePictureWithOneClick) {
  UnderlayDefaults defaults;
  defaults.trim = CQuad2D({-100, -80}, {100, -80}, {100, 80}, {-100, 80});
  defaults.axis = {{0, 0}, {1, 0}};
  // Differs from the 90 marked by hand later, so the final angle shows which of the two was used.
  defaults.north = 270;
  defaults.scale = 25;
  ASSERT_EQ(WriteUnderlayDefaults(defaults), 1);

  ModalScript script;
  script.Then(kWizard, [&](DialogDriver& d) {
    EXPECT_EQ(Wizard(d).m_defaultsOn, 1);
    CImgWiz& wizard = Wizard(d);
    d.Click(IDC_IMG_LOAD);
    EXPECT_TRUE(d.IsEnabled(IDC_IMG_USE_DEFAULTS));
    EXPECT_TRUE(d.IsShown(ID_WIZNEXT));
    // A north marked on the way and left again does not count.
    d.Type(IDC_IMG_PATH, plan);
    d.Click(ID_WIZNEXT);
    Drag(wizard, {-200, -150}, {200, 150});
    d.Click(ID_WIZNEXT);
    d.Click(ID_WIZNEXT);
    Drag(wizard, {0, 0.15 * wizard.m_view.GetViewExtent()}, {150, 0});
    d.Click(ID_WIZNEXT);
    // Next was clicked four times, so four steps back reach the first page. The marked north is
    // still held there, which makes it a real rival to the stored one.
    for (int i = 0; i < 4; ++i) d.Click(ID_WIZBACK);
    ASSERT_EQ(wizard.GetActiveIndex(), 0);
    EXPECT_NEAR(wizard.m_north, 90, 1);
    d.Click(IDC_IMG_USE_DEFAULTS);
    EXPECT_TRUE(d.IsShown(ID_WIZFINISH));
    d.Type(IDC_IMG_PATH, (folder.Path() / "missing.jpg").string());
    // The missing file is found out at Finish rather than while typing, and the wizard stays open
    // so that the path can be corrected.
    d.Click(ID_WIZFINISH);  // the loader refuses it: the page stays
    EXPECT_TRUE(d.Window().isVisible());
    d.Type(IDC_IMG_PATH, plan);
    d.Click(ID_WIZFINISH);
  });
  CModelDoc* doc = NewDoc();
  EXPECT_TRUE(script.Problems().empty());
  ASSERT_EQ(script.Messages().size(), 1u);
  // rfind with position 0 tests for a prefix, so the rest of the message is left open.
  EXPECT_EQ(script.Messages()[0].rfind("このJPEGﾌｧｲﾙは", 0), 0u);

  ASSERT_NE(doc->m_basPln.GetImage(), nullptr);
  // The stored axis starts at (0, 0), so the corners are just the stored trim times 25: 100
  // becomes 2500 and 80 becomes 2000.
  ExpectCorners(doc->m_basPln.m_imageCorners, CQuad2D({-2500, -2000}, {2500, -2000}, {2500, 2000}, {-2500, 2000}));
  EXPECT_EQ(doc->m_state.m_northAngle, 270.0);
  // Three quarters opaque over the floor.
  const CBMP* picture = doc->m_basPln.GetImage()->GetPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->m_pBits[3], PlaneImage::kAlpha);

  // The plan drawn off screen: the picture over the floor, the reference
  // lines over the picture.
  constexpr int kSize = 400;
  constexpr int kExpectedScale = 4;
  std::unique_ptr<CRC> rc = CRC::CreateOffscreen(kSize, kSize);
  ASSERT_NE(rc, nullptr);
  ASSERT_EQ(rc->InitGL(kViewTop), 1);
  rc->EnableSolid(1);
  ASSERT_EQ(rc->SetViewport(kSize, kSize), 1);
  ASSERT_EQ(COrvModelApp::InitIWP(doc, rc.get(), 1, 1), 1);
  // The image's GL side is created after the context has been set up and before the drawing that
  // needs it.
  doc->m_basPln.GetImage()->CreateGL(0);
  ASSERT_GE(rc->BeginDraw(), 0);
  COrvModelApp::Draw(doc, rc.get());
  ASSERT_TRUE(rc->hglrc->Finish());
  const std::vector<uint8_t> frame = rc->hglrc->ReadColorBuffer(GlPixelLayout::rgb, GlRowOrder::topDown);
  ASSERT_EQ(frame.size(), size_t{kSize} * kSize * 3);
  // Reads the pixel at a point on the plane. The frame has three bytes per pixel with the top row
  // first, so screen point (10, 2) starts at (2 * 400 + 10) * 3 = 2430. The point must project
  // inside the frame.
  const auto at = [&](double x, double y) {
    const CVector3D s = rc->camera.WorldToScreen(CVector3D(x, y, 0));
    const size_t i = (static_cast<size_t>(std::lround(s.y)) * kSize + static_cast<size_t>(std::lround(s.x))) * 3;
    return std::array<int, 3>{frame[i], frame[i + 1], frame[i + 2]};
  };
  const auto red = at(-1500, 900);  // the plan's red half, between reference lines
  EXPECT_GT(red[0], 180);
  EXPECT_LT(red[1], 120);
  const auto blue = at(1500, -900);
  EXPECT_GT(blue[2], 180);
  EXPECT_LT(blue[0], 120);
  const auto line = at(-2000, 900);  // a reference line across the red half
  // Compares with the red sample at the same height and sums the channel differences, so the check
  // does not depend on the line's own colour.
  EXPECT_GT(std::abs(line[0] - red[0]) + std::abs(line[1] - red[1]) + std::abs(line[2] - red[2]), 60);
  // QImage uses the buffer without copying it, so frame has to outlive shot.
  QImage shot(frame.data(), kSize, kSize, kSize * 3, QImage::Format_RGB888);
  const std::filesystem::path shots = std::filesystem::path(ORV_SCREENSHOT_DIR) / "underlay";
  // Saving an image does not create folders, so the path has to exist first.
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(shot.save(QString::fromStdString((shots / "plan_under_grid.png").string())));
  EXPECT_TRUE(MatchesExpectedImage(shot, ExpectedImages(ORV_TEST_DATA) / "plan_under_grid.png",
                                   RenderTolerance(kExpectedScale)));
}

TEST_F(ImgWizTest, AnAreaInTatamiScalesThePictureAndAnOutlineWithoutAreaIsRefused) {
  Marked marked;
  ModalScript script;
  script.Then(kWizard, [&](DialogDriver& d) {
    CImgWiz& wizard = Wizard(d);
    d.Click(IDC_IMG_LOAD);
    d.Type(IDC_IMG_PATH, plan);
    d.Click(ID_WIZNEXT);
    Drag(wizard, {-200, -150}, {200, 150});
    // The axis and north pages are passed without a mark, so the origin stays at the picture's
    // centre and the corners checked at the end need no shift.
    d.Click(ID_WIZNEXT);
    d.Click(ID_WIZNEXT);
    d.Click(ID_WIZNEXT);
    d.Click(IDC_IMG_BY_AREA);
    d.Click(ID_WIZNEXT);
    ASSERT_EQ(Title(d), "面積による画像の寸法設定");
    EXPECT_EQ(d.Checked(IDC_IMG_AREA_TOOL), 1);
    // The pane opens with the area tool's drawing cursor.
    EXPECT_EQ(dynamic_cast<CImgPanePag&>(*wizard.GetActivePage()).Pane()->cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(d.IsEnabled(IDC_IMG_TATAMI_NOTE));
    d.Click(ID_WIZFINISH);  // no outline
    // The fourth click returns to the first point, which closes the outline. It runs back along
    // its own line and encloses nothing.
    for (const CVector2D& p : {CVector2D(-100, 0), CVector2D(0, 0), CVector2D(100, 0), CVector2D(-100, 0)}) {
      Click(wizard, p);  // three points on one line, closed
    }
    ASSERT_EQ(wizard.m_view.m_areaClosed, 1);
    d.Click(ID_WIZFINISH);  // closed, but without area
    // The closed outline has to go before a new one is drawn.
    d.Click(IDC_IMG_CLEAR);
    EXPECT_EQ(wizard.m_view.m_area.GetSize(), 0);
    for (const CVector2D& p :
         {CVector2D(-100, -50), CVector2D(100, -50), CVector2D(100, 50), CVector2D(-100, 50), CVector2D(-100, -50)}) {
      Click(wizard, p);
    }
    ASSERT_EQ(wizard.m_view.m_areaClosed, 1);
    d.Click(ID_WIZFINISH);  // no area typed
    d.Choose(IDC_IMG_UNIT, 1);
    EXPECT_TRUE(d.IsEnabled(IDC_IMG_TATAMI_NOTE));
    d.Type(IDC_IMG_AREA, "10");
    marked = Take(wizard);
    d.Click(ID_WIZFINISH);
  });
  CModelDoc* doc = NewDoc();
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(script.Messages(), (std::vector<std::string>{kNoOutline, kNoOutline, kNoArea}));
  ASSERT_NE(doc->m_basPln.GetImage(), nullptr);
  const double area = GetOutlineArea(marked.area);
  EXPECT_NEAR(area, 200 * 100, 1000);
  // One tatami counts as 1.65e6 square millimetres. Area grows with the square of length, hence
  // the root: sqrt(10 * 1.65e6 / 20000) is about 28.7 mm per point.
  const double scale = std::sqrt(10 * 1.65e6 / area);
  const CVector2D& corner = marked.trim.corners[2];
  EXPECT_NEAR(doc->m_basPln.m_imageCorners.corners[2].x, corner.x * scale, 1e-6);
  EXPECT_NEAR(doc->m_basPln.m_imageCorners.corners[2].y, corner.y * scale, 1e-6);
  // Nothing asked to keep the settings.
  EXPECT_FALSE(ReadUnderlayDefaults());
}

TEST_F(ImgWizTest, CancelOrFinishWithoutAPictureLeaveThePlaneBare) {
  ModalScript script;
  script
      .Then(kWizard,
            [&](DialogDriver& d) {
              d.Click(IDC_IMG_LOAD);
              d.Type(IDC_IMG_PATH, plan);
              d.Click(ID_WIZNEXT);
              d.Click(IDCANCEL);
            })
      .Then(kWizard, [&](DialogDriver& d) { d.Click(ID_WIZFINISH); });
  CModelDoc* cancelled = NewDoc();
  // New returns a document even after Cancel; the null m_pDoc is what tells it from the one
  // finished below.
  EXPECT_EQ(cancelled->m_state.m_pDoc, nullptr);
  EXPECT_EQ(cancelled->m_basPln.GetImage(), nullptr);
  CModelDoc* plain = NewDoc();
  EXPECT_EQ(plain->m_state.m_pDoc, plain);
  EXPECT_EQ(plain->m_basPln.GetImage(), nullptr);
  EXPECT_EQ(plain->m_state.m_modified, 0);
  // A path was typed in the cancelled run, yet the caller's folder is left as it was.
  EXPECT_EQ(imageFolder, "C:\\old");
  EXPECT_TRUE(script.Problems().empty());
}

}  // namespace
