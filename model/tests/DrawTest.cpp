#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ViewFacing.h"
#include "model/elements/reference/planes/Axs.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "model/elements/reference/planes/BasPln.h"
#include "model/elements/reference/planes/SurfacePln.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tests/ModelFixture.h"
#include "model/tests/TestPanel.h"
#include "model/tools/common/ToolSupport.h"
#include "testing/EngineStart.h"
#include "testing/TopView.h"

namespace {

constexpr int kModelViewSize = 500;
const std::filesystem::path kModelImages = ExpectedImages(ORV_TEST_DATA);

// A document drawn off screen from above.
class DrawTest : public TopViewTest {
 protected:
  DrawTest() : TopViewTest(kModelViewSize) {}

  void SetUp() override {
    TopViewTest::SetUp();
    engine_start::StartModel(&settings);
    doc = engine_start::NewModelDoc(1, ORV_LIBRARY_DIR);
    doc->m_state.m_dispGridSpacing = 1000;
  }
  void TearDown() override { COrvModelApp::Exit(); }

  // A line of one pixel through a point falls on either side of its pixel
  // border: one of the pixels around the point must match.
  template <typename Test>
  bool Around(double x, double y, Test test) const {
    for (int i = -1; i <= 1; ++i) {
      for (int j = -1; j <= 1; ++j) {
        if (test(AtWorld(x + i * m_pixelSize, y + j * m_pixelSize))) return true;
      }
    }
    return false;
  }
  void Look(double pixel) {
    m_pixelSize = pixel;
    View(pixel);
  }

  double m_pixelSize = 1.0;

  COrvState settings;
  CModelDoc* doc = nullptr;
};

// An n x n grid of square rooms of `cell` with walls 2400 high, rebuilt.
void AddRoomGrid(CModelDoc& doc, int n, double cell) {
  std::vector<CElement*> walls;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j < n; ++j) {
      walls.push_back(new CWall(CLine2D({cell * j, cell * i}, {cell * (j + 1), cell * i})));
      walls.push_back(new CWall(CLine2D({cell * i, cell * j}, {cell * i, cell * (j + 1)})));
    }
  }
  std::vector<CTreeElm*> removed;
  std::vector<CTreeElm*> added;
  doc.RebuildStructure(walls, removed, added);
  doc.FinishRebuild(1);
}

bool IsDarkGrey(const TopViewPixel& p) { return p.r > 80 && p.r < 125 && p.r == p.g && p.g == p.b; }
bool IsLightGrey(const TopViewPixel& p) { return p.r > 190 && p.r < 215 && p.r == p.g && p.g == p.b; }

}  // namespace

TEST_F(DrawTest, TheMainPlaneShowsItsAxesGridAndReferenceLines) {
  // The reference lines through the origin would cover the axes.
  for (const auto& line : doc->m_basPln.m_lines) {
    if (line->m_value == 0.0) line->SetAlive(false);
  }
  Look(50.0);
  COrvModelApp::Draw(doc, rc.get());
  Capture();
  EXPECT_TRUE(MatchesExpected(kModelImages / "main_plane.png", 5));
  EXPECT_TRUE(IsLightGrey(AtWorld(520, 3520)));  // the plane between the lines
  // Grid lines every 1000 from -10000; reference lines every 2000 in white.
  for (double x : {-9000.0, -3000.0, 3000.0, 9000.0}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(Around(x, 3520, IsDarkGrey));
  }
  EXPECT_TRUE(Around(2000, 3520, [](const TopViewPixel& p) { return p.IsWhite(); }));
  EXPECT_TRUE(Around(-6020, -4000, [](const TopViewPixel& p) { return p.IsWhite(); }));
  EXPECT_TRUE(Around(4520, 0, [](const TopViewPixel& p) { return p.Is(CColor::Red); }));
  EXPECT_TRUE(Around(0, 4520, [](const TopViewPixel& p) { return p.Is(CColor::Green); }));
  EXPECT_TRUE(AtWorld(11000, 20).IsBlack());  // beyond the extents
}

