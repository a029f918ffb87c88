/*
 * Drives the picture pane through a headless window, as a user would with the mouse, and checks
 * the tool state, the cursor and the drawn pixels. The fixture loads a picture, then creates the
 * window, and its helpers turn picture points into window points with the live camera, so they
 * need a render context. Each tool test begins its tool, presses on a handle, drags it and
 * compares the resulting geometry. A last test calls the window handlers directly to check what
 * happens when no context can be made.
 */
#include "model/elements/underlay/underlay/ImageView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "model/elements/underlay/underlay/tests/MessageLog.h"
#include "model/elements/underlay/underlay/tests/PictureFiles.h"
#include "platform/gl/HeadlessGlWindow.h"
#include "testing/ExpectedImage.h"
#include "testing/TempFolder.h"

namespace {

using orv::HeadlessGlWindow;

// The tolerances follow from this size: the fitted view reaches 108 units above and below the
// centre, so 160 rows cover 216 units and one pixel is 1.35 units.
constexpr int kWidth = 240;
constexpr int kHeight = 160;
constexpr int kExpectedScale = 2;
// A 200 x 100 picture keeps its size in a 256 x 128 texture; the fitted view
// is 1.04 times its width high.
constexpr double kFittedExtent = 0.5 * 1.08 * 200.0;
// Picture units a window pixel; points given through the window are this exact.
constexpr double kImagePixel = 2.0 * kFittedExtent / kHeight;

// The pane over a 200 x 100 plan picture in a headless window.
class ImageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto path = (folder.Path() / "plan.bmp").string();
    // This size passes through loading unscaled: log2(200) is 7.64, which rounds to 8, and 256 is
    // not below 200. Picture units are therefore file pixels, and the picture spans -100 to 100 by
    // -50 to 50.
    picture_files::WriteBmp(path, 200, 100, picture_files::Plan(200, 100));
    ASSERT_EQ(view.LoadPicture(path), 1);
    // The picture is loaded before the window exists, so the first window already has something to
    // fit.
    window.Create();
    ASSERT_NE(view.m_pRC, nullptr) << (messages.texts.empty() ? "" : messages.texts[0]);
  }

  // The window point of a picture point.
  CPoint At(const CVector2D& p) const {
    const CVector3D s = view.m_pRC->camera.WorldToScreen(CVector3D(p.x, p.y, 0.0));
    // Rounding to whole pixels shifts a point by up to half a pixel, 0.675 units in the fitted
    // view, which is why results are compared with a tolerance.
    return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
  }
  void Down(const CVector2D& p) { window.LButtonDown(At(p).x, At(p).y); }
  // The held button is what tells a drag from a hover; Hover sends the same move without it.
  void Drag(const CVector2D& p) { window.MouseMove(At(p).x, At(p).y, orv::MK_LBUTTON); }
  void Up(const CVector2D& p) { window.LButtonUp(At(p).x, At(p).y); }
  void Hover(const CVector2D& p) { window.MouseMove(At(p).x, At(p).y); }

  // The drawn frame's pixel at window point (x, y).
  std::array<uint8_t, 3> Pixel(const std::vector<uint8_t>& frame, CPoint point) const {
    // The frame's rows run from the bottom up while window points count from the top. Point (2, 2)
    // lies in row 157, so its first byte is (157 * 240 + 2) * 3 = 113046.
    const size_t at = (static_cast<size_t>(kHeight - 1 - point.y) * kWidth + static_cast<size_t>(point.x)) * 3;
    return {frame[at], frame[at + 1], frame[at + 2]};
  }
  // A drawn frame against expected/<name> of the data folder.
  static testing::AssertionResult MatchesExpected(const std::vector<uint8_t>& frame, const char* name) {
    return MatchesExpectedImage(frame, kWidth, kHeight, orv::GlPixelLayout::rgb, orv::GlRowOrder::bottomUp,
                                ExpectedImages(ORV_TEST_DATA) / name, RenderTolerance(kExpectedScale));
  }
  std::vector<uint8_t> DrawFrame() {
    // The buffer is read only after a paint, so it shows the state the test has just set.
    window.Paint();
    return view.m_pRC->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  }

  TempFolder folder;
  MessageLog messages;
  CImageView view;
  // Declared last because it is given the view: members are destroyed in reverse order, so the
  // window goes while the view still exists.
  HeadlessGlWindow window{view, kWidth, kHeight};
};

