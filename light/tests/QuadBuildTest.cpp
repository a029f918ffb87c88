// The base grids a prepared light document builds for a wall of many window
// holes: one vertex per place on a plane, every base cell on its patch's
// grid, and faces as the general output build gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Quad.h"
#include "core/scene/surface/Material.h"
#include "light/app/LightApp.h"
#include "light/calc/LightSetup.h"
#include "light/doc/LightDoc.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtPanel.h"
#include "light/solver/driver/LgtClc.h"
#include "light/solver/exchange/LgtQuad.h"
#include "light/tests/SolverScene.h"

namespace {

constexpr double kWallHeight = 2500.0;
constexpr double kWindowPitch = 1000.0;
constexpr double kWindowWidth = 600.0;
constexpr double kWindowBottom = 800.0;
constexpr double kWindowTop = 1700.0;
// A scene extent whose patch size is a quarter of it: the wall is cut into
// cells of 250 around its windows, each cell a grid of base cells.
constexpr double kSceneExtent = 1000.0;
constexpr int kWindows = 20;

CLoop3D Loop(std::vector<CVector3D> points) {
  CLoop3D loop;
  loop.points = std::move(points);
  loop.CalcNormal();
  return loop;
}

// A wall in the plane y = 0 facing -y, with a row of window holes.
CLoop3DAry WallLoops(int windows) {
  const double length = windows * kWindowPitch;
  CLoop3DAry loops;
  loops.Add(Loop({{0, 0, 0}, {length, 0, 0}, {length, 0, kWallHeight}, {0, 0, kWallHeight}}));
  for (int i = 0; i < windows; ++i) {
    const double x = i * kWindowPitch + (kWindowPitch - kWindowWidth) / 2.0;
    loops.Add(Loop({{x, 0, kWindowBottom},
                    {x, 0, kWindowTop},
                    {x + kWindowWidth, 0, kWindowTop},
                    {x + kWindowWidth, 0, kWindowBottom}}));
  }
  return loops;
}

// FNV-1a over the bytes of values, so that a changed bit anywhere changes the sum.
class Fingerprint {
 public:
  template <typename T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (const unsigned char b : bytes) m_sum = (m_sum ^ b) * kPrime;
  }
  void Add(const CVector3D& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  uint64_t Sum() const { return m_sum; }

 private:
  static constexpr uint64_t kPrime = 0x100000001b3ull;
  uint64_t m_sum = 0xcbf29ce484222325ull;
};

class QuadBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handle = COrvLightApp::New();
    CBox3D box;
    box.Extend(CVector3D(0, 0, 0));
    box.Extend(CVector3D(kSceneExtent, 0, 0));
    CLightSetup setup;
    COrvLightApp::Setup(handle, box, setup);
    materials.Add(&plain);
    COrvLightApp::CopyMaterialAry(handle, materials);
  }
  void TearDown() override { COrvLightApp::Exit(); }

  CMaterial plain;
  CMaterialAry materials;
  CTreeElm room;
  void* handle = nullptr;
};

}  // namespace

