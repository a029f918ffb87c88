// The quadtree refinement of the solver: a room with one lamp and an
// occluder, whose floor is split along the shadow's edges only, into an
// output mesh without cracks, the same on any number of threads, and drawn
// with its own colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ios>
#include <string>
#include <vector>

#include "light/tests/SolverScene.h"
#include "platform/os/MessagePump.h"
#include "testing/TopView.h"

using solver_test::Grey;
using solver_test::Grid;
using solver_test::PointLamp;
using solver_test::Scene;

namespace {

constexpr double kHalfRoom = 2000.0;
constexpr double kRoomHeight = 2600.0;
constexpr double kLampHeight = 2000.0;
constexpr double kBaseCell = 500.0;
constexpr double kSmallestCell = 125.0;
// The panel at 1 m halfway to the lamp throws a shadow twice its size.
constexpr double kShadowNear = 1000.0;  // x of the shadow's edge facing the lamp
constexpr double kShadowHalf = 1000.0;  // |y| of its sides

// A 4 x 4 x 2.6 m room of 8 patches a side, a lamp at 2 m over the floor's
// middle and, when asked, a 1 x 1 m panel at 1 m beside it, facing down.
struct Room : Scene {
  explicit Room(bool occluder) {
    CMaterial* grey = Material(Grey(0.5f));
    const double a = 2 * kHalfRoom;
    const double h = kRoomHeight;
    floor = Add(Grid({-kHalfRoom, -kHalfRoom, 0}, {a, 0, 0}, {0, a, 0}, 8, 8, grey));
    Add(Grid({-kHalfRoom, -kHalfRoom, h}, {0, a, 0}, {a, 0, 0}, 8, 8, grey));
    Add(Grid({-kHalfRoom, -kHalfRoom, 0}, {0, a, 0}, {0, 0, h}, 8, 5, grey));
    Add(Grid({kHalfRoom, -kHalfRoom, 0}, {0, 0, h}, {0, a, 0}, 5, 8, grey));
    Add(Grid({-kHalfRoom, -kHalfRoom, 0}, {0, 0, h}, {a, 0, 0}, 5, 8, grey));
    Add(Grid({-kHalfRoom, kHalfRoom, 0}, {a, 0, 0}, {0, 0, h}, 8, 5, grey));
    if (occluder) Add(Grid({500, -500, 1000}, {0, 1000, 0}, {1000, 0, 0}, 1, 1, grey));
    AddLamp(PointLamp(1000.0f), {0, 0, kLampHeight});
    clc.uniformSpacing = static_cast<float>(kBaseCell);
    clc.minSpacing = static_cast<float>(kSmallestCell);
  }
  // Shoots the lamp alone.
  void ShootLamp() {
    Start();
    clc.stopMode = CLgtClc::kStopCount;
    clc.iterationLimit = 1;
    clc.Solve(0, 0);
  }
  const CLgtQuad& FloorQuad() { return clc.RecordsOf(floor)->quad; }
  CLgtMsh* floor = nullptr;
};

double LongestSide(const CLgtQuad& q, const CQuadCell& cell) {
  double most = 0.0;
  for (size_t k = 0; k < 4; ++k) {
    const CVector3D d = q.place[static_cast<size_t>(cell.corner[(k + 1) % 4])] -
                        q.place[static_cast<size_t>(cell.corner[k])];
    most = std::max(most, std::sqrt(d.Dot(d)));
  }
  return most;
}

// Distance of (x, y) from the shadow's three edges on the floor.
double FromShadowEdge(double x, double y) {
  const double toNear = std::hypot(x - kShadowNear, std::max(std::abs(y) - kShadowHalf, 0.0));
  const double toSide = std::hypot(std::max(kShadowNear - x, 0.0), std::abs(y) - kShadowHalf);
  return std::min(toNear, std::abs(toSide));
}

// The light of the floor's vertex nearest (x, y).
float FloorLight(const CLgtQuad& q, double x, double y) {
  size_t best = 0;
  double nearest = 1e300;
  for (size_t v = 0; v < q.place.size(); ++v) {
    const double d = std::hypot(q.place[v].x - x, q.place[v].y - y);
    if (d < nearest) {
      nearest = d;
      best = v;
    }
  }
  return q.verts.points[best].light[0];
}

}  // namespace