void ExpectNear(const CVector2D& actual, const CVector2D& expected, double tolerance = kImagePixel) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(ImageViewTest, TheFirstWindowFitsThePictureAndDrawsItOnGrey) {
  EXPECT_EQ(view.m_pRC->hdc, window.Surface());
  EXPECT_EQ(view.m_pRC->camera.m_width, kWidth);
  EXPECT_DOUBLE_EQ(view.GetViewExtent(), kFittedExtent);
  EXPECT_EQ(view.m_firstShow, 0);
  EXPECT_DOUBLE_EQ(view.m_zoom, CImageView::kFitZoom);

  const std::vector<uint8_t> frame = DrawFrame();
  ASSERT_EQ(frame.size(), static_cast<size_t>(kWidth * kHeight * 3));
  // The samples lie in the middle of the left and right halves, far from any edge, so the loose
  // colour limits do not depend on filtering.
  const auto red = Pixel(frame, At({-50, 0}));
  EXPECT_GT(red[0], 180);
  EXPECT_LT(red[2], 60);
  const auto blue = Pixel(frame, At({50, 0}));
  EXPECT_GT(blue[2], 180);
  EXPECT_LT(blue[0], 60);
  // The picture covers only about 37 rows on either side of the centre row 80, so a point near the
  // window's corner shows the background.
  const auto background = Pixel(frame, {2, 2});
  for (uint8_t c : background) EXPECT_NEAR(c, 128, 2);
  EXPECT_TRUE(MatchesExpected(frame, "fitted_picture.png"));
}

TEST_F(ImageViewTest, TheViewSurvivesItsWindow) {
  view.PanTool(CImageView::kToolBegin, {});
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::pan);
  window.LButtonDown(100, 80);
  window.MouseMove(130, 60, orv::MK_LBUTTON);
  // A copy, because the camera belongs to the render context and disappears with it when the
  // window is destroyed.
  const CCamera moved = view.m_pRC->camera;
  // The picture follows the pointer, so the target moves the other way. The drag of 30 by 20
  // pixels spans about 40 by 27 units, well beyond the 10 asked for.
  EXPECT_LT(moved.m_target.x, -10.0);
  EXPECT_LT(moved.m_target.y, -10.0);

  window.Destroy();
  EXPECT_EQ(view.m_pRC, nullptr);
  EXPECT_EQ(view.GetWindow(), nullptr);
  window.Create();
  ASSERT_NE(view.m_pRC, nullptr);
  EXPECT_EQ(view.m_pRC->camera.m_target, moved.m_target);
  EXPECT_EQ(view.m_pRC->camera.m_eye, moved.m_eye);
  EXPECT_DOUBLE_EQ(view.m_pRC->camera.m_halfHeight, moved.m_halfHeight);
  // The texture was made again for the new context.
  EXPECT_NE(view.m_picture.GetGLName(), 0u);

  // A tool begun while there is no window gives its cursor to the next one.
  window.Destroy();
  // No context exists here, so the tool can only record its state; the next window must pick up
  // the cursor when it is created.
  view.AreaTool(CImageView::kToolBegin, {});
  window.Create();
  EXPECT_EQ(window.Cursor(), orv::CursorShape::drawArea);
}

TEST_F(ImageViewTest, ZoomStaysWithinItsLimits) {
  view.ZoomTool(CImageView::kToolBegin, {});
  EXPECT_EQ(view.m_tool, CImageView::kToolZoom);
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::zoom);
  window.LButtonDown(100, 0);
  window.MouseMove(100, 10, orv::MK_LBUTTON);  // down zooms out
  // Ten pixels down add a tenth to the zoom value and to the view's extent, so a larger value
  // shows more of the picture at a smaller size.
  EXPECT_DOUBLE_EQ(view.m_zoom, 110.0);
  EXPECT_DOUBLE_EQ(view.GetViewExtent(), kFittedExtent * 1.1);
  // The moves go on to y 2010, far below the 160 pixel window, so the zoom has to stop at its
  // limit; the next loop goes back up to y 0 for the other limit.
  for (int i = 0; i < 20; ++i) window.MouseMove(100, 10 + 100 * (i + 1), orv::MK_LBUTTON);
  EXPECT_DOUBLE_EQ(view.m_zoom, CImageView::kMaxZoom);
  for (int i = 0; i < 20; ++i) window.MouseMove(100, 2000 - 100 * (i + 1), orv::MK_LBUTTON);
  EXPECT_DOUBLE_EQ(view.m_zoom, CImageView::kMinZoom);
  EXPECT_DOUBLE_EQ(view.GetViewExtent(), kFittedExtent / 10.0);

  view.Fit(1);
  EXPECT_DOUBLE_EQ(view.m_zoom, CImageView::kFitZoom);
  EXPECT_DOUBLE_EQ(view.GetViewExtent(), kFittedExtent);
  // Beginning another tool ends this one.
  view.TrimTool(CImageView::kToolBegin, {});
  EXPECT_EQ(view.m_tool, CImageView::kToolTrim);
}

