// The edit document's drawing off screen: the section fill of an attach
// surface and the highlight of a selected projection.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/scene/parts/Parts.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Material.h"
#include "edit/app/EditApp.h"
#include "edit/doc/EditMng.h"
#include "edit/tests/EditFixture.h"
#include "testing/BlockParts.h"
#include "testing/TopView.h"

namespace {

constexpr int kViewSize = 200;
constexpr double kPixel = 10.0;  // mm a pixel: the view shows 2 m square

// The top view with the parts editor started.
class EditDrawTest : public TopViewTest {
 protected:
  EditDrawTest() : TopViewTest(kViewSize) {}

  void SetUp() override {
    TopViewTest::SetUp();
    COrvEditApp::Init(edit_test::kFormatPart, edit_test::kFormatMaterial, edit_test::kFormatTexture,
                      edit_test::kFormatLamp, edit_test::kFormatProjection, "");
    View(kPixel);
    ApplyLights();
  }
  void TearDown() override { COrvEditApp::Exit(); }

  // Draws the marker lit in white, as the document draws it in a grey.
  void DrawMarker(CAtcPnl& marker) {
    CMaterial white;
    white.m_color = CColor::White;
    rc->SetMaterial(&white);
    marker.Draw(rc.get());
    rc->currentMaterial = nullptr;
    Capture();
  }
};

// A table 1 m square on a 200 mm square leg, cut into the floor along its
// shape: the floor surface is the table's footprint with the leg's section
// left open.
CEditMng* OpenTable(bool cutAlongShape) {
  block_part::Faces faces;
  faces.AddBox({-100, -100, 0}, {100, 100, 700});
  faces.AddBox({-500, -500, 700}, {500, 500, 740});
  std::unique_ptr<CParts> part = block_part::MakePart("table", faces);
  part->m_fixing = CParts::kFixHoleCut;
  // The panel is the whole surface, not the section's rectangle.
  part->m_sizeBoxMode = 2;
  if (cutAlongShape) part->m_placeFlags |= CParts::kPlacePolygonHole;
  return static_cast<CEditMng*>(COrvEditApp::New(std::move(part)));
}

TEST_F(EditDrawTest, ASurfaceCutAlongThePartsShapeIsFilledAroundItsSection) {
  CEditMng* doc = OpenTable(true);
  CAtcPnl& surface = doc->m_attachSurface;
  ASSERT_EQ(surface.GetSections().size(), 1u);
  ASSERT_NE(surface.GetSectionFill(), nullptr);

  DrawMarker(surface);
  EXPECT_FALSE(AtWorld(300, 300).IsBlack()) << "the panel around the leg is filled";
  EXPECT_FALSE(AtWorld(-400, 200).IsBlack());
  EXPECT_TRUE(AtWorld(0, 0).IsBlack()) << "the leg's section stays open";
  EXPECT_TRUE(AtWorld(-50, 60).IsBlack());
  EXPECT_FALSE(AtWorld(650, 0).IsBlack()) << "the frame around the panel";

  // Without the fill flag only the outlines are drawn.
  Clear();
  rc->EnableSolid(0);
  DrawMarker(surface);
  EXPECT_TRUE(AtWorld(300, 300).IsBlack());
  EXPECT_TRUE(AtWorld(650, 0).IsBlack());

  // A hole cut as a rectangle leaves the panel open: no fill.
  CEditMng* plain = OpenTable(false);
  EXPECT_EQ(plain->m_attachSurface.GetSectionFill(), nullptr);
}

// The axes at the attach point are a tenth of the drawn rectangle's edge,
// which is enlarged around the part: a narrow part's axes still show.
TEST_F(EditDrawTest, TheAttachAxesAreATenthOfTheDrawnRectangle) {
  block_part::Faces faces;
  faces.AddBox({-50, -500, 0}, {50, 500, 100});
  auto* doc = static_cast<CEditMng*>(COrvEditApp::New(block_part::MakePart("slat", faces)));
  CAtcPnl& surface = doc->m_attachSurface;
  ASSERT_TRUE(surface.m_center.IsEqual({0, 0, 0}, 1e-9));
  surface.DrawAxes(rc.get());
  Capture();
  // 0.1 x 1.5 x 1000 mm: 150 mm along x and y.
  EXPECT_TRUE(AtWorld(120, 0).Is(CColor::Red));
  EXPECT_TRUE(AtWorld(0, 120).Is(CColor::Green));
  EXPECT_TRUE(AtWorld(200, 0).IsBlack());
}

// A projection lying on the face it textures shows its highlight over the
// face when selected.
TEST_F(EditDrawTest, ASelectedProjectionShowsOverTheFaceItLiesOn) {
  auto part = std::make_unique<CParts>();
  CMaterial* grey = parts_test::AddMaterial(*part, "grey", CColor::Gray50);
  parts_test::AddShape(*part, pgn_test::Square(-800, -800, 1600, 0), grey);
  CTexture* texture = parts_test::AddTexture(*part, "grain");
  CProjection* projection = parts_test::AddProjection(*part, kPrjKindPlane, texture);
  projection->SetParams(600, 600);
  auto* doc = static_cast<CEditMng*>(COrvEditApp::New(std::move(part)));

  COrvEditApp::Draw(doc, rc.get());
  Capture();
  const TopViewPixel face = AtWorld(0, 0);
  EXPECT_FALSE(face.IsBlack());
  EXPECT_EQ(AtWorld(100, 100)[0], face[0]);

  Clear();
  doc->m_state.SetSelection(kTypePrj, 0, projection);
  COrvEditApp::Draw(doc, rc.get());
  Capture();
  const TopViewPixel selected = AtWorld(100, 100);
  EXPECT_NE(selected[2], face[2]) << "the highlight is blended over the face";
  const TopViewPixel outside = AtWorld(600, 600);
  EXPECT_EQ(outside[2], face[2]) << "beside the projection the face is as it was";
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
}

// The handle that the pick named for a hovered projection shows in the
// highlight colour: an edge, the centre marker or an axis line of its frame;
// the word leaves the render context with the drawing.
TEST_F(EditDrawTest, AHoveredProjectionShowsTheHandleUnderThePointer) {
  auto part = std::make_unique<CParts>();
  CTexture* texture = parts_test::AddTexture(*part, "grain");
  CProjection* projection = parts_test::AddProjection(*part, kPrjKindPlane, texture);
  projection->SetParams(1200, 1200);
  auto* doc = static_cast<CEditMng*>(COrvEditApp::New(std::move(part)));
  // The pixel at (x, y) with the projection hovered under the handle word sub.
  const auto hoveredPixel = [&](int sub, double x, double y) {
    Clear();
    doc->m_state.m_hoverKind = kTypePrj;
    doc->m_state.m_hoverSub = sub;
    doc->m_state.m_hoverList = {projection};
    COrvEditApp::Draw(doc, rc.get());
    Capture();
    EXPECT_EQ(rc->handleState, nullptr);
    const TopViewPixel pixel = AtWorld(x, y);
    return std::vector<int>{pixel[0], pixel[1], pixel[2]};
  };
  const struct {
    const char* name;
    int sub;
    double x, y;  // a point of what the word names
  } cases[] = {
      {"edge 2, from corner 2 to corner 3", 0x803, 0, 600},
      {"centre marker", 0x400, 0, 0},
      {"axis line 1", 0x121, 60, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(hoveredPixel(c.sub, c.x, c.y), hoveredPixel(0, c.x, c.y));
  }
  EXPECT_EQ(hoveredPixel(0x803, 0, -600), hoveredPixel(0, 0, -600)) << "the opposite edge stays as it was";
}

}  // namespace
