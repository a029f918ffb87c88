#include <gtest/gtest.h>

#include <vector>

#include "model/elements/sections/sections/tests/SectionFixture.h"

namespace {

// Marks the frame and its lines dead, as the tools do before removing it.
void Kill(CSlpFrm* frame) {
  frame->SetAlive(false);
  for (CSlpEdg* line : frame->m_lines) line->SetAlive(false);
}

// The height of the surface at a point, from the face that holds it.
double ZAt(CSlp& section, double x, double y) { return section.GetZ(CVector2D(x, y)); }

TEST(EditFrameTest, FramesNestAndNeverCross) {
  SectionPlane plane;
  auto section = plane.Raised();
  CSlpFrm* outer = section->AddFrame(CVector3D(5000.0, 5000.0, 1000.0));
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(section->m_frames.GetSize(), 1);
  ASSERT_EQ(section->m_xLines.GetSize(), 2);
  ASSERT_EQ(section->m_yLines.GetSize(), 2);
  EXPECT_EQ(section->m_xLines[0]->m_pos, -5000.0);
  EXPECT_EQ(section->m_yLines[1]->m_pos, 5000.0);
  EXPECT_EQ(section->m_faces.GetSize(), 5);
  EXPECT_EQ(outer->m_height, 1000.0);
  EXPECT_TRUE(section->IsSoundMesh());
  // The outermost frame's height reaches the border.
  EXPECT_DOUBLE_EQ(ZAt(*section, 0.0, 0.0), 1000.0);
  EXPECT_DOUBLE_EQ(ZAt(*section, 8000.0, 0.0), 1000.0);

  CSlpFrm* inner = section->AddFrame(CVector3D(-2000.0, 2000.0, 1500.0));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(section->m_frames[1], inner);
  EXPECT_EQ(section->m_faces.GetSize(), 9);
  EXPECT_TRUE(section->IsSoundMesh());
  EXPECT_DOUBLE_EQ(ZAt(*section, 0.0, 0.0), 1500.0);
  EXPECT_DOUBLE_EQ(ZAt(*section, 0.0, 3500.0), 1250.0);  // half way up the band
  EXPECT_DOUBLE_EQ(ZAt(*section, 7000.0, 7000.0), 1000.0);

  // Crossing a frame, near a line, outside the rectangle; inside all but
  // with its own sides together (a click on the centre line) or nearer than 10.
  const struct {
    CVector3D size;
  } refused[] = {{{2000.0, 6000.0, 0.0}}, {{5005.0, 3000.0, 0.0}}, {{11000.0, 1000.0, 0.0}}, {{1995.0, 1000.0, 0.0}},
                 {{1000.0, 0.0, 0.0}},    {{0.0, 1000.0, 0.0}},    {{1000.0, 4.9, 0.0}}};
  for (const auto& c : refused) EXPECT_EQ(section->AddFrame(c.size), nullptr) << c.size.x << " " << c.size.y;

  // A frame around both goes to the front of the list.
  CSlpFrm* around = section->AddFrame(CVector3D(8000.0, 7000.0, 200.0));
  ASSERT_NE(around, nullptr);
  EXPECT_EQ(section->m_frames[0], around);
  EXPECT_TRUE(section->IsSoundMesh());
  EXPECT_DOUBLE_EQ(ZAt(*section, 9000.0, 0.0), 200.0);
  EXPECT_DOUBLE_EQ(ZAt(*section, 6500.0, 0.0), 600.0);
  EXPECT_DOUBLE_EQ(ZAt(*section, 0.0, 0.0), 1500.0);
}

TEST(EditFrameTest, AFrameMovesAsOneAndTheOutermostCarriesTheBorder) {
  SectionPlane plane;
  auto section = plane.Raised();
  CSlpFrm* outer = section->AddFrame(CVector3D(5000.0, 5000.0, 0.0));
  CSlpFrm* inner = section->AddFrame(CVector3D(2000.0, 2000.0, 0.0));
  CSlpEdg* left = inner->m_lines[CSlpFrm::kLeft];
  ASSERT_EQ(left->SetPos(-2500.0, 900.0), 1);
  section->OnLineChanged(left);
  for (const CSlpEdg* line : inner->m_lines) EXPECT_EQ(line->m_height, 900.0);
  EXPECT_EQ(inner->m_height, 900.0);
  EXPECT_EQ(section->m_vertices[0]->z, 0.0);

  CSlpEdg* top = outer->m_lines[CSlpFrm::kTop];
  ASSERT_EQ(top->SetPos(6000.0, 400.0), 1);
  section->OnLineChanged(top);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(section->m_vertices[i]->z, 400.0);
  EXPECT_EQ(outer->m_height, 400.0);
  EXPECT_DOUBLE_EQ(ZAt(*section, 0.0, 7000.0), 400.0);
  // A frame line moves only between its neighbours in its own list.
  EXPECT_EQ(top->SetPos(1995.0, 400.0), 0);
  EXPECT_EQ(top->SetPos(2010.0, 400.0), 1);
  EXPECT_TRUE(section->IsSoundMesh());
}

TEST(EditFrameTest, RemovedFramesComeBackInPlace) {
  SectionPlane plane;
  auto section = plane.Raised();
  CSlpFrm* outer = section->AddFrame(CVector3D(6000.0, 6000.0, 300.0));
  CSlpFrm* middle = section->AddFrame(CVector3D(4000.0, 4000.0, 600.0));
  CSlpFrm* inner = section->AddFrame(CVector3D(2000.0, 2000.0, 900.0));
  ASSERT_NE(inner, nullptr);
  const int vertices = section->m_vertices.GetSize();

  Kill(middle);
  ASSERT_EQ(section->RemoveFrame(middle), 1);
  EXPECT_EQ(section->m_vertices.GetSize(), vertices - 4);
  EXPECT_EQ(section->m_faces.GetSize(), 9);
  // The inner frame's bands now reach the outer frame.
  EXPECT_DOUBLE_EQ(ZAt(*section, 0.0, 4000.0), 600.0);
  // Its lines still bound their neighbours; a frame where it was is accepted.
  EXPECT_EQ(outer->m_lines[CSlpFrm::kRight]->SetPos(4005.0, 300.0), 0);
  CSlpFrm* other = section->AddFrame(CVector3D(3000.0, 5000.0, 100.0));
  ASSERT_NE(other, nullptr);
  Kill(other);
  ASSERT_EQ(section->RemoveFrame(other), 1);

  ASSERT_EQ(section->InsertFrame(middle, 0), 1);
  middle->SetAlive(true);
  EXPECT_EQ(section->m_vertices.GetSize(), vertices);
  EXPECT_EQ(section->m_faces.GetSize(), 13);
  EXPECT_DOUBLE_EQ(ZAt(*section, 0.0, 4000.0), 600.0);
  EXPECT_DOUBLE_EQ(ZAt(*section, 0.0, 3000.0), 750.0);

  // The innermost one gives its inside back to the frame around it.
  Kill(inner);
  ASSERT_EQ(section->RemoveFrame(inner), 1);
  EXPECT_DOUBLE_EQ(ZAt(*section, 0.0, 0.0), 600.0);
  ASSERT_EQ(section->InsertFrame(inner, 1), 1);
  inner->SetAlive(true);
  EXPECT_DOUBLE_EQ(ZAt(*section, 0.0, 0.0), 900.0);

  // Deleting a dead frame as a discarded undo record does.
  Kill(other);
  for (CSlpEdg* line : other->m_lines) EXPECT_EQ(section->LinesOf(line).Delete(line), 1);
  EXPECT_EQ(section->m_frames.Delete(other), 1);
  EXPECT_EQ(section->m_frames.GetSize(), 3);
}

// A frame whose side was moved, taken out and put back (its deletion undone)
// comes back where it stood when it was taken out, not where it was added.
TEST(EditFrameTest, AMovedFrameComesBackWhereItWasTakenOut) {
  const struct {
    int side;
    double pos;
  } cases[] = {
      {CSlpFrm::kLeft, -3000.0}, {CSlpFrm::kRight, 2500.0}, {CSlpFrm::kBottom, -3500.0}, {CSlpFrm::kTop, 1500.0}};
  for (const auto& c : cases) {
    for (const int takeHeight : {0, 1}) {
      SectionPlane plane;
      auto section = plane.Raised();
      section->AddFrame(CVector3D(5000.0, 5000.0, 300.0));
      CSlpFrm* frame = section->AddFrame(CVector3D(2000.0, 2000.0, 600.0));
      ASSERT_NE(frame, nullptr);
      CSlpEdg* moved = frame->m_lines[static_cast<size_t>(c.side)];
      ASSERT_EQ(moved->SetPos(c.pos, 800.0), 1) << c.side;
      section->OnLineChanged(moved);

      Kill(frame);
      ASSERT_EQ(section->RemoveFrame(frame), 1);
      ASSERT_EQ(section->InsertFrame(frame, takeHeight), 1);
      frame->SetAlive(true);
      ASSERT_TRUE(section->IsSoundMesh()) << c.side;
      for (const CSlpEdg* line : frame->m_lines) {
        const CVector3D& start = *line->m_pEdge->m_start;
        EXPECT_EQ(line->IsX() ? start.x : start.y, line->m_pos) << c.side << " " << takeHeight;
        EXPECT_EQ(line->m_height, 800.0) << c.side << " " << takeHeight;
      }
    }
  }
}

// A frame that is already out of the mesh, or whose live neighbour is (as a
// damaged file can leave it), is neither taken out nor put back: the answer
// is 0 and the mesh keeps every point, segment, face and line edge it had.
TEST(EditFrameTest, AFrameOrNeighbourOutOfTheMeshIsRefusedWithoutChange) {
  enum Case { kRemovedTwice, kRemovedAroundAnInnerWithoutMesh, kPutBackInsideAnOuterWithoutMesh };
  for (const Case c : {kRemovedTwice, kRemovedAroundAnInnerWithoutMesh, kPutBackInsideAnOuterWithoutMesh}) {
    SectionPlane plane;
    auto section = plane.Raised();
    CSlpFrm* outer = section->AddFrame(CVector3D(5000.0, 5000.0, 300.0));
    CSlpFrm* inner = section->AddFrame(CVector3D(2000.0, 2000.0, 600.0));
    ASSERT_NE(inner, nullptr);
    if (c == kRemovedAroundAnInnerWithoutMesh) {
      ASSERT_EQ(section->RemoveFrame(inner), 1);  // left live
      Kill(outer);
    } else {
      Kill(inner);
      ASSERT_EQ(section->RemoveFrame(inner), 1);
      if (c == kPutBackInsideAnOuterWithoutMesh) ASSERT_EQ(section->RemoveFrame(outer), 1);  // left live
    }
    const auto edgesOf = [&] {
      std::vector<const CVtxRef*> edges;
      for (const CSlpFrm* frame : {outer, inner}) {
        for (const CSlpEdg* line : frame->m_lines) edges.push_back(line->m_pEdge);
      }
      return edges;
    };
    const int vertices = section->m_vertices.GetSize();
    const int segments = section->m_edges.GetSize();
    const int faces = section->m_faces.GetSize();
    const std::vector<const CVtxRef*> edges = edgesOf();

    const int answer = c == kRemovedTwice                      ? section->RemoveFrame(inner)
                       : c == kRemovedAroundAnInnerWithoutMesh ? section->RemoveFrame(outer)
                                                               : section->InsertFrame(inner, 0);
    EXPECT_EQ(answer, 0) << c;
    EXPECT_EQ(section->m_vertices.GetSize(), vertices) << c;
    EXPECT_EQ(section->m_edges.GetSize(), segments) << c;
    EXPECT_EQ(section->m_faces.GetSize(), faces) << c;
    EXPECT_EQ(edgesOf(), edges) << c;
  }
}

TEST(EditFrameTest, NestDepthCountsFramesOnEitherSide) {
  SectionPlane plane;
  auto section = plane.Raised();
  section->AddFrame(CVector3D(5000.0, 5000.0, 0.0));
  section->AddFrame(CVector3D(2000.0, 2000.0, 0.0));
  const struct {
    double pos;
    bool ok;
    int index;
    int depth;
  } cases[] = {{-8000.0, true, 0, 0}, {-3000.0, true, 1, 1}, {0.0, true, 2, 2},
               {3000.0, true, 3, 1},  {9000.0, true, 4, 0},  {2005.0, false, 0, 0}};
  for (const auto& c : cases) {
    const CUneSlp::NestPos at = section->GetNestDepth(c.pos, 1);
    EXPECT_EQ(at.ok, c.ok) << c.pos;
    if (!c.ok) continue;
    EXPECT_EQ(at.listIndex, c.index) << c.pos;
    EXPECT_EQ(at.depth, c.depth) << c.pos;
  }
  EXPECT_EQ(section->m_frames.GetLive(5, 1), nullptr);
  EXPECT_EQ(section->m_frames.GetLive(-1, 0), nullptr);
}

}  // namespace