TEST_F(ImageViewTest, TrimRectangleIsDrawnDraggedAndHeldInsideThePicture) {
  view.m_display = CImageView::kShowTrim;
  view.TrimTool(CImageView::kToolBegin, {});
  Down({-50, -25});
  EXPECT_EQ(view.m_trimOn, 1);
  // A press with no rectangle starts one there and takes hold of corner 2, so the drag pulls the
  // corner opposite the anchor.
  EXPECT_EQ(view.m_grip, 2);
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::grab);
  Drag({300, 300});  // beyond the picture's corner
  Up({300, 300});
  ExpectNear(view.m_trim.corners[0], {-50, -25});
  // Sides held at the picture's edge are exact and compare with 100 and 50; the others carry pixel
  // rounding, so they compare with corner 0 itself.
  EXPECT_EQ(view.m_trim.corners[1], CVector2D(100, view.m_trim.corners[0].y));
  EXPECT_EQ(view.m_trim.corners[2], CVector2D(100, 50));
  EXPECT_EQ(view.m_trim.corners[3], CVector2D(view.m_trim.corners[0].x, 50));

  struct Case {
    CVector2D at;
    int grip;
    orv::CursorShape cursor;
  };
  // Grip 1 is corner 1, and 4 to 7 are the bottom, right, top and left edges, each starting at the
  // corner numbered four less. A point inside the rectangle grips nothing and gives -1.
  const Case cases[] = {
      {{100, -25}, 1, orv::CursorShape::grab},         {{20, -25}, 4, orv::CursorShape::sizeUpDown},
      {{100, 10}, 5, orv::CursorShape::sizeLeftRight}, {{20, 50}, 6, orv::CursorShape::sizeUpDown},
      {{-50, 10}, 7, orv::CursorShape::sizeLeftRight}, {{20, 10}, -1, orv::CursorShape::arrow},
  };
  for (const Case& c : cases) {
    Hover(c.at);
    EXPECT_EQ(view.m_grip, c.grip) << c.at.x << ", " << c.at.y;
    EXPECT_EQ(view.GetCursor(), c.cursor) << c.at.x << ", " << c.at.y;
  }

  Down({-50, 10});  // the left edge
  // An edge follows the pointer only across its own direction: the 20 units of upward movement
  // must leave y alone.
  Drag({-80, 30});
  EXPECT_NEAR(view.m_trim.corners[0].x, -80, kImagePixel);
  EXPECT_EQ(view.m_trim.corners[3].x, view.m_trim.corners[0].x);
  ExpectNear(view.m_trim.corners[0], {-80, -25});  // y kept
  Drag({-500, 30});
  // Beyond the picture the edge stops at its left side, half of 200 from the centre.
  EXPECT_EQ(view.m_trim.corners[0].x, -100);

  const std::vector<uint8_t> frame = DrawFrame();
  // The right side of the rectangle is still at x 100, and strong red and green with little blue
  // make its line yellow.
  const auto edge = Pixel(frame, At({100, 0}));
  EXPECT_GT(edge[0], 200);
  EXPECT_GT(edge[1], 200);
  EXPECT_LT(edge[2], 80);
  EXPECT_TRUE(MatchesExpected(frame, "trim_rectangle.png"));
}

