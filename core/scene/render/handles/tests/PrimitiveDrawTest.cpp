#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Triangle.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/handles/Handles.h"
#include "core/scene/render/handles/MsrElm.h"
#include "core/scene/render/pick/PickContext.h"
#include "testing/TopView.h"

namespace {

// At 400 pixels the handle unit is 5 pixels and the handle length 10.
constexpr int kPrimitiveViewSize = 400;
const std::filesystem::path kPrimitiveImages = ExpectedImages(ORV_TEST_DATA);
constexpr int kPrimitiveCentre = kPrimitiveViewSize / 2;

// The parallel top view, white on black.
class PrimitiveDrawTest : public TopViewTest {
 protected:
  PrimitiveDrawTest() : TopViewTest(kPrimitiveViewSize) {}

  void SetUp() override {
    TopViewTest::SetUp();
    View(1.0);
  }

  // `pixel` world units a pixel; clears the picture and draws in white.
  void View(double pixel) {
    TopViewTest::View(pixel);
    glColor3f(1.0f, 1.0f, 1.0f);
  }
};

TEST_F(PrimitiveDrawTest, MarkerKeepsItsSizeOnScreenWhenZoomed) {
  for (double pixel : {1.0, 4.0}) {
    SCOPED_TRACE(pixel);
    View(pixel);
    rc->SetDrawMode(kDrawFilled | kDrawNoCulling);
    CMatrix3D moved;
    moved.Translate(60 * pixel, 0, 0);
    CVector2D(0, 0).DrawMark(rc.get());
    CVector2D(0, 0).DrawMark(rc.get(), &moved);
    Capture();
    for (int x : {kPrimitiveCentre, kPrimitiveCentre + 60}) {
      EXPECT_TRUE(At(x, kPrimitiveCentre).IsWhite());
      EXPECT_TRUE(At(x + 3, kPrimitiveCentre).IsWhite());
      EXPECT_TRUE(At(x - 4, kPrimitiveCentre).IsWhite());
      EXPECT_TRUE(At(x, kPrimitiveCentre + 3).IsWhite());
      EXPECT_TRUE(At(x + 7, kPrimitiveCentre).IsBlack());
      EXPECT_TRUE(At(x, kPrimitiveCentre - 7).IsBlack());
    }
    EXPECT_TRUE(At(kPrimitiveCentre + 30, kPrimitiveCentre).IsBlack());
  }
}

TEST_F(PrimitiveDrawTest, VertexMarkersLieAtTheLoopPoints) {
  // A loop in the sloping plane z = x / 2, its first point off the origin.
  CLoop3D loop;
  loop.points = {{20, 20, 10}, {60, 20, 30}, {60, 60, 30}, {20, 60, 10}};
  loop.CalcNormal();
  CMatrix3D moved;
  moved.Translate(-100, 0, 0);

  loop.DrawVertices(rc.get());
  loop.DrawVertices(rc.get(), &loop.points[2], &moved);
  Capture();
  EXPECT_TRUE(MatchesExpected(kPrimitiveImages / "vertex_markers.png", 4));
  EXPECT_EQ(rc->drawMode, kDrawFilled | kDrawNoCulling);
  // World (x, y) is window (200 + x, 200 - y).
  EXPECT_TRUE(At(220, 180).IsWhite());
  EXPECT_TRUE(At(260, 180).IsWhite());
  EXPECT_TRUE(At(260, 140).IsWhite());
  EXPECT_TRUE(At(220, 140).IsWhite());
  EXPECT_TRUE(At(223, 180).IsWhite());
  EXPECT_TRUE(At(240, 160).IsBlack());
  EXPECT_TRUE(At(240, 180).IsBlack());
  EXPECT_TRUE(At(228, 180).IsBlack());
  // Only point 2, moved.
  EXPECT_TRUE(At(160, 140).IsWhite());
  EXPECT_TRUE(At(120, 180).IsBlack());
  EXPECT_TRUE(At(160, 180).IsBlack());
}

TEST_F(PrimitiveDrawTest, ArrowHeadIsDrawnAtTheHandleLengthWhenScaled) {
  // Stored 1000 long, tip at the origin pointing +x; the plane head is drawn
  // 100 units further up.
  CTriangle2D flat;
  flat.corners = {CVector2D(0, 100), CVector2D(-1000, 400), CVector2D(-1000, -200)};
  CTriangle3D spatial;
  spatial.corners = {CVector3D(0, 0, 0), CVector3D(-1000, 300, 0), CVector3D(-1000, -300, 0)};
  spatial.CalcNormal();
  rc->SetDrawMode(kDrawFilled | kDrawNoCulling);
  for (bool scaled : {true, false}) {
    SCOPED_TRACE(scaled);
    View(1.0);
    flat.Draw(rc.get(), scaled);
    spatial.Draw(rc.get(), scaled);
    Capture();
    for (int y : {kPrimitiveCentre, kPrimitiveCentre - 100}) {
      EXPECT_TRUE(At(kPrimitiveCentre - 5, y).IsWhite());
      EXPECT_TRUE(At(kPrimitiveCentre + 2, y).IsBlack());
      EXPECT_EQ(At(kPrimitiveCentre - 20, y).IsWhite(), !scaled);
      EXPECT_EQ(At(kPrimitiveCentre - 20, y + 5).IsWhite(), !scaled);
    }
  }
}

TEST_F(PrimitiveDrawTest, AxesInTheirColoursAndTheNamedHandleHighlighted) {
  const CMatrix3D placement;
  // X runs right of the centre for 40 pixels with its handle from 40 to 50,
  // Y upwards; Z faces the viewer.
  const int xLine[] = {kPrimitiveCentre + 20, kPrimitiveCentre};
  const int yLine[] = {kPrimitiveCentre, kPrimitiveCentre - 20};
  const int xHandle[] = {kPrimitiveCentre + 45, kPrimitiveCentre};

  rc->SetHighlight(kHighlightSelected);
  placement.DrawAxes(rc.get());
  Capture();
  EXPECT_TRUE(MatchesExpected(kPrimitiveImages / "axes.png", 4));
  EXPECT_EQ(rc->drawMode, kDrawFilled | kDrawNoCulling);
  EXPECT_TRUE(At(xLine[0], xLine[1]).Is(CColor::Red));
  EXPECT_TRUE(At(xHandle[0], xHandle[1]).Is(CColor::Red));
  EXPECT_TRUE(At(yLine[0], yLine[1]).Is(CColor::Green));
  EXPECT_TRUE(At(kPrimitiveCentre + 55, kPrimitiveCentre).IsBlack());
  EXPECT_TRUE(At(kPrimitiveCentre - 20, kPrimitiveCentre).IsBlack());

  struct Case {
    int word;
    bool xLineLit, yLineLit, xHandleLit;
  };
  const Case cases[] = {
      {kHandleStateLine | kAxisY, false, true, false},
      {kHandleStateHandle | kAxisX, false, false, true},
      {kHandleStateLine | kHandleStateHandle | kAxisX, true, false, true},
      {kAxisX, false, false, false},
  };
  rc->SetHighlight(0);
  rc->highlightColor = CColor::Cyan;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    View(1.0);
    int word = c.word;
    rc->handleState = &word;
    placement.DrawAxes(rc.get());
    rc->handleState = nullptr;
    Capture();
    EXPECT_EQ(At(xLine[0], xLine[1]).Is(CColor::Cyan), c.xLineLit);
    EXPECT_EQ(At(yLine[0], yLine[1]).Is(CColor::Cyan), c.yLineLit);
    EXPECT_EQ(At(xHandle[0], xHandle[1]).Is(CColor::Cyan), c.xHandleLit);
    EXPECT_TRUE(At(xLine[0], xLine[1] + 10).IsBlack());
  }