TEST_F(QuadBuildTest, AWallOfManyWindowsGetsOneVertexPerPlaceAndTheGeneralOutput) {
  CTreeElm* lightRoom = COrvLightApp::AddRoom(handle, &room, 0);
  CLoop3DAry loops = WallLoops(kWindows);
  auto* panel = static_cast<CLgtPanel*>(COrvLightApp::AddPanel(nullptr, lightRoom, &room, loops, 0, -1, nullptr));
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->mesh, nullptr);
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  CLightDoc& doc = *static_cast<CLightDoc*>(handle);
  CMeshClc* records = doc.clc->RecordsOf(panel->mesh.get());
  ASSERT_NE(records, nullptr);
  const CLgtQuad& quad = records->quad;
  ASSERT_FALSE(quad.Empty());
  const size_t patches = panel->mesh->patches.size();
  ASSERT_GT(patches, static_cast<size_t>(kWindows) * 20) << "the wall is cut into many patches";

  // Every vertex is the one found at its place: no place of a plane has two.
  for (size_t v = 0; v < quad.place.size(); ++v) {
    const int32_t plane = quad.patchKey[static_cast<size_t>(quad.vertPatch[v])];
    ASSERT_EQ(quad.Find(plane, quad.place[v]), static_cast<int32_t>(v)) << "vertex " << v;
  }
  // Each base cell's corners stand where its range of its patch puts them,
  // and each cell lists its patch's base cells in rows.
  size_t cellCount = 0;
  for (size_t i = 0; i < patches; ++i) {
    if (quad.patchKey[i] < 0) continue;
    const std::array<int32_t, 2>& grid = quad.baseGrid[i];
    ASSERT_EQ(quad.baseCells[i].size(), static_cast<size_t>(grid[0] * grid[1]));
    cellCount += quad.baseCells[i].size();
    const CLgtPat& patch = panel->mesh->patches[i];
    // Patch corners by parameter: (0, 0), (1, 0), (0, 1), (1, 1).
    const auto at = [&](double u, double w) {
      CVector3D p;
      const double weights[4] = {(1 - u) * (1 - w), u * (1 - w), (1 - u) * w, u * w};
      for (size_t c = 0; c < 4; ++c) {
        const CVector3F& q = patch.vtx[c].pos;
        p = p + CVector3D(q.x, q.y, q.z) * weights[c];
      }
      return p;
    };
    for (const int32_t b : quad.baseCells[i]) {
      const CQuadCell& cell = quad.cells[static_cast<size_t>(b)];
      EXPECT_EQ(cell.patch, static_cast<int32_t>(i));
      EXPECT_LT(cell.child, 0);
      const double us[4] = {cell.u0, cell.u1, cell.u1, cell.u0};
      const double ws[4] = {cell.v0, cell.v0, cell.v1, cell.v1};
      for (size_t k = 0; k < 4; ++k) {
        const CVector3D d = quad.place[static_cast<size_t>(cell.corner[k])] - at(us[k], ws[k]);
        ASSERT_LT(std::sqrt(d.Dot(d)), 0.1) << "patch " << i << " cell " << b << " corner " << k;
      }
    }
  }
  EXPECT_EQ(quad.cells.size(), cellCount);

  // The faces are those the general output build makes from the leaves.
  CLgtQuad rebuilt = quad;
  rebuilt.BuildOutput();
  for (size_t i = 0; i < patches; ++i) {
    EXPECT_EQ(quad.output[i].vertices, rebuilt.output[i].vertices) << "patch " << i;
    EXPECT_EQ(quad.output[i].faceSizes, rebuilt.output[i].faceSizes) << "patch " << i;
    EXPECT_EQ(quad.output[i].indices, rebuilt.output[i].indices) << "patch " << i;
  }
}

TEST_F(QuadBuildTest, ABaseCellBesideAFinerGridIsCutAtItsNeighboursPointAsTheGeneralOutputCutsIt) {
  // A square patch of 3 x 3 base cells with narrower patches along its right
  // and top sides, whose corners stand at the middles of its border cells' sides.
  constexpr double kSpacing = 800.0;
  constexpr double a = 2000.0;
  constexpr double third = a / 6.0;
  CLgtMsh mesh;
  const std::array<CVector3F, 4> up{CVector3F(0, 0, 1), CVector3F(0, 0, 1), CVector3F(0, 0, 1), CVector3F(0, 0, 1)};
  const auto add = [&](double x0, double y0, double x1, double y1) {
    mesh.AddPatch(CQuad3D({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}), &up);
  };
  add(0, 0, a, a);
  add(a, 0, a + 500, third);
  add(a, third, a + 500, a);
  add(0, a, third, a + 500);
  add(third, a, a, a + 500);
  CLgtQuad quad;
  quad.Build(mesh, {}, kSpacing);
  ASSERT_EQ(quad.baseGrid[0], (std::array<int32_t, 2>{3, 3}));
  CLgtQuad rebuilt = quad;
  rebuilt.BuildOutput();
  for (size_t i = 0; i < mesh.patches.size(); ++i) {
    EXPECT_EQ(quad.output[i].vertices, rebuilt.output[i].vertices) << "patch " << i;
    EXPECT_EQ(quad.output[i].faceSizes, rebuilt.output[i].faceSizes) << "patch " << i;
    EXPECT_EQ(quad.output[i].indices, rebuilt.output[i].indices) << "patch " << i;
  }
  // The two cells with a neighbour's corner on a side are cut into three faces each.
  EXPECT_EQ(quad.output[0].faceSizes.size(), 9u + 2u * 2u);
}

