/*
 * Runs outlines and holes through CutPgn and checks the faces that come back. Loops builds the
 * input records with running vertex numbers, Cut passes them on and Collect copies the faces out,
 * after which tests compare either the exact vertex numbers or properties such as total area,
 * direction and open holes. ReferenceSplit is a slow second statement of the split rule that the
 * cutter's result is compared with. Later tests cover loops with no usable area, coordinates far
 * from the origin, growth of the face list and the loop sorting done by ChkLopInc.
 */
#include "core/geometry/polygons/PolygonCut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "core/geometry/polygons/CutGeometry.h"

namespace {

constexpr double kAreaTol = 1e-6;

using Points = std::vector<CVector2D>;
using Numbers = std::vector<int>;

// Input loops whose vertex numbers run on from loop to loop, as a mesh numbers them.
class Loops {
 public:
  // Numbers go on from the last loop added: two squares get 0 to 3 and 4 to 7, so a face's numbers
  // tell which loop each corner came from.
  void Add(const Points& points) {
    points_.push_back(points);
    numbers_.emplace_back(points.size());
    std::iota(numbers_.back().begin(), numbers_.back().end(), next_);
    next_ += static_cast<int>(points.size());
  }
  // The loop records, in the order the loops were added.
  std::vector<lop> Records() {
    // The records borrow the buffers of points_ and numbers_; the Loops object must outlive them,
    // and they must not be passed to FreeLop.
    std::vector<lop> recs;
    for (std::size_t k = 0; k < points_.size(); ++k) {
      lop loop;
      loop.num = static_cast<int>(points_[k].size());
      loop.v = points_[k].data();
      loop.edg = numbers_[k].data();
      recs.push_back(loop);
    }
    return recs;
  }