TEST(SolverQuadTest, TheShadowOfAnOccluderSplitsTheFloorAlongItsEdgesOnly) {
  Room room(true);
  room.ShootLamp();
  const CLgtQuad& q = room.FloorQuad();
  // Brighter under the lamp than in a corner, dark in the shadow.
  EXPECT_GT(FloorLight(q, 0, 0), 2.0f * FloorLight(q, -1800, -1800));
  EXPECT_EQ(FloorLight(q, 1500, 0), 0.0f);
  double finestAtEdge = 1e300;
  double finest = 1e300;
  for (const CQuadCell& cell : q.cells) {
    if (cell.child >= 0) continue;
    const double side = LongestSide(q, cell);
    finest = std::min(finest, side);
    const CVector3D centre =
        (q.place[static_cast<size_t>(cell.corner[0])] + q.place[static_cast<size_t>(cell.corner[2])]) * 0.5;
    const double away = FromShadowEdge(centre.x, centre.y);
    if (away < side) finestAtEdge = std::min(finestAtEdge, side);
    // Far from the shadow's edges the cells stay whole.
    if (away > 2 * kBaseCell) {
      EXPECT_NEAR(side, kBaseCell, 1.0) << centre.x << " " << centre.y;
    }
  }
  // Split down to the smallest spacing at the edge, and no further anywhere.
  EXPECT_NEAR(finestAtEdge, kSmallestCell, 1.0);
  EXPECT_NEAR(finest, kSmallestCell, 1.0);
}

TEST(SolverQuadTest, TheRefinedFloorCoversItsAreaOnceWithoutTJunctions) {
  Room room(true);
  room.ShootLamp();
  const CLgtQuad& q = room.FloorQuad();
  double area = 0.0;
  std::vector<std::pair<int32_t, int32_t>> sides;
  std::vector<int32_t> used;
  size_t refined = 0;
  for (const CQuadOutput& out : q.output) {
    size_t first = 0;
    for (const uint8_t size : out.faceSizes) {
      ASSERT_TRUE(size == 3 || size == 4);
      std::vector<int32_t> v;
      for (size_t k = 0; k < size; ++k) v.push_back(out.vertices[static_cast<size_t>(out.indices[first + k])]);
      const auto at = [&](size_t k) { return q.place[static_cast<size_t>(v[k])]; };
      area += QuadArea(at(0), at(1), at(2), at(size == 4 ? 3 : 2));
      // Every face faces up, as the floor does.
      EXPECT_GT((at(1) - at(0)).Cross(at(2) - at(0)).z, 0.0);
      for (size_t k = 0; k < size; ++k) sides.emplace_back(v[k], v[(k + 1) % size]);
      used.insert(used.end(), v.begin(), v.end());
      refined += size == 3 ? 1 : 0;
      first += size;
    }
  }
  EXPECT_GT(refined, 0u);  // cells next to finer ones were cut
  const double floorArea = 4 * kHalfRoom * kHalfRoom;
  EXPECT_NEAR(area, floorArea, floorArea * 1e-6);
  // No vertex of the output lies inside a side of a face.
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  size_t junctions = 0;
  for (const auto& [a, b] : sides) {
    const CVector3D& p = q.place[static_cast<size_t>(a)];
    const CVector3D d = q.place[static_cast<size_t>(b)] - p;
    const double length2 = d.Dot(d);
    for (const int32_t v : used) {
      if (v == a || v == b) continue;
      const CVector3D w = q.place[static_cast<size_t>(v)] - p;
      const double t = w.Dot(d) / length2;
      if (t <= 0.0 || t >= 1.0) continue;
      const CVector3D off = w - d * t;
      if (off.Dot(off) < 1e-6) ++junctions;
    }
  }
  EXPECT_EQ(junctions, 0u);
}