TEST_F(QuadBuildTest, AWallOfManyWindowsIsPreparedToTheSameVerticesCellsAndFacesBitForBit) {
  CTreeElm* lightRoom = COrvLightApp::AddRoom(handle, &room, 0);
  CLoop3DAry loops = WallLoops(kWindows);
  auto* panel = static_cast<CLgtPanel*>(COrvLightApp::AddPanel(nullptr, lightRoom, &room, loops, 0, -1, nullptr));
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(COrvLightApp::Prepare(handle, nullptr), 1);
  CLightDoc& doc = *static_cast<CLightDoc*>(handle);
  // Preparing leaves the vertices' receiving points and the patches' faces to
  // their first use; reading the records makes them.
  const std::vector<CLgtMsh*>& objects = doc.clc->objects;
  const auto m = static_cast<size_t>(std::find(objects.begin(), objects.end(), panel->mesh.get()) - objects.begin());
  ASSERT_LT(m, objects.size());
  EXPECT_FALSE(doc.clc->records[m].quad.PointsMade());
  EXPECT_FALSE(doc.clc->records[m].quad.OutputMade());
  CMeshClc* records = doc.clc->RecordsOf(panel->mesh.get());
  ASSERT_NE(records, nullptr);
  const CLgtQuad& quad = records->quad;
  ASSERT_TRUE(quad.PointsMade());
  ASSERT_TRUE(quad.OutputMade());
  ASSERT_EQ(quad.verts.points.size(), quad.place.size());
  Fingerprint vertices;
  for (size_t v = 0; v < quad.place.size(); ++v) {
    const CRecvPoint& p = quad.verts.points[v];
    vertices.Add(quad.place[v]);
    vertices.Add(quad.vertPatch[v]);
    vertices.Add(p.pos);
    vertices.Add(p.normal);
    vertices.Add(p.light);
    vertices.Add(p.reflected);
    vertices.Add(p.groups.Count());
  }
  Fingerprint cells;
  for (const CQuadCell& cell : quad.cells) {
    cells.Add(cell.corner);
    cells.Add(cell.child);
    cells.Add(cell.patch);
    cells.Add(cell.depth);
    for (const double d : {cell.u0, cell.v0, cell.u1, cell.v1}) cells.Add(d);
  }
  Fingerprint faces;
  for (const CQuadOutput& out : quad.output) {
    faces.Add(out.vertices.size());
    for (const int32_t v : out.vertices) faces.Add(v);
    for (const uint8_t size : out.faceSizes) faces.Add(size);
    for (const int32_t i : out.indices) faces.Add(i);
  }
  // The sums of the wall as its quadtree was first built vertex by vertex,
  // with the corners where border sides of one plane meet moved by them all.
  EXPECT_EQ(quad.place.size(), 26732u);
  EXPECT_EQ(vertices.Sum(), 14272988681103355863u);
  EXPECT_EQ(cells.Sum(), 16054192749291057295u);
  EXPECT_EQ(faces.Sum(), 3679090563760542212u);
}

namespace {

// Two coplanar patches of 1000 side by side: their receiving points on the
// border lie 1 % of a side inward, 10; the corner the two bottom sides meet
// at takes both sides' offsets, an outer corner its bottom and left sides'.
TEST(QuadOffsetTest, ACornerWhereBorderSidesOfOnePlaneMeetTakesAllTheirOffsets) {
  CMaterial grey;
  auto mesh = solver_test::Grid({0, 0, 0}, {2000, 0, 0}, {0, 1000, 0}, 2, 1, &grey);
  for (CLgtPat& patch : mesh->patches) patch.owner = mesh.get();
  CLgtQuad quad;
  quad.Build(*mesh, {}, 500.0);
  const int32_t plane = quad.patchKey[0];
  ASSERT_EQ(quad.patchKey[1], plane);
  struct Case {
    CVector3D at;
    CVector3D offset;
  };
  const Case cases[] = {
      {{1000, 0, 0}, {0, 20, 0}},   // the two bottom sides end here
      {{0, 0, 0}, {10, 10, 0}},     // the bottom and left sides
      {{500, 0, 0}, {0, 10, 0}},    // on the bottom side
      {{1000, 500, 0}, {0, 0, 0}},  // on the shared side
      {{2000, 1000, 0}, {-10, -10, 0}},
  };
  for (const Case& c : cases) {
    const int32_t v = quad.Find(plane, c.at);
    ASSERT_GE(v, 0) << c.at.x << " " << c.at.y;
    const CVector3D offset = quad.verts.points[static_cast<size_t>(v)].pos - c.at;
    EXPECT_NEAR(offset.x, c.offset.x, 1e-9) << c.at.x << " " << c.at.y;
    EXPECT_NEAR(offset.y, c.offset.y, 1e-9) << c.at.x << " " << c.at.y;
    EXPECT_NEAR(offset.z, c.offset.z, 1e-9) << c.at.x << " " << c.at.y;
  }
}

}  // namespace
