#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "model/document/doc/WallIndexScope.h"
#include "model/elements/structure/walls/WallIndex.h"
#include "model/tests/WallDocFixture.h"

namespace {

// Each wall's end joins and crossings as its own walk finds them now, with
// walls named by their place in the document's list.
std::string JoinsFound(const CModelDoc& doc) {
  const std::vector<CWall*>& walls = doc.m_walls;
  const auto name = [&walls](const CWall* wall) {
    for (size_t i = 0; i < walls.size(); ++i) {
      if (walls[i] == wall) return static_cast<int>(i);
    }
    return -1;
  };
  const auto join = [&](std::ostringstream& out, const CWallJoin& j) {
    out << " [" << int{j.m_kind} << ' ' << int{j.m_end} << ' ' << j.m_t << ' ' << name(j.m_pCross) << ' '
        << name(j.m_pRight) << ' ' << name(j.m_pLeft) << ' ' << (j.m_pColumn != nullptr);
    for (uint8_t dir : j.m_dir) out << ' ' << int{dir};
    out << ']';
  };
  std::ostringstream out;
  out.precision(17);
  for (CWall* wall : walls) {
    if (!wall->IsAlive()) continue;
    wall->FindJoins();
    wall->FindAllCrossings();
    out << name(wall);
    join(out, wall->m_startJoin);
    join(out, wall->m_endJoin);
    for (int side : {CWall::kRightSide, CWall::kLeftSide}) {
      for (const auto& crossing : wall->GetCrossings(side).GetJoins()) join(out, *crossing);
    }
    out << '\n';
  }
  return out.str();
}

// The walls that a wall marks changed, in the document's order.
std::vector<CWall*> MarkedBy(const CModelDoc& doc, const CWall& wall) {
  for (CWall* other : doc.m_walls) other->m_changed = 0;
  wall.MarkWallsEndingOnIt();
  std::vector<CWall*> marked;
  for (CWall* other : doc.m_walls) {
    if (other->m_changed) marked.push_back(other);
  }
  return marked;
}

}  // namespace

// Walls that look for their joins among the walls the index puts near them
// find what a walk over every wall finds, in the same order: ends shared
// within the tolerance, ends on sides, crossings at a shallow angle far from
// the middle, walls over most of the plan; and with walls far beyond the
// plan, which make every wall near every other.
TEST_F(WallTest, TheIndexOfWallsFindsTheJoinsAWalkOverEveryWallFinds) {
  constexpr double kCell = 3000.0;
  constexpr int kCells = 5;
  // clang-format off
  const std::vector<std::vector<double>> near = {
      {-500, -700, 14500, 14300},              // across the whole grid
      {7000, 1234.5, 9000, 1234.5},            // ends on a side
      {9000.0004, 4500, 10500, 4500},          // an end within the tolerance of a side
      {3000.0003, 3000.0002, 4000, 4000},      // an end within the tolerance of a corner
      {0, 20000, 60000, 20000.5},              // two long walls crossing at a shallow angle
      {0, 20000.5, 60000, 20000},
      {59000, 19000, 59000, 21000},            // crossing both near their far ends
  };
  const std::vector<std::vector<double>> far = {
      {1e7, 1e7, 1e7 + kCell, 1e7},
      {-1e9, 7500, 1e9, 7500},                 // as long as a typed 1e9 makes
  };
  // clang-format on
  for (const bool withFar : {false, true}) {
    SCOPED_TRACE(withFar ? "with walls far beyond the plan" : "one plan");
    doc = NewDoc();
    std::vector<CElement*> walls;
    for (int i = 0; i <= kCells; ++i) {
      for (int j = 0; j < kCells; ++j) {
        walls.push_back(AddWall(kCell * j, kCell * i, kCell * (j + 1), kCell * i));
        walls.push_back(AddWall(kCell * i, kCell * j, kCell * i, kCell * (j + 1)));
      }
    }
    for (const auto& w : near) walls.push_back(AddWall(w[0], w[1], w[2], w[3]));
    if (withFar) {
      for (const auto& w : far) walls.push_back(AddWall(w[0], w[1], w[2], w[3]));
    }
    walls.push_back(AddColumn(6000, 6000));
    RebuildAll(walls);

    const std::string everyWall = JoinsFound(*doc);
    ASSERT_EQ(doc->GetWallIndex(), nullptr);
    const CWallIndexScope byPlace(*doc);
    ASSERT_NE(doc->GetWallIndex(), nullptr);
    EXPECT_EQ(JoinsFound(*doc), everyWall);
  }
}

// A wall moved away marks changed the walls whose joins named it where it
// stood (one that ends on its face far from its ends, one at its end) and
// the one that ends on it where it stands now, with the index of a rebuild
// as with a walk over every wall; a wall that no wall met marks none. A wall
// that found its joins anew under the index is asked too.
TEST_F(WallTest, AMovedWallMarksTheWallsThatMetItWithTheIndexAsWithoutIt) {
  CWall* moved = AddWall(0, 0, 6000, 0);
  CWall* onFace = AddWall(2500, 0, 2500, 3000);
  CWall* atEnd = AddWall(6000, 0, 6000, 3000);
  CWall* later = AddWall(4000, 2000, 4000, 3000);
  CWall* alone = AddWall(0, 8000, 3000, 8000);
  RebuildAll({moved, onFace, atEnd, later, alone});
  ASSERT_TRUE(onFace->m_startJoin.IsMember(moved));
  ASSERT_TRUE(atEnd->m_startJoin.IsMember(moved));
  moved->SetLine(CLine2D({0, -1000}, {6000, -1000}));
  later->SetLine(CLine2D({4000, -1000}, {4000, 3000}));
  alone->SetLine(CLine2D({0, 9000}, {3000, 9000}));

  struct Case {
    const char* what;
    CWall* wall;
    std::vector<CWall*> marked;
  };
  for (const Case& c : {Case{"walls met it", moved, {onFace, atEnd, later}}, Case{"no wall met it", alone, {}}}) {
    SCOPED_TRACE(c.what);
    {
      const CWallIndexScope byPlace(*doc);
      later->FindJoins();
      ASSERT_TRUE(later->m_startJoin.IsMember(moved));
      std::vector<CWall*> naming;
      doc->GetWallIndex()->NamingCandidates(moved, naming);
      EXPECT_NE(std::find(naming.begin(), naming.end(), later), naming.end());
      EXPECT_EQ(MarkedBy(*doc, *c.wall), c.marked);
    }
    EXPECT_EQ(MarkedBy(*doc, *c.wall), c.marked);
  }
}