TEST(SolverQuadTest, NothingSplitsWithoutContrastOrWithAThresholdOfOne) {
  struct Case {
    const char* name;
    bool occluder;
    float threshold;
  };
  const Case cases[] = {{"no occluder", false, 0.5f}, {"threshold 1", true, 1.0f}};
  for (const Case& c : cases) {
    Room room(c.occluder);
    room.clc.subdivThreshold = c.threshold;
    room.ShootLamp();
    const CLgtQuad& q = room.FloorQuad();
    // 8 x 8 patches of one base cell each.
    EXPECT_EQ(q.cells.size(), 64u) << c.name;
    EXPECT_EQ(q.place.size(), 81u) << c.name;
    EXPECT_GT(FloorLight(q, 0, 0), 0.0f) << c.name;
  }
}

// The status line and the viewer file's report count a refined patch by
// the cells of its quadtree, not as one polygon.
TEST(SolverQuadTest, TheFloorCountsItsLeafCellsAsItsPolygons) {
  Room room(true);
  room.ShootLamp();
  const CLgtQuad& q = room.FloorQuad();
  const auto leaves = static_cast<int32_t>(
      std::count_if(q.cells.begin(), q.cells.end(), [](const CQuadCell& cell) { return cell.child < 0; }));
  EXPECT_GT(leaves, room.floor->PatchCount()) << "the shadow's edges split cells";
  EXPECT_EQ(room.floor->GetPgnNum(), leaves);
}

// A floor the designer set finer or coarser gets a base grid of the spacing
// times its mesh factor, and splits at the shadow's edges down to the
// smallest spacing times it; a mesh whose light factor is none keeps its
// base grid.
TEST(SolverQuadTest, TheFloorsMeshSettingScalesItsBaseGridAndItsSmallestCell) {
  struct Case {
    const char* name;
    bool setting;
    int8_t level;
    float lightFactor;
    size_t baseCells;
    double finest;
  };
  // Patches of 500: a factor of 0.6 cuts each into 2 x 2 cells of 250, split
  // while longer than 0.6 x 125 x 1.01; one of 2.5 keeps one cell a patch,
  // split while longer than 2.5 x 125 x 1.01.
  const Case cases[] = {{"no mesh setting", false, 0, 1.0f, 64, kSmallestCell},
                        {"finer, level 2", true, 2, 1.0f, 256, kSmallestCell / 2},
                        {"coarser, level -1", true, -1, 1.0f, 64, 2 * kSmallestCell},
                        {"light factor 0", false, 0, 0.0f, 64, kBaseCell}};
  for (const Case& c : cases) {
    Room room(true);
    CPgnAttr attr;
    attr.SetMeshDivision(c.setting ? 1 : 0);
    attr.level = c.level;
    room.floor->SetAttr(attr);
    room.floor->lightFactor = c.lightFactor;
    room.ShootLamp();
    const CLgtQuad& q = room.FloorQuad();
    size_t baseCells = 0;
    for (const std::vector<int32_t>& cells : q.baseCells) baseCells += cells.size();
    double finest = 1e300;
    for (const CQuadCell& cell : q.cells)
      if (cell.child < 0) finest = std::min(finest, LongestSide(q, cell));
    EXPECT_EQ(baseCells, c.baseCells) << c.name;
    EXPECT_NEAR(finest, c.finest, 1.0) << c.name;
  }
}

