/*
 * Checks how edit lines are added, moved, removed and put back in a stepped section, and what each
 * step does to the mesh. The tests compare vertex, edge and face counts, strip borders and surface
 * heights after an edit. They follow the calling order the section needs: a line is marked dead
 * before RemoveLine and live again after InsertLine, and OnLineChanged follows a SetPos that is
 * meant to reach the borders. The expected numbers rest on a rectangle from -10000 to 10000 and a
 * spacing of 10.
 */
#include <gtest/gtest.h>

#include "model/elements/sections/sections/tests/SectionFixture.h"

namespace {

struct Counts {
  int vertices;
  int edges;
  int faces;
};

Counts CountsOf(const CSlp& section) {
  return {section.m_vertices.GetSize(), section.m_edges.GetSize(), section.m_faces.GetSize()};
}

void ExpectCounts(const CSlp& section, Counts want) {
  const Counts have = CountsOf(section);
  EXPECT_EQ(have.vertices, want.vertices);
  EXPECT_EQ(have.edges, want.edges);
  EXPECT_EQ(have.faces, want.faces);
}

// The strips' quadrilaterals run left to right, each from the previous line to the next.
void ExpectStrips(const CZigSlp& section, std::initializer_list<double> borders) {
  const std::vector<double> xs(borders);
  // Stops the helper on a wrong count, because the loop reads one border more than there are
  // faces.
  ASSERT_EQ(section.m_faces.GetSize() + 1, static_cast<int>(xs.size()));
  for (int i = 0; i < section.m_faces.GetSize(); ++i) {
    const CQuad3D quad = section.m_faces[i]->GetQuad();
    EXPECT_EQ(quad.corners[0].x, xs[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(quad.corners[1].x, xs[static_cast<size_t>(i) + 1]) << i;
  }
  EXPECT_TRUE(section.IsSoundMesh());
}

TEST(EditLineTest, AddingLinesSplitsStripsAndKeepsTheirSpacing) {
  SectionPlane plane;
  auto section = plane.Stepped(100.0);
  // The right line is added first, so the check on m_lines[0] below shows that the list is sorted
  // by position and not by order of adding.
  ASSERT_NE(section->AddLine(5000.0, 100.0), nullptr);
  ASSERT_NE(section->AddLine(-5000.0, 100.0), nullptr);
  // The bare section has 4 vertices, 4 edges and 1 face, and a line adds 2, 3 and 1.
  ExpectCounts(*section, {8, 10, 3});
  ExpectStrips(*section, {-10000.0, -5000.0, 5000.0, 10000.0});
  EXPECT_EQ(section->m_lines[0]->m_pos, -5000.0);

  // Distances to the line at 5000 are 5, 9.99 and exactly 10; the last is accepted. The borders
  // themselves are allowed, half a unit beyond them is not.
  const struct {
    double pos;
    bool accepted;
  } cases[] = {{5005.0, false},   {4990.01, false}, {5010.0, true},  {-10000.0, true},
               {-10000.5, false}, {10000.0, true},  {10000.5, false}};
  for (const auto& c : cases) {
    // A fresh copy for each case, so that an accepted line cannot get in the way of the next
    // position.
    auto probe = section->Clone();
    auto* stepped = static_cast<CZigSlp*>(probe.get());
    EXPECT_EQ(stepped->AddLine(c.pos, 100.0) != nullptr, c.accepted) << c.pos;
    EXPECT_TRUE(stepped->IsSoundMesh()) << c.pos;
  }
}

TEST(EditLineTest, AddLineAtKeepsTheShape) {
  SectionPlane plane;
  auto section = plane.Stepped();
  section->AddLine(-5000.0, 0.0);
  section->AddLine(5000.0, 1000.0);
  CSlpEdg* line = section->AddLineAt(2500.0);
  ASSERT_NE(line, nullptr);
  // Three quarters of the way from -5000 to 5000, so three quarters of the rise from 0 to 1000.
  EXPECT_DOUBLE_EQ(line->m_height, 750.0);
  EXPECT_DOUBLE_EQ(section->GetZ(CVector2D(0.0, 0.0)), 500.0);
  EXPECT_EQ(section->AddLineAt(2505.0), nullptr);
}

TEST(EditLineTest, MovingALineStaysBetweenItsNeighbours) {
  SectionPlane plane;
  auto section = plane.Stepped();
  section->AddLine(-5000.0, 0.0);
  CSlpEdg* middle = section->AddLine(0.0, 0.0);
  section->AddLine(5000.0, 0.0);
  // The neighbours at -5000 and 5000 leave the range -4990 to 4990, ends included. The accepted
  // 1234 comes last because the checks after the loop expect the line there.
  const struct {
    double pos;
    int accepted;
  } cases[] = {{-4990.0, 1}, {4990.0, 1}, {-4990.5, 0}, {4990.5, 0}, {1234.0, 1}};
  for (const auto& c : cases) EXPECT_EQ(middle->SetPos(c.pos, 0.0), c.accepted) << c.pos;
  EXPECT_EQ(middle->m_pos, 1234.0);
  EXPECT_EQ(middle->m_line.start, CVector2D(1234.0, -10000.0));
  // The strips follow the moved edge.
  EXPECT_EQ(section->m_faces[1]->GetQuad().corners[1].x, 1234.0);
  EXPECT_EQ(section->m_faces[2]->GetQuad().corners[0].x, 1234.0);
  // A dead line refuses to move even to a free position.
  middle->SetAlive(false);
  EXPECT_EQ(middle->SetPos(0.0, 0.0), 0);
}

TEST(EditLineTest, OuterLinesCarryTheBorders) {
  SectionPlane plane;
  auto section = plane.Stepped();
  CSlpEdg* first = section->AddLine(-5000.0, 0.0);
  CSlpEdg* middle = section->AddLine(0.0, 0.0);
  CSlpEdg* last = section->AddLine(5000.0, 0.0);
  ASSERT_EQ(first->SetPos(-5000.0, 800.0), 1);
  section->OnLineChanged(first);
  EXPECT_EQ(section->m_vertices[0]->z, 800.0);
  EXPECT_EQ(section->m_vertices[2]->z, 800.0);
  EXPECT_EQ(section->m_vertices[1]->z, 0.0);
  // A line between two others leaves the borders at the heights of the outer lines, 800 and 0.
  ASSERT_EQ(middle->SetPos(0.0, 400.0), 1);
  section->OnLineChanged(middle);
  EXPECT_EQ(section->m_vertices[0]->z, 800.0);
  EXPECT_EQ(section->m_vertices[3]->z, 0.0);
  ASSERT_EQ(last->SetPos(5000.0, 300.0), 1);
  section->OnLineChanged(last);
  EXPECT_EQ(section->m_vertices[1]->z, 300.0);
  EXPECT_EQ(section->m_vertices[3]->z, 300.0);
}

TEST(EditLineTest, RemovedLinesComeBackAndStillBoundTheirNeighbours) {
  SectionPlane plane;
  auto section = plane.Stepped();
  CSlpEdg* left = section->AddLine(-5000.0, 0.0);
  CSlpEdg* middle = section->AddLine(0.0, 600.0);
  section->AddLine(5000.0, 0.0);
  // Three lines on the bare section make 10 vertices, 13 edges and 4 faces.
  const Counts three = CountsOf(*section);

  middle->SetAlive(false);
  ASSERT_EQ(section->RemoveLine(middle), 1);
  ExpectCounts(*section, {three.vertices - 2, three.edges - 3, three.faces - 1});
  ExpectStrips(*section, {-10000.0, -5000.0, 5000.0, 10000.0});
  // Both neighbours are at 0, so the peak of 600 goes with the line.
  EXPECT_DOUBLE_EQ(section->GetZ(CVector2D(0.0, 0.0)), 0.0);
  // The dead line still limits how far its neighbour moves.
  EXPECT_EQ(left->SetPos(-5.0, 0.0), 0);
  EXPECT_EQ(left->SetPos(-10.0, 0.0), 1);
  ASSERT_EQ(left->SetPos(-5000.0, 0.0), 1);

  // Put back at its own height, it restores the shape.
  ASSERT_EQ(section->InsertLine(middle, 1), 1);
  middle->SetAlive(true);
  ExpectCounts(*section, three);
  ExpectStrips(*section, {-10000.0, -5000.0, 0.0, 5000.0, 10000.0});
  EXPECT_DOUBLE_EQ(section->GetZ(CVector2D(0.0, 0.0)), 600.0);

  // A line added where a dead one lies is accepted.
  middle->SetAlive(false);
  ASSERT_EQ(section->RemoveLine(middle), 1);
  CSlpEdg* again = section->AddLine(0.0, 200.0);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(section->IsSoundMesh());
  // Put back without its height while another line stands there: refused.
  EXPECT_EQ(section->InsertLine(middle, 0), 0);
  // The first call takes the dead entry off the list, so the second finds nothing to delete and
  // answers 0.
  EXPECT_EQ(section->m_lines.Delete(middle), 1);
  EXPECT_EQ(section->m_lines.Delete(middle), 0);
}

TEST(EditLineTest, RemovingTheOuterLineLeavesTheBorderHeight) {
  SectionPlane plane;
  auto section = plane.Stepped();
  CSlpEdg* only = section->AddLine(0.0, 700.0);
  // The only line is first and last at once, so all four corners take its height.
  EXPECT_EQ(section->m_vertices[0]->z, 700.0);
  EXPECT_EQ(section->m_vertices[3]->z, 700.0);
  only->SetAlive(false);
  ASSERT_EQ(section->RemoveLine(only), 1);
  ExpectCounts(*section, {4, 4, 1});
  EXPECT_EQ(section->m_vertices[1]->z, 700.0);
  EXPECT_TRUE(section->IsSoundMesh());
  // The first removal cleared the line's edge, which is what makes the second one answer 0.
  EXPECT_EQ(section->RemoveLine(only), 0);
}

TEST(EditLineTest, ArrowsPointOutwardsAtBothEnds) {
  SectionPlane plane;
  auto section = plane.Stepped();
  CSlpEdg* line = section->AddLine(0.0, 0.0);
  // Corner 0 is the tip, on the border; corners 1 and 2 form the base, one arrow length inside the
  // rectangle.
  EXPECT_EQ(line->m_startArrow.corners[0], CVector2D(0.0, -10000.0));
  EXPECT_EQ(line->m_startArrow.corners[1].y, -10000.0 + CSlpEdg::kArrowLength);
  EXPECT_EQ(line->m_endArrow.corners[0], CVector2D(0.0, 10000.0));
  EXPECT_EQ(line->m_endArrow.corners[1].y, 10000.0 - CSlpEdg::kArrowLength);
  EXPECT_NEAR(std::abs(line->m_endArrow.corners[1].x - line->m_endArrow.corners[2].x), 2 * CSlpEdg::kArrowHalfBase,
              1e-9);
  // A quarter turn anticlockwise takes the local start (0, -10000) to (10000, 0) in the world.
  section->SetAngle(3.14159265358979323846 / 2);
  const CLine2D world = line->GetWorldLine();
  EXPECT_NEAR(world.start.x, 10000.0, 1e-6);
  EXPECT_NEAR(world.start.y, 0.0, 1e-6);
}

TEST(EditLineTest, LineIndicesCountLiveEntriesOnly) {
  SectionPlane plane;
  auto section = plane.Stepped();
  CSlpEdg* a = section->AddLine(-5000.0, 0.0);
  CSlpEdg* b = section->AddLine(0.0, 0.0);
  CSlpEdg* c = section->AddLine(5000.0, 0.0);
  b->SetAlive(false);
  EXPECT_EQ(section->m_lines.GetLiveIndex(a), 0);
  // A dead line has no live index, and the lines after it move up by one.
  EXPECT_EQ(section->m_lines.GetLiveIndex(b), -1);
  EXPECT_EQ(section->m_lines.GetLiveIndex(c), 1);
  EXPECT_EQ(section->m_lines.GetLive(1), c);
  // The dead entry still counts in the list index of a new line.
  const CZigSlp::LinePos at = section->CheckLinePos(2000.0);
  ASSERT_TRUE(at.ok);
  EXPECT_EQ(at.listIndex, 2);
  EXPECT_EQ(at.faceIndex, 1);
}

}  // namespace
