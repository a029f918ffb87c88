/*
 * Fixes the byte layout of section records and checks that damaged ones are refused. Store and
 * Load pass sections through an archive in memory, with a presence byte ahead of the record; most
 * tests write a section, read it and compare the bytes of a second write. The damage tests take a
 * good record, change one value at a computed offset and expect an archive exception. Those
 * offsets follow the layout spelled out in FlatSectionLayout, so the two must change together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model/elements/sections/sections/SlpRecord.h"
#include "model/elements/sections/sections/tests/SectionFixture.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"

namespace {

// Kind byte, heights, angle and centre come after the type byte.
constexpr size_t kCommonBytes = 2 + 5 * sizeof(double);
constexpr size_t kVertexBytes = 3 * sizeof(double);

// A null section is allowed and gives the single byte 0.
std::vector<uint8_t> Store(const CSlp* section) {
  return StoreBytes([&](CArchive& ar) { WriteOptionalSlp(ar, section); });
}

std::unique_ptr<CSlp> Load(const std::vector<uint8_t>& bytes) {
  std::unique_ptr<CSlp> section;
  LoadBytes(bytes, [&](CArchive& ar) { section = ReadOptionalSlp(ar); });
  return section;
}

std::vector<uint8_t> Vertex(double x, double y, double z) { return Concat({LeBytes(x), LeBytes(y), LeBytes(z)}); }

std::vector<uint8_t> Ints(std::initializer_list<int32_t> values) {
  std::vector<uint8_t> bytes;
  for (const int32_t v : values) {
    const std::vector<uint8_t> one = LeBytes(v);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

// Overwrites four bytes in place, so the record keeps its length and later offsets still hold; at
// + 4 must not pass the end.
void Patch(std::vector<uint8_t>& bytes, size_t at, int32_t value) { std::memcpy(&bytes[at], &value, sizeof value); }

TEST(SlpRecordTest, FlatSectionLayout) {
  SectionPlane plane;
  auto flat = plane.Flat(2500.0, CModelContext::kSlpCeiling);
  flat->SetAngle(0.25);
  // After the presence, type and kind bytes come two heights, the angle and the centre. Each list
  // starts with its count: 4 vertices, then 4 edges as vertex pairs (0,1), (2,3), (0,2), (1,3),
  // then 1 face. The face names edges 0, 3, 1, 2, which walk round the vertices 0, 1, 3, 2,
  // counter-clockwise. The first two edges are followed from start to end and the last two
  // backwards, matching the bytes 1, 1, 0, 0.
  const std::vector<uint8_t> expected = Concat({
      {1, 26, 13},
      LeBytes(2500.0),
      LeBytes(2500.0),
      LeBytes(0.25),
      LeBytes(0.0),
      LeBytes(0.0),
      Ints({4}),
      Vertex(-10000, -10000, 2500),
      Vertex(10000, -10000, 2500),
      Vertex(-10000, 10000, 2500),
      Vertex(10000, 10000, 2500),
      Ints({4, 0, 1, 2, 3, 0, 2, 1, 3}),
      Ints({1}),
      {1, 1, 0, 0},
      Ints({0, 3, 1, 2}),
  });
  EXPECT_EQ(Store(flat.get()), expected);
  std::unique_ptr<CSlp> read = Load(expected);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_type, kTypeEvnSlp);
  EXPECT_EQ(read->GetWhich(), CModelContext::kSlpCeiling);
  EXPECT_EQ(read->m_angle, 0.25);
  // The record holds the angle but no placement, so reading has to rebuild the placement from it;
  // (1, 0, 0) turned by 0.25 has y = sin(0.25).
  EXPECT_DOUBLE_EQ(read->m_placement.Transform(CVector3D(1, 0, 0)).y, std::sin(0.25));
  EXPECT_EQ(Store(read.get()), expected);
  EXPECT_EQ(Store(nullptr), std::vector<uint8_t>{0});
  EXPECT_EQ(Load({0}), nullptr);
}

TEST(SlpRecordTest, SteppedSectionWritesItsLiveLines) {
  SectionPlane plane;
  auto section = plane.Stepped(0.0);
  section->AddLine(-5000.0, 100.0);
  CSlpEdg* dead = section->AddLine(0.0, 200.0);
  section->AddLine(5000.0, 300.0);
  dead->SetAlive(false);
  section->RemoveLine(dead);
  const std::vector<uint8_t> bytes = Store(section.get());
  // The live lines with their edges' indices: each line's edge follows its two vertices' edges.
  const std::vector<uint8_t> tail = Concat({Ints({2, 4}), LeBytes(-5000.0), Ints({7}), LeBytes(5000.0)});
  // Keeps the start of the comparison inside the record. The tail is 28 bytes: a count, then 12
  // for each line, an edge index and a position. The count is 2, as the dead line is left out.
  ASSERT_GT(bytes.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size())));

  std::unique_ptr<CSlp> read = Load(bytes);
  auto* stepped = dynamic_cast<CZigSlp*>(read.get());
  ASSERT_NE(stepped, nullptr);
  ASSERT_EQ(stepped->m_lines.GetSize(), 2);
  // A line's own entry has no height or end point, so both must be regained on reading.
  EXPECT_EQ(stepped->m_lines[1]->m_height, 300.0);
  EXPECT_EQ(stepped->m_lines[1]->m_line.end, CVector2D(5000.0, 10000.0));
  EXPECT_EQ(Store(read.get()), bytes);
  // The read section edits like the one it came from.
  EXPECT_NE(stepped->AddLineAt(0.0), nullptr);
  EXPECT_TRUE(stepped->IsSoundMesh());
}

TEST(SlpRecordTest, RaisedSectionRoundTripsItsFrames) {
  SectionPlane plane;
  auto section = plane.Raised(0.0, CModelContext::kSlpCeiling);
  section->AddFrame(CVector3D(5000.0, 5000.0, 2500.0));
  section->m_center = CVector2D(100.0, -50.0);
  section->SetAngle(0.5);
  std::unique_ptr<CSlp> read = Load(Store(section.get()));
  auto* raised = dynamic_cast<CUneSlp*>(read.get());
  ASSERT_NE(raised, nullptr);
  // The rectangle brings 4 vertices, 4 edges and the inner face. The frame adds 4 corners, 4 sides
  // with 4 edges joining them to the outer corners, and 4 bands.
  EXPECT_EQ(raised->m_vertices.GetSize(), 4 + 4);
  EXPECT_EQ(raised->m_edges.GetSize(), 4 + 4 + 4);
  EXPECT_EQ(raised->m_faces.GetSize(), 1 + 4);
  EXPECT_EQ(raised->m_xLines.GetSize(), 2);
  EXPECT_EQ(raised->m_yLines.GetSize(), 2);
  ASSERT_EQ(raised->m_frames.GetSize(), 1);
  const CSlpFrm* frame = raised->m_frames[0];
  // The links from the sides back to their frame must be set again on reading.
  for (const CSlpEdg* line : frame->m_lines) EXPECT_EQ(line->m_pFrame, frame);
  EXPECT_EQ(frame->m_height, 2500.0);
  EXPECT_EQ(frame->m_corners.corners[2], CVector3D(5000.0, 5000.0, 2500.0));
  EXPECT_EQ(raised->m_placement.GetOrigin(), section->m_placement.GetOrigin());

  // A second frame, one removed: only live frames are written, and the
  // record reads back byte for byte.
  CSlpFrm* inner = section->AddFrame(CVector3D(2000.0, 3000.0, 2600.0));
  // Added last, but it lies between the other two: 3500 is between 2000 and 5000, and 4000 between
  // 3000 and 5000. Removing it has to join its neighbours up again.
  CSlpFrm* middle = section->AddFrame(CVector3D(3500.0, 4000.0, 2550.0));
  middle->SetAlive(false);
  for (CSlpEdg* line : middle->m_lines) line->SetAlive(false);
  section->RemoveFrame(middle);
  const std::vector<uint8_t> bytes = Store(section.get());
  // The assignment frees the section read first, so raised dangles until it is fetched again on
  // the next line.
  read = Load(bytes);
  raised = dynamic_cast<CUneSlp*>(read.get());
  ASSERT_NE(raised, nullptr);
  ASSERT_EQ(raised->m_frames.GetSize(), 2);
  EXPECT_EQ(raised->m_frames[1]->m_height, inner->m_height);
  EXPECT_EQ(Store(read.get()), bytes);
}

// A frame taken out and put back, as undoing its deletion does, leaves the
// record as it was: its points, segments and bands go back to their places
// among those of the frames added after it, read from the file or not.
TEST(SlpRecordTest, AFramePutBackWritesTheSameBytes) {
  for (const bool read : {false, true}) {
    // Frames 0 and 1 each have a frame added after them, so their parts must go back between
    // others, not just at the end.
    for (const int which : {0, 1}) {
      SectionPlane plane;
      auto added = plane.Raised(0.0, CModelContext::kSlpCeiling);
      ASSERT_NE(added->AddFrame(CVector3D(6000.0, 6000.0, 2500.0)), nullptr);
      ASSERT_NE(added->AddFrame(CVector3D(4000.0, 3000.0, 2600.0)), nullptr);
      ASSERT_NE(added->AddFrame(CVector3D(1000.0, 2000.0, 2700.0)), nullptr);
      // The section under test belongs to loaded or to added; both stay in scope for as long as
      // the plain pointer below is used.
      std::unique_ptr<CSlp> loaded = read ? Load(Store(added.get())) : nullptr;
      auto* section = read ? dynamic_cast<CUneSlp*>(loaded.get()) : added.get();
      ASSERT_NE(section, nullptr);
      const std::vector<uint8_t> bytes = Store(section);
      CSlpFrm* frame = section->m_frames[which];
      frame->SetAlive(false);
      for (CSlpEdg* line : frame->m_lines) line->SetAlive(false);
      // The same frame object is inserted again right after, so taking it out must not free it.
      ASSERT_EQ(section->RemoveFrame(frame), 1);
      ASSERT_EQ(section->InsertFrame(frame, 0), 1);
      frame->SetAlive(true);
      EXPECT_TRUE(section->IsSoundMesh()) << read << " " << which;
      EXPECT_EQ(Store(section), bytes) << read << " " << which;
    }
  }
}

TEST(SlpRecordTest, FixturesReadAndWriteBackByteForByte) {
  // The last column counts the lines of both lists: 8 for the raised section are two frames with
  // two X and two Y lines each.
  const struct {
    const char* file;
    int type;
    int lines;
  } cases[] = {{"flat.slp", kTypeEvnSlp, 0}, {"stepped.slp", kTypeZigSlp, 10}, {"raised.slp", kTypeUneSlp, 8}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = ReadFile(std::string(ORV_TEST_DATA) + "/" + c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    std::unique_ptr<CSlp> section;
    // The files hold the bare record without a presence byte, so this test uses ReadSlp and Write
    // in place of Load and Store.
    LoadBytes(bytes, [&](CArchive& ar) { section = ReadSlp(ar); });
    ASSERT_NE(section, nullptr) << c.file;
    EXPECT_EQ(section->m_type, c.type) << c.file;
    int lines = 0;
    if (auto* stepped = dynamic_cast<CZigSlp*>(section.get())) lines = stepped->m_lines.GetSize();
    if (auto* raised = dynamic_cast<CUneSlp*>(section.get()))
      lines = raised->m_xLines.GetSize() + raised->m_yLines.GetSize();
    EXPECT_EQ(lines, c.lines) << c.file;
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { section->Write(ar); }), bytes) << c.file;
  }
}

// A damaged record throws the archive error.
void ExpectDamaged(const std::vector<uint8_t>& bytes, const char* what) {
  EXPECT_THROW(Load(bytes), CArchiveException) << what;
}

TEST(SlpRecordTest, DamagedRecordsAreRefused) {
  SectionPlane plane;
  auto stepped = plane.Stepped(0.0);
  stepped->AddLine(0.0, 100.0);
  const std::vector<uint8_t> good = Store(stepped.get());
  // The undamaged record has to load, or the refusals below would prove nothing about the damage.
  ASSERT_NO_THROW(Load(good));
  // Presence byte, then the record.
  const size_t vertexCount = 1 + kCommonBytes;
  // One line on the base mesh makes 6 vertices of 24 bytes, 7 edges of 8, 2 faces of 20 (four
  // bytes and four indices) and one line of 12. The counts then stand at 43, 191, 251 and 295, and
  // the record ends at 295 + 4 + 12 = 311.
  const size_t edgeCount = vertexCount + 4 + 6 * kVertexBytes;
  const size_t faceCount = edgeCount + 4 + 7 * 8;
  const size_t lineCount = faceCount + 4 + 2 * 20;
  ASSERT_EQ(good.size(), lineCount + 4 + 12);

  // Adding 4 to a count's offset skips the count; the second 4 for faces skips the four bytes
  // before the edge indices. With 6 vertices and 7 edges, 6 and 7 are the first indices out of
  // range. The last two cases use indices that are in range but name an edge that doesn't fit
  // there.
  const struct {
    size_t at;
    int32_t value;
    bool byte;
    const char* what;
  } cases[] = {
      {2, 14, true, "unknown kind"},
      {vertexCount, -1, false, "negative vertex count"},
      {vertexCount, 1000, false, "vertex count beyond the record"},
      {edgeCount + 4, 6, false, "edge's vertex beyond the list"},
      {faceCount + 4 + 4, 7, false, "face's edge beyond the list"},
      {lineCount + 4, 7, false, "line's edge beyond the list"},
      {lineCount + 4, 0, false, "line carrying a border edge"},
      {faceCount + 4 + 4, 1, false, "face linked to the wrong edge"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that one damage can't hide another.
    std::vector<uint8_t> bytes = good;
    if (c.byte) {
      bytes[c.at] = static_cast<uint8_t>(c.value);
    } else {
      Patch(bytes, c.at, c.value);
    }
    ExpectDamaged(bytes, c.what);
  }
  ExpectDamaged(std::vector<uint8_t>(good.begin(), good.end() - 1), "truncated");
  // A type of no known section gives none, and nothing past its type byte is read.
  std::vector<uint8_t> unknown = good;
  unknown[1] = 25;
  LoadBytes(unknown, [](CArchive& ar) {
    EXPECT_EQ(ReadOptionalSlp(ar), nullptr);
    EXPECT_EQ(ar.GetPosition(), 2u);
  });
  std::vector<uint8_t> unplaced = good;
  const double nan = std::nan("");
  // Eight bytes past the line count lies the position, after the count and the line's edge index.
  std::memcpy(&unplaced[lineCount + 8], &nan, sizeof nan);
  ExpectDamaged(unplaced, "line without a position");

  auto raised = plane.Raised();
  raised->AddFrame(CVector3D(5000.0, 5000.0, 0.0));
  const std::vector<uint8_t> frames = Store(raised.get());
  ASSERT_NO_THROW(Load(frames));
  // The record ends with its one frame: four sides of 9 bytes, each a list byte, a line index at
  // +1 and a face index at +5. The bottom side comes first.
  const size_t frame = frames.size() - 36;
  std::vector<uint8_t> bytes = frames;
  bytes[frame] = 2;
  ExpectDamaged(bytes, "unknown list byte");
  bytes = frames;
  bytes[frame] = 1;
  ExpectDamaged(bytes, "bottom line taken from the X lines");
  bytes = frames;
  // Each list has two lines here, so index 2 is the first beyond it.
  Patch(bytes, frame + 1, 2);
  ExpectDamaged(bytes, "frame line beyond its list");
  bytes = frames;
  // The mesh has 5 faces, the inner one at index 0 and four bands, so 5 is out of range, while the
  // 0 tried next is in range but no band.
  Patch(bytes, frame + 5, 5);
  ExpectDamaged(bytes, "frame face beyond the list");
  bytes = frames;
  Patch(bytes, frame + 5, 0);
  ExpectDamaged(bytes, "frame band is the inner face");
  bytes = frames;
  // Skips the first side's 9 bytes and the second side's list byte to reach the second side's line
  // index.
  Patch(bytes, frame + 9 + 1, 0);
  ExpectDamaged(bytes, "one line on two sides");
}

}  // namespace