TEST_F(DrawTest, AWallPlaneGridStartsOnTheFloor) {
  TestPanel panel(-2000, 2000, 0, 2400);
  CWalPln plane(&panel);
  plane.m_pDoc = doc;
  // Drawn flat: the plane's own coordinates on the screen.
  plane.SetMatrix(CMatrix3D());
  plane.SetExtents(-2000, 2000, 0, 2400);
  Look(10.0);
  rc->SetDrawMode(kDrawFilled | kDrawNoCulling);
  glColor3f(0.4f, 0.4f, 0.4f);
  plane.CPln::Draw(rc.get(), 1);
  Capture();
  EXPECT_TRUE(MatchesExpected(kModelImages / "wall_plane_grid.png", 5));
  for (double x : {-2000.0, -1000.0, 0.0, 1000.0, 2000.0}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(Around(x, 1505, IsDarkGrey));
  }
  EXPECT_TRUE(AtWorld(5, 2205).IsBlack());  // vertical lines stop at 2000
  for (double y : {0.0, 1000.0, 2000.0}) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(Around(1505, y, IsDarkGrey));
  }
  EXPECT_TRUE(AtWorld(1505, 505).IsBlack());
}

TEST_F(DrawTest, AShownUnderlayPictureLiesOnThePlane) {
  // A red picture of 2 x 2 pixels over (-3000, -2000) .. (3000, 2000).
  const uint8_t rows[] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0};
  auto texture = std::make_unique<CTexture>();
  texture->SetPictureWithColor(std::make_unique<CBMP>(2, 2, rows));
  texture->m_pixelWidth = 2;
  texture->m_pixelHeight = 2;
  const CQuad2D corners({-3000, -2000}, {3000, -2000}, {3000, 2000}, {-3000, 2000});
  const CQuad2D texCoords({0, 0}, {1, 0}, {1, 1}, {0, 1});
  doc->m_basPln.SetImage(std::move(texture), corners, texCoords, nullptr);
  EXPECT_EQ(doc->m_state.m_hasImage, 1);
  EXPECT_EQ(doc->GetDefaultMaterial(CModelDoc::kMtlFloor)->m_transparency, 0.5f);
  Look(50.0);
  COrvModelApp::Draw(doc, rc.get());
  Capture();
  EXPECT_TRUE(MatchesExpected(kModelImages / "underlay.png", 5));
  EXPECT_TRUE(IsLightGrey(AtWorld(1520, 1520)));  // not shown yet
  const double north = 90.0;
  doc->m_basPln.SetImage(std::make_unique<CTexture>(*doc->m_basPln.GetImage()), corners, texCoords, &north);
  EXPECT_EQ(doc->m_state.m_showImage, 1);
  EXPECT_EQ(doc->m_state.m_northAngle, 90.0);
  // Another view draws it first, in a context of its own.
  {
    auto other = CRC::CreateOffscreen(kModelViewSize, kModelViewSize);
    ASSERT_EQ(other->InitGL(kViewTop), 1);
    other->EnableSolid(1);
    COrvModelApp::Draw(doc, other.get());
  }
  ASSERT_EQ(rc->MakeCurrent(1), 1);
  Clear();
  COrvModelApp::Draw(doc, rc.get());
  Capture();
  EXPECT_TRUE(AtWorld(1520, 1520).Is(CColor::Red));
  EXPECT_TRUE(IsLightGrey(AtWorld(3520, 1520)));
  EXPECT_EQ(doc->m_basPln.GetImage()->GetGLName(), 0u) << "the upload stays with the context";
}

