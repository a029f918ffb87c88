/*
 * Checks the geometry and editing of sections in memory: base mesh, height range, clearance,
 * presets, placing, surface height and cloning. Tests build a section on SectionPlane, change it
 * through its own methods, then read its vertices, lines, frames and faces directly. IsSoundMesh
 * closes the tests that rebuild or copy a mesh. PlaceVertices turns the vertices themselves, so
 * each successful call has to be matched by a RestoreVertices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/elements/sections/sections/tests/SectionFixture.h"

namespace {

TEST(SectionTest, BaseMeshSpansTheOwnersRectangleCounterClockwise) {
  SectionPlane plane;
  auto flat = plane.Flat(2500.0, CModelContext::kSlpCeiling);
  const CQuad3D quad = flat->m_faces[0]->GetQuad();
  EXPECT_EQ(quad.corners[0], CVector3D(-10000.0, -10000.0, 2500.0));
  EXPECT_EQ(quad.corners[1], CVector3D(10000.0, -10000.0, 2500.0));
  EXPECT_EQ(quad.corners[2], CVector3D(10000.0, 10000.0, 2500.0));
  EXPECT_EQ(quad.corners[3], CVector3D(-10000.0, 10000.0, 2500.0));
  EXPECT_GT(quad.normal.z, 0.999);
  EXPECT_EQ(flat->m_upperHeight, 2500.0);
}

TEST(SectionTest, HeightsOfAnEmptySection) {
  CEvnSlp empty;
  // With no vertices the range stays inverted: the minimum is 1e10, and a depth of -2e10 is what
  // -1e10 - 1e10 gives. Callers can't take the depth to be positive without a mesh.
  EXPECT_EQ(empty.GetMinHeight(), 1e10);
  EXPECT_EQ(empty.GetDepth(), -2e10);
}

TEST(SectionTest, IsClearKeepsAwayFromTheSectionStrictly) {
  SectionPlane plane;
  auto ceiling = plane.Flat(2500.0, CModelContext::kSlpCeiling);
  auto floor = plane.Flat(2500.0, CModelContext::kSlpFloor);
  // A ceiling is clear of heights below it and a floor of heights above it; the section's own
  // height, 2500, is clear for neither.
  const struct {
    CSlp* section;
    double height;
    int clear;
  } cases[] = {{ceiling.get(), 2500.0, 0}, {ceiling.get(), 2499.0, 1}, {ceiling.get(), 2501.0, 0},
               {floor.get(), 2500.0, 0},   {floor.get(), 2501.0, 1},   {floor.get(), 2499.0, 0}};
  for (const auto& c : cases) EXPECT_EQ(c.section->IsClear(c.height), c.clear) << c.height;
}

TEST(SectionTest, SetHeightMovesTheLowestVertexThere) {
  SectionPlane plane;
  auto stairs = plane.Stepped(0.0);
  stairs->ApplyPreset(4);
  ASSERT_EQ(stairs->m_lines.GetSize(), 10);
  EXPECT_EQ(stairs->m_upperHeight, 1000.0);
  // The whole shape shifts by one amount, so the range 0 to 1000 becomes 2500 to 3500 and the
  // depth stays 1000. The lines keep their own m_height, which has to shift along with the
  // vertices.
  stairs->SetHeight(2500.0);
  double low = 0.0;
  double high = 0.0;
  stairs->GetHeightRange(low, high);
  EXPECT_DOUBLE_EQ(low, 2500.0);
  EXPECT_DOUBLE_EQ(high, 3500.0);
  EXPECT_DOUBLE_EQ(stairs->m_lines[0]->m_height, 2500.0);
  EXPECT_DOUBLE_EQ(stairs->m_lines[9]->m_height, 3500.0);
  EXPECT_DOUBLE_EQ(stairs->GetDepth(), 1000.0);
}

TEST(SectionTest, PresetsBuildTheirLinesAndFrames) {
  SectionPlane plane;
  const struct {
    int preset;
    int lines;
    double low;
    double high;
  } stepped[] = {{1, 2, 0.0, 0.0}, {3, 4, 2000.0, 3750.0}, {4, 10, 0.0, 1000.0}, {5, 9, 1500.0, 3500.0}};
  for (const auto& c : stepped) {
    auto section = plane.Stepped(0.0, CModelContext::kSlpCeiling);
    section->ApplyPreset(c.preset);
    EXPECT_EQ(section->m_lines.GetSize(), c.lines) << c.preset;
    // The lines run side by side across the rectangle, so each one splits one face in two: 10
    // lines give 11 faces.
    EXPECT_EQ(section->m_faces.GetSize(), c.lines + 1) << c.preset;
    double low = 0.0;
    double high = 0.0;
    section->GetHeightRange(low, high);
    EXPECT_NEAR(low, c.low, 1e-9) << c.preset;
    EXPECT_NEAR(high, c.high, 1e-9) << c.preset;
    EXPECT_TRUE(section->IsSoundMesh()) << c.preset;
  }
  auto raised = plane.Raised(100.0);
  raised->ApplyPreset(2);
  EXPECT_EQ(raised->m_frames.GetSize(), 1);
  // The four bands around the frame and the face inside it.
  EXPECT_EQ(raised->m_faces.GetSize(), 5);
  EXPECT_EQ(raised->GetMinHeight(), 100.0);
  // A second preset starts again from the base mesh.
  raised->ApplyPreset(2);
  EXPECT_EQ(raised->m_frames.GetSize(), 1);
  // Four corners of the rectangle and four of the frame. Had the first preset's frame stayed in
  // the mesh, there would be more.
  EXPECT_EQ(raised->m_vertices.GetSize(), 8);
  EXPECT_TRUE(raised->IsSoundMesh());
}

TEST(SectionTest, PlacingTurnsAboutTheCentreAndNests) {
  SectionPlane plane;
  auto section = plane.Stepped();
  section->m_center = CVector2D(1000.0, 0.0);
  // An angle this small counts as no turn. Really turning by it would move the first corner by
  // about 7 units, which the exact comparison below would show.
  section->SetAngle(0.0005);
  EXPECT_EQ(section->PlaceVertices(), 0);
  EXPECT_EQ(*section->m_vertices[0], CVector3D(-10000.0, -10000.0, 0.0));
  EXPECT_EQ(section->RestoreVertices(), 0);

  section->SetAngle(std::numbers::pi / 2);
  // From the centre the corner lies at (-11000, -10000); a quarter turn makes that (10000,
  // -11000), and adding the centre back gives (11000, -11000).
  ASSERT_EQ(section->PlaceVertices(), 1);
  // (-10000, -10000) turned a quarter about (1000, 0).
  EXPECT_NEAR(section->m_vertices[0]->x, 11000.0, 1e-6);
  EXPECT_NEAR(section->m_vertices[0]->y, -11000.0, 1e-6);
  const CVector3D placed = *section->m_vertices[0];
  EXPECT_EQ(section->PlaceVertices(), 1);  // nested: stays placed once
  EXPECT_EQ(*section->m_vertices[0], placed);
  // Two placings need two restores. The first only undoes the nesting and returns 0, the second
  // puts the local vertices back and returns 1, and one more finds nothing to restore.
  EXPECT_EQ(section->RestoreVertices(), 0);
  EXPECT_EQ(*section->m_vertices[0], placed);
  EXPECT_EQ(section->RestoreVertices(), 1);
  EXPECT_EQ(*section->m_vertices[0], CVector3D(-10000.0, -10000.0, 0.0));
  EXPECT_EQ(section->RestoreVertices(), 0);
}

TEST(SectionTest, GetZReadsTheTurnedSurface) {
  SectionPlane plane;
  auto section = plane.Stepped();
  section->AddLine(-5000.0, 0.0);
  section->AddLine(5000.0, 1000.0);
  // The point is halfway between the lines at x = -5000 and x = 5000, so it reads half of 1000; y
  // plays no part.
  EXPECT_DOUBLE_EQ(section->GetZ(CVector2D(0.0, 3000.0)), 500.0);
  section->SetAngle(std::numbers::pi / 2);
  // Turned a quarter: the slope now rises along +y.
  EXPECT_NEAR(section->GetZ(CVector2D(3000.0, -2500.0)), 250.0, 1e-6);
  // Beyond the upper line the surface stays level. The point before it lies a quarter of the way
  // up the slope, 2500 of 10000, hence 250.
  EXPECT_NEAR(section->GetZ(CVector2D(0.0, 8000.0)), 1000.0, 1e-6);
  EXPECT_EQ(section->PlaceVertices(), 1);  // GetZ left the vertices local
  section->RestoreVertices();
}

TEST(SectionTest, CloneCopiesTheLiveShapeIntoItsOwnMesh) {
  SectionPlane plane;
  auto section = plane.Stepped(0.0, CModelContext::kSlpCeiling);
  section->m_center = CVector2D(10.0, 20.0);
  section->SetAngle(0.5);
  CSlpEdg* left = section->AddLine(-5000.0, 100.0);
  CSlpEdg* middle = section->AddLine(0.0, 200.0);
  section->AddLine(5000.0, 300.0);
  // The line is marked dead before it is removed. The clone below must hold just the two lines
  // that are left.
  middle->SetAlive(false);
  ASSERT_EQ(section->RemoveLine(middle), 1);

  std::unique_ptr<CSlp> copy = section->Clone();
  auto* stepped = dynamic_cast<CZigSlp*>(copy.get());
  ASSERT_NE(stepped, nullptr);
  EXPECT_EQ(stepped->GetWhich(), CModelContext::kSlpCeiling);
  EXPECT_EQ(stepped->m_angle, 0.5);
  EXPECT_EQ(stepped->m_center, section->m_center);
  ASSERT_EQ(stepped->m_lines.GetSize(), 2);
  EXPECT_EQ(stepped->m_lines[0]->m_pos, -5000.0);
  EXPECT_EQ(stepped->m_lines[0]->m_pOwner, stepped);
  // The copy's lines must refer to the copy's own edges and owner; a shared edge would let an edit
  // of one section change the other.
  EXPECT_NE(stepped->m_lines[0]->m_pEdge, left->m_pEdge);
  EXPECT_EQ(stepped->m_vertices.GetSize(), section->m_vertices.GetSize());
  EXPECT_TRUE(stepped->IsSoundMesh());

  auto raised = plane.Raised();
  raised->ApplyPreset(2);
  raised->AddFrame(CVector3D(2000.0, 2000.0, 500.0));
  std::unique_ptr<CSlp> raisedCopy = raised->Clone();
  auto* frames = dynamic_cast<CUneSlp*>(raisedCopy.get());
  ASSERT_NE(frames, nullptr);
  ASSERT_EQ(frames->m_frames.GetSize(), 2);
  EXPECT_EQ(frames->m_yLines[0]->m_isX, 0);
  // The sides of the second frame must point back at the copied frame, not at the frame in the
  // source.
  EXPECT_EQ(frames->m_frames[1]->m_lines[CSlpFrm::kBottom]->m_pFrame, frames->m_frames[1]);
  EXPECT_TRUE(frames->IsSoundMesh());
}

}  // namespace