TEST_F(ImageViewTest, AxesTurnByTheirHeadsAndMoveByTheirLines) {
  view.m_display = CImageView::kShowAxis;
  view.AxisTool(CImageView::kToolBegin, {});
  // The handles grow with the view: at the fitted extent of 108 this unit is 16.2, which puts the
  // arrow tips 101.25 units from the origin.
  const double s = 0.15 * kFittedExtent;
  // Inside the Y head, just behind its tip.
  Down({0, 6.25 * s - 0.3 * s});
  EXPECT_EQ(view.m_grip, 2);
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::turn);
  Drag({-80, 0});  // the Y arrow points left: x points up
  // x lies a quarter turn clockwise from y, so y pointing left means x pointing up. Only the
  // direction counts, not how far the pointer went.
  ExpectNear(view.m_axis.end, {0, 1}, 1e-9);
  EXPECT_EQ(view.m_axis.start, CVector2D(0, 0));
  Drag({0, 0});  // let go on the origin: no direction to take
  Up({0, 0});
  ExpectNear(view.m_axis.end, {0, 1}, 1e-9);

  // The X axis now runs up the picture; take its line and move it.
  Hover({0, 3 * s});
  EXPECT_EQ(view.m_grip, 0);
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::grab);
  Down({0, 3 * s});
  Drag({20, 3 * s - 10});
  // Dragging a line moves the whole axis by the pointer's travel, from (0, 3s) to (20, 3s - 10),
  // so the start shifts by (20, -10) and the length stays 1.
  ExpectNear(view.m_axis.start, {20, -10});
  EXPECT_NEAR(view.m_axis.GetLength(), 1.0, 1e-9);

  Down(view.m_axis.start + CVector2D(0, 6.25 * s - 0.3 * s));
  EXPECT_EQ(view.m_grip, 1);
  Drag(view.m_axis.start + CVector2D(50, 50));
  // Pixel rounding of at most 0.675 units each way, seen from about 71 units off, turns the
  // direction by about 0.01, so 0.03 leaves room.
  ExpectNear(view.m_axis.GetVector(), CVector2D(1, 1).GetNormalized(), 0.03);

  Hover({-90, 40});
  EXPECT_EQ(view.m_grip, -1);
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::arrow);
}

TEST_F(ImageViewTest, NorthTurnsByItsTipAndMovesByItsCircle) {
  view.m_display = CImageView::kShowNorth;
  view.NorthTool(CImageView::kToolBegin, {});
  const double s = 0.15 * kFittedExtent;
  // The tip of the north mark is one handle unit, 16.2, above its centre; grip 0 turns the mark
  // and grip 1 moves it.
  Down({0, s});
  EXPECT_EQ(view.m_grip, 0);
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::turn);
  Drag({60, 0});
  ExpectNear(view.m_north.end, {1, 0}, 1e-9);
  Drag({0, 0});  // on the centre the north keeps its direction
  ExpectNear(view.m_north.end, {1, 0}, 1e-9);
  Up({0, 0});

  // About 5.8 units from the centre, inside the circle and away from the tip. The press is off
  // centre on purpose: the mark must move by the pointer's travel instead of jumping to the
  // pointer.
  Down({-0.3 * s, 0.2 * s});
  EXPECT_EQ(view.m_grip, 1);
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::grab);
  Drag({-0.3 * s + 30, 0.2 * s + 20});
  ExpectNear(view.m_north.start, {30, 20});
  ExpectNear(view.m_north.GetVector(), {1, 0}, 1e-9);
}

TEST_F(ImageViewTest, MeasureLineIsDrawnAndItsEndsDragged) {
  view.m_display = CImageView::kShowMeasure;
  view.MeasureTool(CImageView::kToolBegin, {});
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::arrow);
  Down({-60, 0});
  EXPECT_EQ(view.m_measureOn, 1);
  // The first press places both the line and a hold on its end, so the same drag draws it. Grip 1
  // is the start and grip 0 the line between.
  EXPECT_EQ(view.m_grip, 2);
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::drawLine);
  Drag({60, 0});
  Up({60, 0});
  ExpectNear(view.m_measure.start, {-60, 0});
  ExpectNear(view.m_measure.end, {60, 0});

  const double s = 0.15 * kFittedExtent;
  Down({-60 + 0.5 * s, 0});  // inside the start head
  EXPECT_EQ(view.m_grip, 1);
  Drag({-70, -30});
  ExpectNear(view.m_measure.start, {-70, -30});
  // The middle is taken from the line as it now stands, since the start has just moved.
  Down(view.m_measure.GetPoint(0.5));
  EXPECT_EQ(view.m_grip, 0);
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::grab);
}