TEST_F(DrawTest, TheShortcutsOfDrawingLeaveThePictureAsItWas) {
  constexpr double kCell = 3000.0;
  constexpr int kRooms = 3;
  AddRoomGrid(*doc, kRooms, kCell);
  // A table stands on the middle room's floor: its lines come between the
  // outlines of the floors, which draw at their own width.
  std::unique_ptr<CParts> table =
      LoadPartsFile(std::string(ORV_LIBRARY_DIR) + "/Parts/テーブル/ダイニングテーブル.kve");
  ASSERT_NE(table, nullptr);
  const CVector3D middle(1.5 * kCell, 1.5 * kCell, 0.0);
  CContainer* middleFloor = nullptr;
  for (CRoom* room : doc->m_rooms) {
    const CBox3D around = room->GetBox();
    if (room->IsAlive() && !room->IsOuter() && !room->m_floor.m_surfaces.empty() && around.min.x < middle.x &&
        around.max.x > middle.x && around.min.y < middle.y && around.max.y > middle.y) {
      middleFloor = room->m_floor.m_surfaces.front();
    }
  }
  ASSERT_NE(middleFloor, nullptr);
  CModelState& state = doc->m_state;
  COrvModelApp::Attach(doc, table.get(), nullptr, kToolBegin);
  state.m_preType = middleFloor->m_type;
  state.m_preselection = {middleFloor};
  state.m_cursor = COptVector3D(middle, COptVector3D::kSet);
  state.m_pSnapPlane = nullptr;
  ASSERT_EQ(COrvModelApp::Attach(doc, table.get(), nullptr, kToolDrag), 1);
  ASSERT_EQ(COrvModelApp::Attach(doc, table.get(), nullptr, kToolCommit), 1);
  state.m_preType = 0;
  state.m_preselection.clear();
  ASSERT_FALSE(middleFloor->GetAttaches().empty());
  CBox3D box;
  box.Extend({0.0, 0.0, 0.0});
  box.Extend({kRooms * kCell, kRooms * kCell, 2400.0});
  // From inside the middle room, looking at its far corner over the walls.
  CCamera inside;
  inside.SetView(kViewPerspective);
  inside.m_eye = {1.2 * kCell, 1.1 * kCell, 1500.0};
  inside.m_target = {2.0 * kCell, 2.0 * kCell, 1200.0};
  inside.m_eyeDistance = (inside.m_target - inside.m_eye).Length();
  struct Case {
    const char* name;
    int view;  // a preset fitted to the grid, or -1 for the camera inside
    bool seeThroughFloors;
    bool outlines = false;  // the faces drawn as outlines, not filled
  };
  const Case cases[] = {{"top", kViewTop, false},
                        {"front", kViewFront, false},
                        {"right", kViewRight, false},
                        {"parallel", kViewDefault, false},
                        {"perspective", kViewPerspective, false},
                        {"inside", -1, false},
                        {"see-through floors", kViewPerspective, true},
                        {"top outlines", kViewTop, false, true},
                        {"front outlines", kViewFront, false, true}};
  CMaterial& floor = *doc->GetDefaultMaterial(CModelDoc::kMtlFloor);
  rc->EnableTransparency(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    floor.m_transparencyOn = c.seeThroughFloors ? 1 : 0;
    floor.m_transparency = c.seeThroughFloors ? 0.5f : 0.0f;
    rc->EnableSolid(c.outlines ? 0 : 1);
    CCamera& camera = rc->camera;
    if (c.view >= 0) {
      camera.SetView(c.view);
      camera.Fit(box);
    } else {
      camera.Copy(inside);
      camera.m_near = 10.0;
    }
    rc->SetProjection();
    rc->LookAt();
    std::vector<uint8_t> pictures[2];
    for (bool shortcuts : {true, false}) {
      doc->m_shortcuts = shortcuts;
      Clear();
      ApplyLights();
      COrvModelApp::Draw(doc, rc.get());
      Capture();
      pictures[shortcuts ? 0 : 1] = pixels;
    }
    int lit = 0;
    for (uint8_t v : pictures[0]) lit += v > TopViewPixel::kDark ? 1 : 0;
    EXPECT_GT(lit, 0) << "the rooms are in the picture";
    EXPECT_TRUE(pictures[0] == pictures[1]);
  }
}