 private:
  std::vector<Points> points_;
  std::vector<Numbers> numbers_;
  int next_ = 0;
};

struct Face {
  Numbers edg;
  Points v;
};

// Copies the corners, so the result outlives the FaceList that is local to Cut.
std::vector<Face> Collect(const FaceList& list) {
  std::vector<Face> faces;
  for (int f = 0; f < list.count; ++f) {
    const lop& face = list.faces[f];
    faces.push_back({Numbers(face.edg, face.edg + face.num), Points(face.v, face.v + face.num)});
  }
  return faces;
}

// Cuts the loops, taken in the order given by `order`.
std::vector<Face> Cut(Loops& loops, const Numbers& order) {
  std::vector<lop> recs = loops.Records();
  FaceList list;
  CutPgn(static_cast<int>(order.size()), order.data(), recs.data(), &list.capacity, &list.count, &list.faces);
  return Collect(list);
}

std::vector<Face> Cut(Loops& loops, int loopCount) {
  Numbers order(loopCount);
  std::iota(order.begin(), order.end(), 0);
  return Cut(loops, order);
}

std::vector<Face> CutOne(const Points& points) {
  Loops loops;
  loops.Add(points);
  return Cut(loops, 1);
}

std::vector<Numbers> NumbersOf(const std::vector<Face>& faces) {
  std::vector<Numbers> out;
  for (const Face& f : faces) out.push_back(f.edg);
  return out;
}

double AbsArea(const Points& p) { return std::fabs(GetLopArea(static_cast<int>(p.size()), p.data())); }

// Every face has three or four corners, runs counter-clockwise, and a quad is convex.
void ExpectSoundFaces(const std::vector<Face>& faces, double expectedArea) {
  // The area total catches gaps and overlaps unless they cancel out, which the sample grid and
  // ExpectUncovered look for separately. The ASSERT below ends only this helper; the calling test
  // goes on.
  double total = 0.0;
  for (const Face& f : faces) {
    ASSERT_TRUE(f.v.size() == 3 || f.v.size() == 4);
    double area = GetLopArea(static_cast<int>(f.v.size()), f.v.data());
    EXPECT_GT(area, 0.0);
    if (f.v.size() == 4) {
      int corner = 0;
      EXPECT_EQ(ChkQadCnv(f.v.data(), &corner), kQadConvex);
    }
    total += area;
  }
  EXPECT_NEAR(total, expectedArea, kAreaTol);
}

// No face has the point inside it.
void ExpectUncovered(const std::vector<Face>& faces, const CVector2D& p) {
  for (const Face& f : faces) {
    EXPECT_NE(ChkPntInLop(p.x, p.y, static_cast<int>(f.v.size()), f.v.data()), kPntInside);
  }
}

Points SquarePoints(double x0, double y0, double size) {
  return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

Points Reversed(Points p) { return Points(p.rbegin(), p.rend()); }

Points RegularPolygon(int n, double radius) {
  Points p;
  for (int k = 0; k < n; ++k) {
    double a = 2.0 * std::numbers::pi * k / n;
    p.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return p;
}

struct SimpleCase {
  const char* name;
  Points loop;
  std::vector<Numbers> faces;
};

TEST(PolygonCutTest, SingleLoopsGiveFacesInOrder) {
  // Order counts as well as content. The heptagon first loses quad 0, 1, 2, 3; what remains is 3,
  // 4, 5, 6, 0, which gives quad 3, 4, 5, 6 and then triangle 6, 0, 3. The clockwise square is
  // reversed before cutting, hence 3, 2, 1, 0.
  const SimpleCase cases[] = {
      {"triangle", {{0, 0}, {10, 0}, {0, 10}}, {{0, 1, 2}}},
      {"convex quad", {{0, 0}, {10, 0}, {12, 9}, {-1, 8}}, {{0, 1, 2, 3}}},
      {"quad reflex at 2", {{0, 0}, {10, 0}, {3, 3}, {0, 10}}, {{2, 3, 0}, {0, 1, 2}}},
      {"quad reflex at 1", {{10, 0}, {3, 3}, {0, 10}, {0, 0}}, {{1, 2, 3}, {3, 0, 1}}},
      {"convex pentagon", RegularPolygon(5, 10), {{0, 1, 2, 3}, {3, 4, 0}}},
      {"convex hexagon", RegularPolygon(6, 10), {{0, 1, 2, 3}, {3, 4, 5, 0}}},
      {"convex heptagon", RegularPolygon(7, 10), {{0, 1, 2, 3}, {3, 4, 5, 6}, {6, 0, 3}}},
      {"convex octagon", RegularPolygon(8, 10), {{0, 1, 2, 3}, {3, 4, 5, 6}, {6, 7, 0, 3}}},
      {"L shape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, {{0, 1, 2, 3}, {3, 4, 5, 0}}},
      {"closing point repeated", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.0004}}, {{0, 1, 2, 3}}},
      {"clockwise square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{3, 2, 1, 0}}},
  };
  for (const SimpleCase& c : cases) {
    std::vector<Face> faces = CutOne(c.loop);
    EXPECT_EQ(NumbersOf(faces), c.faces) << c.name;
    ExpectSoundFaces(faces, AbsArea(c.loop));
  }
}

TEST(PolygonCutTest, UShapeIsSplitAtItsFirstDiagonals) {
  // From corner 0, the diagonal to 3 has its midpoint (10, 10) on the outline, so 0 to 4 is the
  // first usable one. It leaves 0, 1, 2, 3, 4, where 1 to 4 is taken next, and 4, 5, 6, 7, 0,
  // where 5 to 0 is taken.
  const Points u = {{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
  std::vector<Face> faces = CutOne(u);
  EXPECT_EQ(NumbersOf(faces), (std::vector<Numbers>{{1, 2, 3, 4}, {4, 0, 1}, {5, 6, 7, 0}, {0, 4, 5}}));
  ExpectSoundFaces(faces, AbsArea(u));
}

// The split as the cut is defined, tried candidate by candidate: the faces
// the cutter must give for a counter-clockwise loop that it can split.
void ReferenceSplit(const std::vector<int>& ids, const Points& p, std::vector<Numbers>* faces) {
  const int n = static_cast<int>(ids.size());
  if (n < 3) return;
  std::vector<CVector2D> pts;
  for (int id : ids) pts.push_back(p[static_cast<size_t>(id)]);
  if (n == 3) {
    faces->push_back(ids);
    return;
  }
  if (n == 4) {
    int c = 0;
    const int kind = ChkQadCnv(pts.data(), &c);
    // Wraps past corner 3: with c = 2 the faces are 2, 3, 0 and 0, 1, 2, cut along the diagonal
    // through corner 2.
    auto at = [&](int k) { return ids[static_cast<size_t>(k % 4)]; };
    if (kind == kQadConvex) {
      faces->push_back(ids);
    } else {
      faces->push_back({at(c), at(c + 1), at(c + 2)});
      if (kind == kQadSplit) faces->push_back({at(c + 2), at(c + 3), at(c)});
    }
    return;
  }
  // f is the fewest corners the first piece may have: diagonals leaving four or more are tried
  // before those that cut off a triangle. The first usable one is final; nothing is tried again if
  // a piece cannot be split later, and such a piece adds no faces.
  for (int f : {4, 3}) {
    for (int i = 0; i <= n - f; ++i) {
      for (int d = i + f - 1; d < n; ++d) {
        // This pair is the closing edge. Taking it would make the first piece the whole loop
        // again, and the recursion would not end.
        if (i == 0 && d == n - 1) continue;
        // An uncrossed diagonal can still run wholly outside, across a notch; the midpoint tells
        // the two apart.
        const CVector2D m((pts[i].x + pts[d].x) / 2, (pts[i].y + pts[d].y) / 2);
        if (ChkPntInLop(m.x, m.y, n, pts.data()) != kPntInside) continue;
        bool crosses = false;
        for (int e = 0; e < n && !crosses; ++e) {
          const int g = (e + 1) % n;
          // Edges at either end of the diagonal meet it there by construction, so they say nothing
          // about a crossing.
          if (e == i || e == d || g == i || g == d) continue;
          int code = 0;
          CVector2D out[2];
          CrsSegSeg(pts[i], pts[d], pts[e], pts[g], &code, out);
          crosses = code > 0;
        }
        if (crosses) continue;
        ReferenceSplit(std::vector<int>(ids.begin() + i, ids.begin() + d + 1), p, faces);
        // The second piece goes from d past the end of the list round to i, so both pieces hold
        // the diagonal's two ends and keep the direction. For seven corners with i = 0 and d = 3
        // it is 3, 4, 5, 6, 0.
        std::vector<int> rest(ids.begin() + d, ids.end());
        rest.insert(rest.end(), ids.begin(), ids.begin() + i + 1);
        ReferenceSplit(rest, p, faces);
        return;
      }
    }
  }
}

// Star-shaped outlines of random radii, and shapes with straight runs and
// notches: the quick search finds the diagonals that trying every candidate
// finds.
TEST(PolygonCutTest, QuickSearchGivesTheFacesOfTheFullSearch) {
  std::vector<Points> outlines;
  // A fixed seed gives the same outlines on each run, and the unsigned product wraps by
  // definition. The shift and mask keep 16 bits, so the result lies in 0 to 1 and the radii below
  // in 1000 to 5000.
  unsigned seed = 12345;
  const auto random = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0;
  };
  for (int k = 0; k < 40; ++k) {
    Points star;
    const int n = 5 + k * 3;
    for (int i = 0; i < n; ++i) {
      const double a = 2.0 * std::numbers::pi * i / n;
      const double r = 1000.0 + 4000.0 * random();
      star.push_back({std::round(r * std::cos(a)), std::round(r * std::sin(a))});
    }
    outlines.push_back(star);
  }
  outlines.push_back({{0, 0},
                      {3000, 0},
                      {6000, 0},
                      {6000, 3000},
                      {4000, 3000},
                      {4000, 1000},
                      {2000, 1000},
                      {2000, 3000},
                      {0, 3000},
                      {0, 1500}});
  outlines.push_back({{0, 0},
                      {70, 0},
                      {70, 40},
                      {60, 40},
                      {60, 10},
                      {50, 10},
                      {50, 40},
                      {40, 40},
                      {40, 10},
                      {30, 10},
                      {30, 40},
                      {20, 40},
                      {20, 10},
                      {10, 10},
                      {10, 40},
                      {0, 40}});
  for (const Points& outline : outlines) {
    std::vector<int> ids(outline.size());
    std::iota(ids.begin(), ids.end(), 0);
    std::vector<Numbers> expected;
    ReferenceSplit(ids, outline, &expected);
    double covered = 0.0;
    for (const Numbers& f : expected) {
      Points corners;
      for (int id : f) corners.push_back(outline[static_cast<size_t>(id)]);
      covered += GetLopArea(static_cast<int>(corners.size()), corners.data());
    }
    // The comparison means something only where the plain split covers the whole outline, since
    // the cutter handles other outlines differently. The tolerance is relative because the areas
    // reach into the millions.
    ASSERT_NEAR(covered, AbsArea(outline), 1e-6 * AbsArea(outline)) << outline.size() << " points";
    EXPECT_EQ(NumbersOf(CutOne(outline)), expected) << outline.size() << " points";
  }
}

// A fine outline, whose edges are shorter than the split's tolerances, loses
// most of its area to the split; the cutter clips it into faces that cover it.
TEST(PolygonCutTest, FineOutlinesTheSplitCannotCutAreStillCovered) {
  const Points fine = RegularPolygon(60, 0.5);
  std::vector<int> ids(fine.size());
  std::iota(ids.begin(), ids.end(), 0);
  std::vector<Numbers> split;
  ReferenceSplit(ids, fine, &split);
  double splitArea = 0.0;
  for (const Numbers& f : split) {
    Points corners;
    for (int id : f) corners.push_back(fine[static_cast<size_t>(id)]);
    splitArea += GetLopArea(static_cast<int>(corners.size()), corners.data());
  }
  // Confirms that the split really fails on this outline; if it covered the area, the checks below
  // would no longer exercise the clipping.
  EXPECT_LT(splitArea, 0.9 * AbsArea(fine));
  double covered = 0.0;
  for (const Face& f : CutOne(fine)) {
    const double area = GetLopArea(static_cast<int>(f.v.size()), f.v.data());
    EXPECT_GT(area, 0.0);
    covered += area;
  }
  EXPECT_NEAR(covered, AbsArea(fine), 1e-9);
}

TEST(PolygonCutTest, ReflexOutlinesAreCoveredByConvexFaces) {
  const Points comb = {{0, 0},   {70, 0},  {70, 40}, {60, 40}, {60, 10}, {50, 10}, {50, 40}, {40, 40},
                       {40, 10}, {30, 10}, {30, 40}, {20, 40}, {20, 10}, {10, 10}, {10, 40}, {0, 40}};
  Points star;
  for (int k = 0; k < 14; ++k) {
    double a = std::numbers::pi * k / 7;
    double r = k % 2 == 0 ? 50.0 : 20.0;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  for (const Points& outline : {comb, star, Reversed(star)}) {
    std::vector<Face> faces = CutOne(outline);
    ExpectSoundFaces(faces, AbsArea(outline));
  }
}

// Every point of a sample grid lies in exactly one face when it lies inside
// the outline, in none when outside.
TEST(PolygonCutTest, LongOutlinesAreCoveredOnce) {
  Points ring;  // a ring of 100 teeth
  for (int k = 0; k < 200; ++k) {
    double a = std::numbers::pi * k / 100;
    double r = k % 2 == 0 ? 100.0 : 90.0;
    ring.push_back({r * std::cos(a), r * std::sin(a)});
  }
  Points spiral;  // a strip wound two times round, out and back in
  constexpr int kTurnPoints = 30;
  for (int k = 0; k <= 2 * kTurnPoints; ++k) {
    double a = 2.0 * std::numbers::pi * k / kTurnPoints;
    double r = 20.0 + 10.0 * a;
    spiral.push_back({r * std::cos(a), r * std::sin(a)});
  }
  // Coming back 5 units further out closes the strip: its turns are about 63 units apart (10 times
  // 2 pi), so they do not touch. Built this way the loop is clockwise, and Reversed below turns
  // it.
  for (int k = 2 * kTurnPoints; k >= 0; --k) {
    double a = 2.0 * std::numbers::pi * k / kTurnPoints;
    double r = 25.0 + 10.0 * a;
    spiral.push_back({r * std::cos(a), r * std::sin(a)});
  }
  for (const Points& outline : {ring, Reversed(spiral)}) {
    std::vector<Face> faces = CutOne(outline);
    ExpectSoundFaces(faces, AbsArea(outline));
    for (double x = -150.0; x <= 150.0; x += 5.3) {
      for (double y = -150.0; y <= 150.0; y += 4.7) {
        const int where = ChkPntInLop(x, y, static_cast<int>(outline.size()), outline.data());
        if (where == kPntOnLoop) continue;
        // A sample on a diagonal shared by two faces is inside neither but touches both. The
        // inside count may thus be 0 for a covered point, and coverage is judged by touching.
        int in = 0;
        int touching = 0;
        for (const Face& f : faces) {
          const int w = ChkPntInLop(x, y, static_cast<int>(f.v.size()), f.v.data());
          in += w == kPntInside ? 1 : 0;
          touching += w != kPntOutside ? 1 : 0;
        }
        EXPECT_LE(in, 1) << x << ", " << y;
        EXPECT_EQ(touching > 0, where == kPntInside) << x << ", " << y;
      }
    }
  }
}

TEST(PolygonCutTest, HolesAreLeftOpen) {
  Loops loops;
  loops.Add(SquarePoints(0, 0, 30));
  // Reversed numbers the hole from its upper left corner: 7 is (10, 10) and 6 is (20, 10). Face 0,
  // 1, 6, 7 below is thus the strip under the hole.
  loops.Add(Reversed(SquarePoints(10, 10, 10)));
  std::vector<Face> faces = Cut(loops, 2);
  ExpectSoundFaces(faces, 900.0 - 100.0);
  ExpectUncovered(faces, {15, 15});
  ASSERT_FALSE(faces.empty());
  // The first bridges run from each hole's corner to the outline's nearest one.
  EXPECT_EQ(faces[0].edg, (Numbers{0, 1, 6, 7}));
  for (const Face& f : faces) {
    for (int n : f.edg) EXPECT_TRUE(n >= 0 && n < 8);
  }
}

TEST(PolygonCutTest, TwoHoles) {
  Loops loops;
  loops.Add(SquarePoints(0, 0, 100));
  loops.Add(SquarePoints(10, 10, 20));
  loops.Add(SquarePoints(60, 50, 30));
  std::vector<Face> faces = Cut(loops, 3);
  ExpectSoundFaces(faces, 10000.0 - 400.0 - 900.0);
  ExpectUncovered(faces, {20, 20});
  ExpectUncovered(faces, {75, 65});
}

TEST(PolygonCutTest, LoopOrderInTheListDoesNotMatter) {
  Loops loops;
  loops.Add(SquarePoints(0, 0, 100));
  loops.Add(SquarePoints(10, 10, 20));
  loops.Add(SquarePoints(60, 50, 30));
  std::vector<Face> outlineFirst = Cut(loops, Numbers{0, 1, 2});
  std::vector<Face> holesFirst = Cut(loops, Numbers{2, 1, 0});
  EXPECT_FALSE(outlineFirst.empty());
  EXPECT_EQ(NumbersOf(holesFirst), NumbersOf(outlineFirst));
}

TEST(PolygonCutTest, IslandInAHoleIsCutAfterItsOutline) {
  Loops loops;
  loops.Add(SquarePoints(20, 20, 20));  // island, numbers 0-3
  loops.Add(SquarePoints(0, 0, 60));    // outline, 4-7
  loops.Add(SquarePoints(10, 10, 40));  // hole, 8-11
  std::vector<Face> faces = Cut(loops, 3);
  // Outline less hole plus island. The island is added first yet must come last, because outlines
  // go by area: 3600, then 400 for the island, with the hole kept beside its outline.
  ExpectSoundFaces(faces, 3600.0 - 1600.0 + 400.0);
  ASSERT_GE(faces.size(), 2u);
  EXPECT_EQ(faces.back().edg, (Numbers{0, 1, 2, 3}));
  for (std::size_t f = 0; f + 1 < faces.size(); ++f) {
    for (int n : faces[f].edg) EXPECT_GE(n, 4);
  }
}

TEST(PolygonCutTest, SeparateOutlinesComeLargestFirst) {
  Loops loops;
  loops.Add(SquarePoints(0, 0, 10));
  loops.Add(SquarePoints(50, 0, 20));
  std::vector<Face> faces = Cut(loops, 2);
  EXPECT_EQ(NumbersOf(faces), (std::vector<Numbers>{{4, 5, 6, 7}, {0, 1, 2, 3}}));
}

struct DegenerateCase {
  const char* name;
  Points loop;
};

TEST(PolygonCutTest, DegenerateLoopsGiveNoFaces) {
  // The bowtie's two halves run in opposite directions and their signed areas cancel to 0. The
  // last square has an area of 0.03 * 0.03 = 0.0009.
  const DegenerateCase cases[] = {
      {"no point", {}},
      {"one point", {{1, 1}}},
      {"two points", {{0, 0}, {10, 0}}},
      {"two points and the first again", {{0, 0}, {10, 0}, {0, 0}}},
      {"collinear", {{0, 0}, {5, 0}, {10, 0}, {20, 0}}},
      {"back and forth", {{0, 0}, {10, 10}, {20, 20}, {10, 10}}},
      {"one point repeated", {{3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}}},
      {"zero area bowtie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
      {"area below 0.001", SquarePoints(0, 0, 0.03)},
  };
  for (const DegenerateCase& c : cases) {
    EXPECT_TRUE(CutOne(c.loop).empty()) << c.name;
  }
  Loops none;
  EXPECT_TRUE(Cut(none, 0).empty());
}

TEST(PolygonCutTest, DegenerateHoleIsIgnored) {
  Loops loops;
  loops.Add(SquarePoints(0, 0, 10));
  loops.Add({{2, 2}, {5, 5}, {8, 8}});
  // The three points are collinear; as a loop without area it must not be bridged to the outline,
  // which stays one quad.
  EXPECT_EQ(NumbersOf(Cut(loops, 2)), (std::vector<Numbers>{{0, 1, 2, 3}}));
}

TEST(PolygonCutTest, RepeatedPointsInsideALoop) {
  Points loop = {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 10}, {0, 10}};
  std::vector<Face> faces = CutOne(loop);
  ExpectSoundFaces(faces, 100.0);
}

TEST(PolygonCutTest, LoopFarFromTheOriginEnds) {
  // Rounding this far out makes the midpoint of the closing edge test as
  // inside; taking that edge as a diagonal would split off the loop itself.
  const Points loop = {{-6744311837.2889156, 3285991443.3832936},
                       {-6756891072.2257586, 3298191324.4521523},
                       {-6768035957.6482534, 3295912441.8337898},
                       {-6767832734.494669, 3282709175.0540104},
                       {-6758053452.5981674, 3285600940.1720438}};
  std::vector<Face> faces = CutOne(loop);
  ASSERT_FALSE(faces.empty());
  // Cutting n corners into triangles gives n - 2 faces, so 3 is the limit here. More would mean
  // that pieces were split off without getting smaller.
  EXPECT_LE(faces.size(), loop.size() - 2);
  double total = 0.0;
  for (const Face& f : faces) total += AbsArea(f.v);
  EXPECT_NEAR(total / AbsArea(loop), 1.0, 1e-9);
}

TEST(PolygonCutTest, FaceListGrowsTenAtATime) {
  Loops loops;
  loops.Add(RegularPolygon(64, 100));
  std::vector<lop> recs = loops.Records();
  int order = 0;
  // Quads alone need (64 - 2) / 2 = 31 places. From 3 the capacity goes through 13 and 23 to 33.
  FaceList list(3);
  ASSERT_EQ(list.capacity, 3);
  CutPgn(1, &order, recs.data(), &list.capacity, &list.count, &list.faces);
  EXPECT_EQ(list.count, 31);  // each quad takes two points off the rest
  EXPECT_EQ(list.capacity, 33);
}

TEST(PolygonCutTest, UnallocatedOrUnusableFaceListIsNotWrittenThrough) {
  Loops loops;
  loops.Add(SquarePoints(0, 0, 10));
  std::vector<lop> recs = loops.Records();
  int order = 0;

  FaceList unallocated;
  unallocated.capacity = 5;  // claimed, but the list was never allocated
  CutPgn(1, &order, recs.data(), &unallocated.capacity, &unallocated.count, &unallocated.faces);
  ASSERT_EQ(unallocated.count, 1);
  ASSERT_NE(unallocated.faces, nullptr);
  EXPECT_EQ(unallocated.capacity, 15);

  FaceList unusable;
  // One growth step brings this capacity to 0, which leaves no room for a face, so the cut has to
  // give up and leave the list empty.
  unusable.capacity = -kFaceListGrowth;
  CutPgn(1, &order, recs.data(), &unusable.capacity, &unusable.count, &unusable.faces);
  EXPECT_EQ(unusable.count, 0);
  EXPECT_EQ(unusable.faces, nullptr);
}

TEST(PolygonCutTest, ValidLoopsRunCounterClockwiseWithHolesAfterTheirOutline) {
  Loops loops;
  loops.Add(SquarePoints(5, 5, 2));             // hole of the outline
  loops.Add(Reversed(SquarePoints(0, 0, 50)));  // outline, clockwise
  loops.Add(SquarePoints(100, 0, 1e-3));        // dropped
  loops.Add(SquarePoints(20, 20, 10));          // larger hole of the outline
  std::vector<lop> recs = loops.Records();
  Numbers numbers = {0, 1, 2, 3};
  lop valid[4];
  int parent[4];
  int order[4];
  int count = 0;
  ASSERT_TRUE(ChkLopInc(4, numbers.data(), recs.data(), &count, valid, parent, order));
  ASSERT_EQ(count, 3);
  // Positions in valid, not in the input: input loop 3 has moved up to 2. Parent 1 is the outline
  // at valid[1], which comes first, with its holes after it.
  EXPECT_EQ(Numbers(order, order + 3), (Numbers{1, 0, 2}));
  EXPECT_EQ(Numbers(parent, parent + 3), (Numbers{1, -1, 1}));
  // Turning the outline round reverses its numbers along with its points, so 4 to 7 read 7 to 4.
  EXPECT_EQ(Numbers(valid[1].edg, valid[1].edg + 4), (Numbers{7, 6, 5, 4}));
  for (int k = 0; k < count; ++k) {
    EXPECT_GT(GetLopArea(valid[k].num, valid[k].v), 0.0);
    FreeLop(&valid[k]);
  }
}

}  // namespace