TEST_F(ImageViewTest, AreaOutlineClosesOnItsFirstPointOnlyWithThreePoints) {
  view.m_display = CImageView::kShowArea;
  view.AreaTool(CImageView::kToolBegin, {});
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::drawArea);
  // The fractions are there so that the check for whole units below has something to round.
  Down({-50.3, -20.4});
  Down({50, -20});
  Down({-50, -20});  // on the first point with two: one more point
  // Two points enclose nothing, so a press on the first one must not close the outline; it is
  // added as a third point in the same place.
  ASSERT_EQ(view.m_area.GetSize(), 3);
  EXPECT_EQ(view.m_areaClosed, 0);
  for (const CVector2D& p : view.m_area.points) {
    EXPECT_EQ(p.x, std::round(p.x));  // whole picture units
    EXPECT_EQ(p.y, std::round(p.y));
  }
  Hover({0, 30});  // the rubber band adds nothing
  EXPECT_EQ(view.m_area.GetSize(), 3);

  view.ClearArea();
  for (const CVector2D& p : {CVector2D(-50, -20), CVector2D(50, -20), CVector2D(50, 30)}) Down(p);
  // One unit off in x and y, still close enough to count as the first point. Closing adds no
  // point, so the size stays 3.
  Down({-49, -21});
  EXPECT_EQ(view.m_areaClosed, 1);
  EXPECT_EQ(view.m_area.GetSize(), 3);
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::arrow);

  Down({50, 30});
  EXPECT_EQ(view.m_grip, 2);
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::grab);
  Drag({10, 40});
  ExpectNear(view.m_area.points[2], {10, 40});
  // A dragged point is rounded to whole units just like a newly placed one.
  EXPECT_EQ(view.m_area.points[2].x, std::round(view.m_area.points[2].x));

  view.EndTool();
  EXPECT_EQ(view.m_tool, CImageView::kToolNone);
  view.AreaTool(CImageView::kToolBegin, {});
  // Ending the tool keeps the closed outline, so beginning it again offers editing, not drawing,
  // until the outline is cleared.
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::arrow);
  view.ClearArea();  // the tool draws again
  EXPECT_EQ(view.GetCursor(), orv::CursorShape::drawArea);
}

// A window whose surface the test chooses.
class SurfaceWindow final : public orv::GlWindow {
 public:
  // The surface may be null, which lets a test reach the branch of CreateGL that has nothing to
  // draw on.
  explicit SurfaceWindow(orv::GlFormatSource* surface) : m_surface(surface) {}
  orv::GlFormatSource* Surface() override { return m_surface; }
  int Width() const override { return kWidth; }
  int Height() const override { return kHeight; }
  void SetCursor(orv::CursorShape) override {}
  void Invalidate() override {}

 private:
  orv::GlFormatSource* m_surface;
};

TEST(OpenGLWndTest, AWindowWithoutSurfaceOrWindowFormatGetsNoContext) {
  MessageLog messages;
  orv::OffscreenFormatSource bitmapOnly(kWidth, kHeight);
  struct Case {
    orv::GlFormatSource* surface;
    const char* message;
  };
  // The two cases fail at different steps: a null surface before the context is stored, the
  // offscreen source when a window pixel format is asked of it. Each step has its own message.
  for (const Case& c : {Case{nullptr, "ｳｨﾝﾄﾞｳが正常に開けませんでした。"},
                        Case{&bitmapOnly, "OpenGLのｳｨﾝﾄﾞｳが正常に開けませんでした。"}}) {
    // Cleared for each case so that the comparison below proves exactly one message was shown.
    messages.texts.clear();
    CImageView view;
    SurfaceWindow window(c.surface);
    view.OnCreate(window);
    EXPECT_EQ(view.m_pRC, nullptr);
    EXPECT_EQ(messages.texts, std::vector<std::string>{c.message});
    // Without a context the tools and drawing do nothing.
    view.OnSize(kWidth, kHeight);
    view.Draw();
    view.TrimTool(CImageView::kToolBegin, {});
    view.OnLButtonDown(orv::MK_LBUTTON, 10, 10);
    EXPECT_EQ(view.m_trimOn, 0);
    // Destroying must also work when no context was ever made; DestroyGL then returns early.
    view.OnDestroy();
  }
}

}  // namespace