// The measuring line and its dimension lie on the floor's height: drawn
// after the model, a room's floor does not cover them in a solid view.
TEST_F(DrawTest, TheMeasuringLineShowsOverARoomsFloor) {
  constexpr double kCell = 4000.0;
  AddRoomGrid(*doc, 1, kCell);
  // Between the reference lines, which the floor covers.
  constexpr double kAcross = 2500.0;
  CAxsMsr* measuring = doc->m_basPln.SetMeasureAxis(CLine2D({0.0, kAcross}, {kCell, kAcross}));
  ASSERT_NE(measuring, nullptr);
  Look(20.0);
  for (bool solid : {true, false}) {
    SCOPED_TRACE(solid ? "solid" : "outlines");
    rc->EnableSolid(solid ? 1 : 0);
    Clear();
    ApplyLights();
    COrvModelApp::Draw(doc, rc.get());
    Capture();
    EXPECT_TRUE(Around(1000, kAcross, [](const TopViewPixel& p) { return p.IsWhite(); }));
    EXPECT_TRUE(Around(3000, kAcross, [](const TopViewPixel& p) { return p.IsWhite(); }));
    if (solid) EXPECT_FALSE(IsLightGrey(AtWorld(1000, 1500))) << "the floor covers the plane";
  }
}

TEST_F(DrawTest, AFlatPanelIsHiddenWhenItShowsTheViewerItsBackOrEdge) {
  const auto facing = [this] {
    CViewFacing f;
    f.Begin(*rc);
    return f;
  };
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
  // The parallel top view looks down -z.
  const CViewFacing top = facing();
  ASSERT_TRUE(top.IsActive());
  struct Case {
    CVector3D normal;
    bool hidden;
  };
  for (const Case& c :
       {Case{{0, 0, 1}, false}, Case{{0, 0, -1}, true}, Case{{1, 0, 0}, true}, Case{{0.1, 0, 0.995}, false}}) {
    EXPECT_EQ(top.IsHidden(c.normal, {500, 500, 0}), c.hidden) << c.normal.x << " " << c.normal.z;
  }
  // A perspective eye at (0, -10000, 5000): a face turned to x is seen from
  // the eye's side of its plane only.
  rc->camera.SetView(kViewPerspective);
  rc->camera.m_eye = {0.0, -10000.0, 5000.0};
  rc->camera.m_target = {0.0, 0.0, 0.0};
  rc->camera.m_up = {0.0, 0.0, 1.0};
  rc->camera.m_eyeDistance = rc->camera.m_eye.Length();
  rc->SetProjection();
  rc->LookAt();
  const CViewFacing eye = facing();
  ASSERT_TRUE(eye.IsActive());
  EXPECT_FALSE(eye.IsHidden({1, 0, 0}, {-3000, 0, 0}));
  EXPECT_TRUE(eye.IsHidden({1, 0, 0}, {3000, 0, 0}));
  EXPECT_FALSE(eye.IsHidden({0, 0, 1}, {0, 0, 0}));
  EXPECT_TRUE(eye.IsHidden({0, 0, 1}, {0, 0, 6000}));
  // Nothing is left out with culling off, turned to front faces, or under a mirror.
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawNoCulling);
  EXPECT_FALSE(facing().IsActive());
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawCullFront);
  EXPECT_FALSE(facing().IsActive());
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled);
  glMatrixMode(GL_PROJECTION);
  glScaled(-1.0, 1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  EXPECT_FALSE(facing().IsActive());
  EXPECT_FALSE(CViewFacing().IsHidden({0, 0, -1}, {0, 0, 0})) << "outside a frame";
}

