/*
 * Checks the reference plane of a document: adding, ordering and refusing axis lines, turning an
 * outline into lines, the stored record, and moving or measuring walls from a line. The tests
 * share one plane spanning -10000 to 10000 both ways, and most expected numbers follow from that
 * span. For the record, a plane is written to bytes, read into a second plane and in several cases
 * written again for comparison. Write puts a type byte first that Read does not consume, so each
 * reader here skips or removes it beforehand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/primitives/Loop.h"
#include "model/elements/measuring/axes/LineElements.h"
#include "model/elements/measuring/axes/MeasureFromLine.h"
#include "model/elements/reference/planes/AxsMsr.h"
#include "model/elements/reference/planes/BasPln.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/tests/ModelFixture.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"

namespace {

class PlaneTest : public ModelTest {
 protected:
  // The base SetUp has to come first, since it starts the engine that makes the document. Both
  // pointers are borrowed and end with the document in TearDown.
  void SetUp() override {
    ModelTest::SetUp();
    doc = NewPlanDoc();
    plane = &doc->m_basPln;
  }

  // Keeps the order in which the plane stores its lines, so comparing the result checks sorting
  // within one type, whatever lies between.
  std::vector<double> Values(int type) const {
    std::vector<double> values;
    for (const auto& line : plane->m_lines) {
      if (line->m_type == type) values.push_back(line->m_value);
    }
    return values;
  }

  CModelDoc* doc = nullptr;
  CPln* plane = nullptr;
};

}  // namespace

TEST_F(PlaneTest, VerticalLinesStayInOrderAndRefuseTakenPlaces) {
  // The lines are added out of order, 1000, then -1000, then 0, so the sorted result comes from
  // the insertion and not from the calls.
  EXPECT_NE(plane->AddAxisX(1000), nullptr);
  EXPECT_NE(plane->AddAxisX(-1000), nullptr);
  EXPECT_NE(plane->AddAxisY(50), nullptr);  // other kinds interleave freely
  EXPECT_NE(plane->AddAxisX(0), nullptr);
  EXPECT_EQ(Values(kTypeAxsX), (std::vector<double>{-1000, 0, 1000}));
  EXPECT_EQ(plane->AddAxisX(0), nullptr);
  // Only an exactly equal value is refused. Half a thousandth away is a place of its own, although
  // outline edges treat such a difference as none.
  EXPECT_NE(plane->AddAxisX(0.0005), nullptr);  // exact comparison
  EXPECT_EQ(plane->AddAxisX(10000.5), nullptr);
  EXPECT_EQ(plane->AddAxisY(-10001), nullptr);
  // A new vertical line spans the plane's y extent.
  const CAxs* line = plane->AddAxisX(500);
  EXPECT_EQ(line->GetLine(), CLine2D({500, -10000}, {500, 10000}));
}

TEST_F(PlaneTest, DeadLinesNeitherBlockNorOrder) {
  CAxs* dead = plane->AddAxisX(500);
  dead->SetAlive(false);
  EXPECT_NE(plane->AddAxisX(500), nullptr);
  EXPECT_NE(plane->AddAxisX(200), nullptr);
  CAxs* only = plane->AddAxisX(2000);
  double low = 0.0;
  double high = 0.0;
  // The neighbours of 2000 are sought among live lines: 500 is nearer than 200 and gives the lower
  // bound, and with nothing above, the plane's extent of 10000 gives the upper one.
  plane->GetAxisRangeX(only, low, high);
  EXPECT_EQ(low, 500.0);
  EXPECT_EQ(high, 10000.0);
  CPln other;
  other.SetExtents(-3000, 3000, -100, 100);
  CAxs* lone = other.AddAxisX(0);
  // With no neighbour on either side, both bounds fall back to the extents.
  other.GetAxisRangeX(lone, low, high);
  EXPECT_EQ(low, -3000.0);
  EXPECT_EQ(high, 3000.0);
}

TEST_F(PlaneTest, DiagonalLinesMustLieInsideAndDiffer) {
  const CLine2D segment({0, 0}, {1000, 1000});
  EXPECT_NE(plane->AddAxisFree(segment), nullptr);
  EXPECT_EQ(plane->AddAxisFree(segment), nullptr);
  // Direction is part of the comparison, so the same segment run backwards counts as a different
  // line.
  EXPECT_NE(plane->AddAxisFree(segment.GetReverse()), nullptr);
  EXPECT_EQ(plane->AddAxisFree({{0, 0}, {10001, 0}}), nullptr);
  EXPECT_EQ(plane->m_lines.back()->m_type, kTypeAxsFre);
  EXPECT_EQ(plane->RemoveAxis(plane->m_lines.back().get()), 1);
  EXPECT_EQ(plane->RemoveAxis(nullptr), 0);
  // Two of the four additions succeeded and one line was removed again, which leaves one. Removing
  // null changed nothing.
  EXPECT_EQ(plane->m_lines.size(), 1u);
}

TEST_F(PlaneTest, OutlineEdgesBecomeLinesByTheirDirection) {
  CLoop3D outline;
  // x differs by less than the tolerance on the first edge only.
  outline.points = {{0, 0, 0}, {0.0005, 5, 0}, {400, 300, 0}, {400, 0, 0}};
  plane->RebuildLines(outline);
  // The loop closes itself: four points give four edges, the last running from (400, 0) back to
  // (0, 0). That edge too is turned round, to run from the smaller to the larger x.
  ASSERT_EQ(plane->m_outlineLines.size(), 4u);
  EXPECT_EQ(plane->m_outlineLines[0]->m_type, kTypeAxsX);
  EXPECT_EQ(plane->m_outlineLines[0]->GetLine().start.y, 0.0);
  EXPECT_EQ(plane->m_outlineLines[1]->m_type, kTypeAxsFre);
  EXPECT_EQ(plane->m_outlineLines[2]->m_type, kTypeAxsX);
  // Running from the smaller to the larger y although the edge runs down.
  EXPECT_EQ(plane->m_outlineLines[2]->GetLine(), CLine2D({400, 0}, {400, 300}));
  EXPECT_EQ(plane->m_outlineLines[3]->m_type, kTypeAxsY);
  EXPECT_EQ(plane->m_outlineLines[3]->GetLine(), CLine2D({0, 0}, {400, 0}));
}

TEST_F(PlaneTest, PlaneRecordLayoutAndRoundTrip) {
  plane->SetExtents(-100, 100, -50, 50);
  plane->AddAxisX(10);
  plane->AddAxisY(20)->SetAlive(false);  // dead lines are not written
  plane->AddAxisFree({{1, 2}, {3, 4}});
  const std::vector<uint8_t> bytes = StoreBytes([this](CArchive& ar) { plane->Write(ar); });
  // Layout of the head: the plane's type byte, the line count, then per line a type byte, start,
  // end and value as doubles, and last the extents as xmin, xmax, ymin, ymax. The count is 2
  // because the dead line is left out. That makes 1 + 4 + 2 * 41 + 32 = 119 bytes.
  const std::vector<uint8_t> head = Concat(
      {LeBytes<uint8_t>(15), LeBytes<int32_t>(2), LeBytes<uint8_t>(19), LeBytes(10.0), LeBytes(-50.0), LeBytes(10.0),
       LeBytes(50.0), LeBytes(10.0), LeBytes<uint8_t>(21), LeBytes(1.0), LeBytes(2.0), LeBytes(3.0), LeBytes(4.0),
       LeBytes(0.0), LeBytes(-100.0), LeBytes(100.0), LeBytes(-50.0), LeBytes(50.0)});
  ASSERT_GT(bytes.size(), head.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);
  // Quad (15 doubles), matrix (16 doubles) and the picture byte follow.
  EXPECT_EQ(bytes.size(), head.size() + (15 + 16) * sizeof(double) + 1);
  EXPECT_EQ(bytes.back(), 0);

  CBasPln copy;
  LoadBytes(bytes, [&](CArchive& ar) {
    uint8_t type = 0;
    // Read begins at the line count, so the type byte has to be taken off the archive first.
    ar >> type;
    copy.Read(ar, doc);
  });
  EXPECT_EQ(copy.m_pDoc, doc);
  EXPECT_EQ(copy.m_lines.size(), 2u);
  EXPECT_EQ(StoreBytes([&copy](CArchive& ar) { copy.Write(ar); }), bytes);
}

// A line of a type outside 19 to 22 leaves its slot empty, and nothing more
// is read for it: the next byte is the next line's type.
TEST_F(PlaneTest, ALineOfAnUnknownTypeLeavesItsSlotEmpty) {
  // Built by hand without the leading type byte, since it goes straight to Read. The count says
  // two lines, but only the second has data behind its type.
  std::vector<uint8_t> bytes = Concat({LeBytes<int32_t>(2),
                                       {23},
                                       {19},
                                       LeBytes(10.0),
                                       LeBytes(-50.0),
                                       LeBytes(10.0),
                                       LeBytes(50.0),
                                       LeBytes(10.0),
                                       LeBytes(-100.0),
                                       LeBytes(100.0),
                                       LeBytes(-50.0),
                                       LeBytes(50.0)});
  // The quad's 15 doubles, followed by an identity matrix of 16.
  for (int i = 0; i < 15; ++i) bytes = Concat({bytes, LeBytes(0.0)});
  for (double v : {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0})
    bytes = Concat({bytes, LeBytes(v)});
  bytes.push_back(0);  // no underlay
  CBasPln target;
  LoadBytes(bytes, [&](CArchive& ar) {
    target.Read(ar, doc);
    // Shows that the reader kept its place: had it taken any data for type 23, it would have
    // swallowed the next line's type and not ended on the last byte.
    EXPECT_EQ(ar.GetPosition(), bytes.size());
  });
  EXPECT_EQ(target.m_xmax, 100.0);
  ASSERT_EQ(target.m_lines.size(), 1u);
  EXPECT_EQ(target.m_lines[0]->m_type, kTypeAxsX);
  EXPECT_EQ(target.m_lines[0]->m_value, 10.0);
}

TEST_F(PlaneTest, FilesBeforeVersionFourHaveNoPictureByte) {
  const std::vector<uint8_t> bytes = StoreBytes([this](CArchive& ar) { plane->Write(ar); });
  CArcVersion version3 = MakeArcVersion(kArcKindModelDocument, 3, kArcDocumentLevel);
  CBasPln target;
  // Cuts off the type byte in front and the picture byte behind, which is why the position
  // expected below is two less than the full size.
  LoadBytes(std::vector<uint8_t>(bytes.begin() + 1, bytes.end() - 1), [&](CArchive& ar) {
    // Read learns the file's version through this pointer, so it must be set before the call. The
    // version object outlives the archive's use of it.
    ar.m_pDocument = &version3;
    target.Read(ar, doc);
    EXPECT_EQ(ar.GetPosition(), static_cast<uint64_t>(bytes.size() - 2));
  });
  EXPECT_EQ(target.m_xmax, 10000.0);
}

TEST_F(PlaneTest, AMeasuringLineIsStretchedToThePlaneAndReadBackAlive) {
  CAxsMsr* measure = plane->SetMeasureAxis({{0, 0}, {10, 10}});
  ASSERT_NE(measure, nullptr);
  EXPECT_TRUE(measure->IsAlive());
  // Only the direction of the given segment survives: the diagonal from (0, 0) to (10, 10) is
  // drawn out to the plane's corners.
  EXPECT_TRUE(measure->GetLine().start.IsEqual({-10000, -10000}));
  EXPECT_TRUE(measure->GetLine().end.IsEqual({10000, 10000}));
  // A second call hands back the same object, so a pointer held from the first call stays valid.
  EXPECT_EQ(plane->SetMeasureAxis({{0, 0}, {0, 1}}), measure);  // one per plane
  EXPECT_EQ(doc->m_state.m_measureChanged, 1);
  const std::vector<uint8_t> bytes = StoreBytes([this](CArchive& ar) { plane->Write(ar); });
  CBasPln copy;
  LoadBytes(std::vector<uint8_t>(bytes.begin() + 1, bytes.end()), [&](CArchive& ar) { copy.Read(ar, doc); });
  ASSERT_NE(copy.m_pMsrAxis, nullptr);
  EXPECT_TRUE(copy.m_pMsrAxis->IsAlive());
  EXPECT_EQ(copy.m_pMsrAxis->m_hasMeasure, 0);
}

TEST_F(PlaneTest, StoredPlanesReadBackByteForByte) {
  for (const char* name : {"lines.rec", "picture.rec"}) {
    // Names the file in a failure message, since both run through the same checks.
    SCOPED_TRACE(name);
    std::ifstream in(std::string(ORV_TEST_DATA) + "/plane/" + name, std::ios::binary);
    const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened gives an empty vector, and this stops the test there instead of
    // reading from nothing.
    ASSERT_FALSE(stored.empty());
    CBasPln read;
    LoadBytes(stored, [&](CArchive& ar) {
      uint8_t type = 0;
      ar >> type;
      read.Read(ar, doc);
    });
    ASSERT_NE(read.m_pMsrAxis, nullptr);
    EXPECT_EQ(StoreBytes([&read](CArchive& ar) { read.Write(ar); }), stored);
  }
}

TEST_F(PlaneTest, WallsAndColumnsOnALineAreGatheredWithTheirPoints) {
  auto* a = new CWall(CLine2D({1000, 0}, {1000, 3000}));
  auto* b = new CWall(CLine2D({-2000, 500}, {1000, 500}));
  // Lies on x = 0 and touches the line nowhere, so it must not be gathered.
  new CWall(CLine2D({0, 0}, {0, 3000}));
  auto* column = new CColumn(CVector2D(1000, 4000), nullptr);
  const CAxs* line = plane->AddAxisX(1000);
  std::vector<CElement*> elements;
  std::vector<CVector2D*> points;
  ASSERT_EQ(CollectOnLine(*plane, doc, line, elements, points), 1);
  EXPECT_EQ(elements, (std::vector<CElement*>{a, b, column}));
  // An element is listed once but gives one point for each end on the line: both ends of a, only
  // the far end of b, and the column's centre.
  EXPECT_EQ(points, (std::vector<CVector2D*>{&a->m_line.start, &a->m_line.end, &b->m_line.end, &column->m_center}));
  // The points lead into the elements themselves, so this already changes their geometry. b is
  // stretched from 1000 to 1500 while its other end stays at -2000. MoveOnLine is called
  // afterwards, with the coordinates in place.
  for (CVector2D* point : points) point->x += 500;
  EXPECT_EQ(MoveOnLine(*plane, doc, elements), 1);
  EXPECT_EQ(b->m_line, CLine2D({-2000, 500}, {1500, 500}));
  EXPECT_EQ(column->m_center, CVector2D(1500, 4000));
}

TEST_F(PlaneTest, TheMeasuringLineMeasuresParallelWallsAndPlacesByDistance) {
  auto* wall = new CWall(CLine2D({2000, 0}, {2000, 3000}));
  auto* across = new CWall(CLine2D({0, 0}, {3000, 0}));
  CAxsMsr* measure = plane->SetMeasureAxis({{0, 0}, {0, 1}});
  // A wall at right angles has no single distance to the line, so it is refused and the state
  // stays as it was.
  EXPECT_EQ(MeasureFromLine(*measure, doc, across), 0);
  EXPECT_EQ(doc->m_state.m_valueShown, 0) << "no length is offered for typing";
  ASSERT_EQ(MeasureFromLine(*measure, doc, wall), 1);
  EXPECT_EQ(measure->m_hasMeasure, 1);
  EXPECT_EQ(doc->m_state.m_valueShown, 1) << "the measured length is offered for typing";
  EXPECT_TRUE(doc->m_state.m_lengthValue.IsSet());
  EXPECT_DOUBLE_EQ(doc->m_state.m_lengthValue.value, 2000.0);
  // The foot lies on the measuring line level with the middle of the wall, whose y runs from 0 to
  // 3000.
  EXPECT_TRUE(measure->m_foot.IsEqual({0, 1500}));
  CVector3D move;
  // Relies on the measurement taken above. From the foot (0, 1500), 1500 towards the wall gives
  // (1500, 1500); the wall stands at 2000, so the move is 1500 - 2000 = -500 in x.
  const COptVector3D placed = plane->GetMovePoint(COptDouble(1500.0), &move);
  ASSERT_TRUE(placed.IsSet());
  EXPECT_TRUE(placed.point.IsEqual({1500, 1500, 0}));
  EXPECT_TRUE(move.IsEqual({-500, 0, 0}));
  // Without a value there is no point to give, and the move argument may be null.
  EXPECT_FALSE(plane->GetMovePoint(kNoValue, nullptr).IsSet());
}