  // Without a tool's word nothing is highlighted.
  View(1.0);
  placement.DrawAxes(rc.get());
  Capture();
  EXPECT_TRUE(At(xLine[0], xLine[1]).IsBlack());
  EXPECT_TRUE(At(yLine[0], yLine[1]).IsBlack());
}

// A measurement across the middle of the view, one world unit a pixel.
TEST_F(PrimitiveDrawTest, MeasurementIsDrawnAlongItsLine) {
  CMsrElm measure;
  measure.Set(CLine2D(CVector2D(-150, 0), CVector2D(150, 0)), CVector2D(-150, 0), CVector2D(150, 0), 0.0);
  ASSERT_TRUE(measure.IsAlive());
  measure.Draw(rc.get());
  Capture();
  EXPECT_TRUE(MatchesExpected(kPrimitiveImages / "measurement.png", 4));
  EXPECT_TRUE(At(kPrimitiveCentre, kPrimitiveCentre).IsWhite());
  EXPECT_TRUE(At(kPrimitiveCentre, kPrimitiveCentre - 50).IsBlack());
}

// A dimmed measurement takes the highlight colour, unless a placed part's
// highlight is being drawn: then it keeps the colour that one chose.
TEST_F(PrimitiveDrawTest, DimmedMeasurementKeepsThePlacementsColour) {
  struct Case {
    int8_t currentType;
    bool keepsColour;
  };
  for (const Case c : {Case{kTypeUnk, false}, Case{kTypeWal, false}, Case{kTypePnlAtc, true}}) {
    SCOPED_TRACE(c.currentType);
    View(1.0);
    CElement current;
    current.m_type = c.currentType;
    rc->currentElement = c.currentType == kTypeUnk ? nullptr : &current;
    rc->SetHighlight(kHighlightDimmed);
    CMsrElm measure;
    measure.Set(CLine2D(CVector2D(-150, 0), CVector2D(150, 0)), CVector2D(-150, 0), CVector2D(150, 0), 0.0);
    measure.Draw(rc.get());
    Capture();
    rc->SetHighlight(0);
    rc->currentElement = nullptr;
    // The highlight colour of a dimmed element is olive: no blue in it.
    const TopViewPixel line = At(kPrimitiveCentre, kPrimitiveCentre);
    EXPECT_GT(line.r, TopViewPixel::kGreyLow);
    EXPECT_EQ(line.b > TopViewPixel::kBright, c.keepsColour);
  }
}

}  // namespace