// The selected ground section, made a stepped one, with a corner of its
// handle picked: the handle's frame and the section's edges take the
// highlight, where without a picked corner the frame is white and the edges
// grey.
TEST_F(DrawTest, APickedHandleCornerShowsTheSectionsHandleAndEdgesInTheHighlight) {
  Look(50.0);
  ASSERT_EQ(COrvModelApp::SlopeSelect(doc, 2), 1);
  ASSERT_EQ(COrvModelApp::SlopeChange(1), 1);
  CModelState& state = doc->m_state;
  ASSERT_EQ(state.m_selType, kTypeZigSlp);
  auto* section = static_cast<CSlp*>(state.m_selection.front());
  const auto count = [this](auto test) {
    int n = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) n += test(At(x, y)) ? 1 : 0;
    }
    return n;
  };
  const auto yellow = [](const TopViewPixel& p) { return p.Is(CColor::Yellow); };
  const auto grey = [](const TopViewPixel& p) { return p.IsGrey(); };
  state.DrawSelection(rc.get());
  Capture();
  const int yellowBefore = count(yellow);
  const int greyBefore = count(grey);
  ASSERT_GT(greyBefore, 0) << "the edges";

  // A corner of the handle, a tenth of the view's half extent off the centre.
  const double s = 0.1 * rc->camera.m_targetExtent;
  const CVector2D at = pick_test::Window(
      rc->camera, section->m_placement.Transform(CVector3D(section->m_center.x + s, section->m_center.y + s, 0.0)));
  CPC pc;
  pc.camera = &rc->camera;
  pc.faceFlags = CPC::kFrontFaces | CPC::kBackFaces;
  pc.SetPoint(static_cast<int>(at.x), static_cast<int>(at.y));
  state.m_pickFilter = 0x2000;
  ASSERT_EQ(doc->Select(&pc), 1);
  ASSERT_EQ(state.m_selSubKind, kSubKindHandle);
  ASSERT_EQ(state.m_selection.front(), section);
  Clear();
  state.DrawSelection(rc.get());
  Capture();
  EXPECT_GT(count(yellow), yellowBefore);
  EXPECT_LT(count(grey), greyBefore / 10) << "the edges drawn again in the highlight";
  EXPECT_EQ(rc->selectedPart, nullptr) << "cleared after the selection";
}

// A room's ceiling chosen as the ceiling-and-floor selection chooses it and
// turned raised: the pointer over the room pre-selects the section's face in
// the plate, and a click selects it so. Either way the ceiling shows its work
// plane and its outline in the highlight, the plane drawn once: its own
// highlight draws its surface, whose highlight would draw the plane again.
TEST_F(DrawTest, ACeilingPickedOnItsSectionIsDrawnWithItsWorkPlane) {
  constexpr double kHalf = 2000.0;
  constexpr double kWallHalf = 75.0;
  std::vector<CElement*> walls;
  const CVector2D corners[] = {{-kHalf, -kHalf}, {kHalf, -kHalf}, {kHalf, kHalf}, {-kHalf, kHalf}};
  for (int i = 0; i < 4; ++i) walls.push_back(new CWall(CLine2D(corners[i], corners[(i + 1) % 4])));
  std::vector<CTreeElm*> removed;
  std::vector<CTreeElm*> added;
  doc->RebuildStructure(walls, removed, added);
  doc->FinishRebuild(1);
  Look(10.0);
  CModelState& state = doc->m_state;
  CPC pc;
  pc.camera = &rc->camera;
  pc.faceFlags = CPC::kFrontFaces;
  const CVector2D inside = pick_test::Window(rc->camera, CVector3D(500.0, 500.0, 0.0));
  pc.SetPoint(static_cast<int>(inside.x), static_cast<int>(inside.y));
  state.m_pickFilter = 0x1000;
  ASSERT_EQ(doc->Select(&pc), 1);
  ASSERT_EQ(state.m_selType, kTypeRomPlt);
  ASSERT_EQ(COrvModelApp::SlopeChange(2), 1);

  struct Pick {
    int32_t filter;
    void (CModelState::*draw)(CRC*);
  };
  for (const Pick& pick : {Pick{0x13000, &CModelState::DrawPreselection}, Pick{0x3000, &CModelState::DrawSelection}}) {
    SCOPED_TRACE(pick.filter);
    state.m_pickFilter = pick.filter;
    ASSERT_EQ(doc->Select(&pc), 1);
    const bool pre = (pick.filter & 0x10000) != 0;
    ASSERT_EQ(pre ? state.m_preType : state.m_selType, kTypeRomPlt);
    ASSERT_EQ(pre ? state.m_preSubKind : state.m_selSubKind, kSubKindSlpLin);
    Clear();
    (state.*pick.draw)(rc.get());
    Capture();
    const auto lit = [](const TopViewPixel& p) { return !p.IsBlack(); };
    for (const CVector2D& side : {CVector2D(0, 1), CVector2D(1, 0), CVector2D(0, -1), CVector2D(-1, 0)}) {
      const CVector2D face = side * (kHalf - kWallHalf);
      EXPECT_TRUE(Around(face.x, face.y, lit)) << "the outline along the wall's face at " << face.x << "," << face.y;
    }
    EXPECT_EQ(rc->selectedPart, nullptr);
  }
}