// The refined floor after the lamp and after the room's first reflections:
// each round of a shot splits exactly the cells that a look at every cell
// would, so the floor holds the same cells and vertices on any number of
// threads and no leaf is left that the rule would still split.
TEST(SolverQuadTest, EachShotRefinesTheFloorToTheSameCellsAsALookAtEveryCell) {
  struct Case {
    int32_t shots;
    int32_t threads;
    size_t cells;
    size_t vertices;
    double light;    // the sum of the vertices' red light, bit for bit
    double weights;  // the sum of their dimming groups' weights, bit for bit (the reflections book the lamp's light
                     // they pass on)
  };
  const Case cases[] = {{1, 1, 200, 212, 0x1.383645d6p+14, 0x1.3fb480f4p+4},
                        {1, 0, 200, 212, 0x1.383645d6p+14, 0x1.3fb480f4p+4},
                        {6, 1, 288, 287, 0x1.af4bbfecbp+14, 0x1.b9a5a19758p+4},
                        {6, 0, 288, 287, 0x1.af4bbfecbp+14, 0x1.b9a5a19758p+4}};
  for (const Case& c : cases) {
    Room room(true);
    room.clc.threadCount = c.threads;
    room.Start();
    room.clc.stopMode = CLgtClc::kStopCount;
    room.clc.iterationLimit = c.shots;
    room.clc.Solve(0, 0);
    const CLgtQuad& q = room.FloorQuad();
    double sum = 0.0;
    double weights = 0.0;
    for (const CRecvPoint& p : q.verts.points) {
      sum += p.light[0];
      for (const float w : p.groups.weights) weights += w;
    }
    const std::string name = std::to_string(c.shots) + " shots, " + std::to_string(c.threads) + " threads";
    EXPECT_EQ(q.cells.size(), c.cells) << name;
    EXPECT_EQ(q.place.size(), c.vertices) << name;
    EXPECT_EQ(sum, c.light) << name << std::hexfloat << " " << sum;
    EXPECT_EQ(weights, c.weights) << name << std::hexfloat << " " << weights;
  }
}

// The end of each shot builds the faces and sums of a quadtree's patches in
// runs on every thread: the floor's 64 patches make several runs, and every
// mesh's faces and patch sums come out bit for bit as on one thread, and the
// faces as a build of the whole floor at once gives them.
TEST(SolverQuadTest, TheFacesAndPatchSumsAfterEachShotAreTheSameOnOneThreadAndOnMany) {
  constexpr int32_t kShots = 6;
  const auto run = [](int32_t threads) {
    Room room(true);
    room.clc.threadCount = threads;
    room.Start();
    room.clc.stopMode = CLgtClc::kStopCount;
    room.clc.iterationLimit = kShots;
    room.clc.Solve(0, 0);
    std::vector<uint8_t> bytes;
    const auto add = [&](const auto& v) {
      const auto* b = reinterpret_cast<const uint8_t*>(v.data());
      bytes.insert(bytes.end(), b, b + v.size() * sizeof(v[0]));
    };
    for (const CMeshClc& mc : room.clc.records) {
      for (const CElmClc& rec : mc.pats) {
        add(rec.received);
        add(rec.unshot);
        bytes.push_back(rec.sides);
      }
      for (const CQuadOutput& out : mc.quad.output) {
        add(out.vertices);
        add(out.faceSizes);
        add(out.indices);
      }
    }
    CLgtQuad& floor = room.clc.RecordsOf(room.floor)->quad;
    EXPECT_EQ(floor.output.size(), 64u);
    const std::vector<CQuadOutput> shot = floor.output;
    floor.BuildOutput();
    for (size_t i = 0; i < shot.size(); ++i) {
      EXPECT_EQ(floor.output[i].vertices, shot[i].vertices) << i;
      EXPECT_EQ(floor.output[i].faceSizes, shot[i].faceSizes) << i;
      EXPECT_EQ(floor.output[i].indices, shot[i].indices) << i;
    }
    return bytes;
  };
  const std::vector<uint8_t> one = run(1);
  EXPECT_EQ(run(3), one);
}

TEST(SolverQuadTest, AnAbortWhileTheQuadtreeReceivesOnTheCallingThreadStopsItAtOnce) {
  Scene s;
  const double a = 2 * kHalfRoom;
  CLgtMsh* floor = s.Add(Grid({-kHalfRoom, -kHalfRoom, 0}, {a, 0, 0}, {0, a, 0}, 8, 8, s.Material(Grey(0.5f))));
  s.AddLamp(PointLamp(1000.0f), {0, 0, kLampHeight});
  s.clc.threadCount = 1;
  s.clc.pumpInterval = std::chrono::milliseconds(0);
  s.clc.uniformSpacing = static_cast<float>(kBaseCell);
  s.Start();
  s.clc.stopMode = CLgtClc::kStopCount;
  s.clc.iterationLimit = 1;
  // The quadtree's unit comes after the patches; the first pump from inside it aborts.
  const orv::PumpHook previous = orv::SetPumpHook([&] {
    for (const CRecvPoint& p : s.clc.RecordsOf(floor)->quad.verts.points)
      if (p.light[0] > 0.0f) s.state.stopRequest = 2;
  });
  s.clc.Solve(0, 0);
  orv::SetPumpHook(previous);
  size_t lit = 0;
  for (const CRecvPoint& p : s.clc.RecordsOf(floor)->quad.verts.points) lit += p.light[0] > 0.0f ? 1 : 0;
  EXPECT_GT(lit, 0u);
  EXPECT_LT(lit, s.clc.RecordsOf(floor)->quad.verts.points.size());
}

TEST(SolverQuadTest, ADisplayChangeDuringAShotDoesNotChangeHowItSplits) {
  Room room(true);
  room.clc.threadCount = 1;
  room.clc.pumpInterval = std::chrono::milliseconds(0);
  // The change arrives while the lamp's light is received.
  int pumps = 0;
  const orv::PumpHook previous = orv::SetPumpHook([&] {
    if (room.clc.lamps[0].shot == 1 && ++pumps == 1) room.clc.display.exposure *= 1e6;
  });
  room.ShootLamp();
  orv::SetPumpHook(previous);
  EXPECT_GT(room.FloorQuad().cells.size(), 64u);
}

class SolverQuadDrawTest : public TopViewTest {
 protected:
  static constexpr int kViewSize = 128;
  SolverQuadDrawTest() : TopViewTest(kViewSize) {}
};

TEST_F(SolverQuadDrawTest, TheFloorDrawsItsRefinedCellsSoAShadowEdgeInsideAPatchStaysSharp) {
  // A panel 0.8 m square at 1 m, halfway to the lamp, throws a shadow at |y| <= 800,
  // an edge across the middle of the floor's 500 mm patches.
  Scene s;
  CMaterial* grey = s.Material(Grey(0.5f));
  CLgtMsh* floor = s.Add(Grid({-kHalfRoom, -kHalfRoom, 0}, {2 * kHalfRoom, 0, 0}, {0, 2 * kHalfRoom, 0}, 8, 8, grey));
  s.Add(Grid({400, -400, 1000}, {0, 800, 0}, {800, 0, 0}, 1, 1, grey));
  s.AddLamp(PointLamp(1000.0f), {0, 0, kLampHeight});
  s.clc.uniformSpacing = static_cast<float>(kBaseCell);
  s.clc.minSpacing = static_cast<float>(kSmallestCell);
  s.Start();
  s.clc.stopMode = CLgtClc::kStopCount;
  s.clc.iterationLimit = 1;
  s.clc.Solve(0, 0);
  ASSERT_FALSE(floor->patches[0].refined.faceSizes.empty());
  View(2 * kHalfRoom / kViewSize);
  floor->Draw(rc.get());
  Capture();
  // Between the patch's shadowed corners and its shadow edge, and past the edge.
  const TopViewPixel shadow = AtWorld(1100, 650);
  const TopViewPixel lit = AtWorld(1100, 950);
  EXPECT_GT(lit.r, 200);
  EXPECT_LT(shadow.r, 20) << "lit " << int{lit.r};
  // Every quad is split at its first corner along the diagonal of the smaller change in brightness.
  int32_t turned = 0;
  for (const CLgtPat& patch : floor->patches) {
    const CLgtRefined& r = patch.refined;
    const auto bright = [&r](int32_t k) {
      const uint8_t* c = &r.colors[static_cast<size_t>(k) * 3];
      return c[0] + c[1] + c[2];
    };
    size_t at = 0;
    for (const uint8_t size : r.faceSizes) {
      const int32_t* f = &r.indices[at];
      at += size;
      if (size != 4) continue;
      const int d02 = std::abs(bright(f[0]) - bright(f[2]));
      const int d13 = std::abs(bright(f[1]) - bright(f[3]));
      EXPECT_LE(d02, d13);
      turned += d02 < d13 ? 1 : 0;
    }
  }
  EXPECT_GT(turned, 0);
}
