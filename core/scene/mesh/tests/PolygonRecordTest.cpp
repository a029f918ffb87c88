/*
 * Pins down the byte record that CPolygon::Write makes and CPolygon::Read takes in, by comparing
 * with hand-written byte lists and by sending polygons there and back. Store and Load run the two
 * calls on in-memory bytes with an optional document record in force, which decides whether the
 * attribute's fourth byte is present and whether normals are made unit. Stored indices refer to
 * the materials and textures of the fixture's part. RawRecord builds its bytes without the writer,
 * because the writer refuses inconsistent polygons. Refused input must raise CArchiveException and
 * leave the target as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/tests/PolygonFixtures.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"

namespace pgn_test {
namespace {

// The document record of a model document or part record: level 1, format 4.
CArcVersion DocumentRecord(uint8_t level = kArcDocumentLevel, uint8_t version = kArcVersionPart) {
  // MakeArcVersion is given the version before the level, the reverse of this helper's own
  // parameters. Thus DocumentRecord(0) means level 0 with the default format version, not version
  // 0.
  return MakeArcVersion(kArcKindPart, version, level);
}

std::vector<uint8_t> Store(const CPolygon& polygon, CArcVersion* document = nullptr) {
  return StoreBytes([&](CArchive& ar) {
    ScopedDocumentRecord scope(ar, document);
    CPolygon::Write(ar, polygon);
  });
}

// Reads into a polygon the caller has prepared, with its owner and any old contents. Exceptions
// pass through, which the EXPECT_THROW checks need. The document must match the one used for
// storing, or the fourth attribute byte is misplaced.
void Load(const std::vector<uint8_t>& bytes, CPolygon& polygon, CArcVersion* document = nullptr) {
  LoadBytes(bytes, [&](CArchive& ar) {
    ScopedDocumentRecord scope(ar, document);
    CPolygon::Read(ar, polygon);
  });
}

std::vector<uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<uint8_t> bytes;
  for (float v : values) {
    const std::vector<uint8_t> one = LeBytes(v);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

std::vector<uint8_t> Byte(uint8_t v) { return {v}; }
std::vector<uint8_t> Int(int32_t v) { return LeBytes(v); }

// A part with two materials and a texture; records refer to them by index.
class PolygonRecordTest : public ::testing::Test {
 protected:
  // The order of these calls fixes the indices used below: red is material 0, green is material 1,
  // wood is texture 0. The first indices out of range are therefore 2 and 1.
  PolygonRecordTest() {
    part.AddMaterial(CColor::Red, "red");
    part.AddMaterial(CColor::Green, "green");
    part.AddTexture("wood", 1000, 1000);
  }

  // A triangle with face normals, one colour and coordinates, material 1
  // and texture 0.
  std::unique_ptr<CPolygon> Triangle() {
    MeshData mesh;
    mesh.flags = CPolygon::kPositions | CPolygon::kTexCoords;
    mesh.positions = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    mesh.normals = {{0, 0, 1}};
    mesh.colors = {CColor(1.0f, 0.5f, 0.25f)};
    mesh.texCoords = {{0, 0}, {1, 0}, {0, 1}};
    mesh.corners = {3};
    mesh.indices = {0, 1, 2};
    std::unique_ptr<CPolygon> polygon = MakePolygon(mesh);
    // The owner must be set before the two index calls, which look the index up in the owning
    // part. Without it the record would hold -1 for both.
    polygon->m_pOwner = &part;
    polygon->SetMaterialByIndex(1);
    polygon->SetTextureByIndex(0);
    polygon->m_attr.flags = CPgnAttr::kTwoSided;
    polygon->m_attr.SetLevel(2);
    return polygon;
  }

  std::unique_ptr<CPolygon> NewPolygon() {
    auto polygon = std::make_unique<CPolygon>();
    polygon->m_pOwner = &part;
    return polygon;
  }

  TestPart part;
};

// The triangle's record, field by field, with the attribute's fourth byte
// when the document record asks for it.
std::vector<uint8_t> TriangleBytes(bool fourth) {
  // Tag 5 opens and closes the attribute record, and the 2 is the level set in Triangle. The
  // fourth byte goes before the closing tag, making 10 bytes instead of 9.
  std::vector<uint8_t> attr = Concat({Byte(5), Int(-1), Byte(CPgnAttr::kTwoSided), Byte(0), Byte(2)});
  if (fourth) attr.push_back(CPgnAttr::kDefaultFourth);
  attr.push_back(5);
  // After the attribute come the totals (3 vertices, 3 indices, 1 face), material 1, texture 0 and
  // then the arrays. An array is led by its element count, not its float count: 3 positions are 9
  // floats. The colour gains a fourth component of 1.0.
  return Concat({Byte(1),
                 Int(-1),
                 Int(CPolygon::kPositions | CPolygon::kTexCoords),
                 attr,
                 Int(3),
                 Int(3),
                 Int(1),
                 Int(1),
                 Int(0),
                 Int(3),
                 Floats({0, 0, 0, 100, 0, 0, 0, 100, 0}),
                 Int(1),
                 Floats({0, 0, 1}),
                 Int(1),
                 Floats({1.0f, 0.5f, 0.25f, 1.0f}),
                 Int(3),
                 Floats({0, 0, 1, 0, 0, 1}),
                 Int(1),
                 Byte(3),
                 Int(3),
                 Int(0),
                 Int(1),
                 Int(2),
                 Byte(1)});
}

TEST_F(PolygonRecordTest, ByteLayoutWithAndWithoutADocumentRecord) {
  std::unique_ptr<CPolygon> triangle = Triangle();
  CArcVersion level1 = DocumentRecord();
  CArcVersion level0 = DocumentRecord(0);
  EXPECT_EQ(Store(*triangle), TriangleBytes(false));
  EXPECT_EQ(Store(*triangle, &level0), TriangleBytes(false));
  EXPECT_EQ(Store(*triangle, &level1), TriangleBytes(true));
}

TEST_F(PolygonRecordTest, RoundTrip) {
  std::unique_ptr<CPolygon> triangle = Triangle();
  // The value 9 differs from the default, so a lost fourth byte shows. Without a document record
  // it is not stored, the reader leaves the default, and the attributes compare unequal.
  triangle->m_attr.fourth = 9;
  triangle->m_attr.second = 4;
  CArcVersion level1 = DocumentRecord();
  for (CArcVersion* document : {static_cast<CArcVersion*>(nullptr), &level1}) {
    SCOPED_TRACE(document != nullptr ? "level 1" : "no document record");
    const std::vector<uint8_t> bytes = Store(*triangle, document);
    std::unique_ptr<CPolygon> read = NewPolygon();
    Load(bytes, *read, document);
    EXPECT_EQ(read->m_flags, triangle->m_flags);
    EXPECT_EQ(read->m_attr.IsEqual(triangle->m_attr), document != nullptr ? 1 : 0);
    EXPECT_EQ(read->m_attr.fourth, document != nullptr ? 9 : CPgnAttr::kDefaultFourth);
    EXPECT_EQ(read->m_pMaterial, part.materials[1]);
    EXPECT_EQ(read->m_pTexture, part.textures[0]);
    EXPECT_EQ(read->m_positions, triangle->m_positions);
    EXPECT_EQ(read->m_normals, triangle->m_normals);
    EXPECT_EQ(read->m_colors, triangle->m_colors);
    EXPECT_EQ(read->m_texCoords, triangle->m_texCoords);
    EXPECT_EQ(read->m_corners, triangle->m_corners);
    EXPECT_EQ(read->m_indices, triangle->m_indices);
    // The second record must match even where the fourth byte was lost, because without a document
    // record that byte is left out both times.
    EXPECT_EQ(Store(*read, document), bytes);
  }
}

TEST_F(PolygonRecordTest, EmptyPolygonIsNineBytesAndReadsBackEmpty) {
  const std::vector<uint8_t> bytes = Store(CPolygon());
  EXPECT_EQ(bytes, Concat({Byte(1), Int(-1), Int(0)}));
  // Vertices without any array are not stored either.
  CPolygon arrayless;
  arrayless.AllocVertex(3, 0);
  EXPECT_EQ(Store(arrayless), bytes);
  // Starting from a full triangle shows that an empty record clears the old contents and does not
  // merely add nothing.
  std::unique_ptr<CPolygon> read = Triangle();
  Load(bytes, *read);
  EXPECT_EQ(read->m_flags, 0);
  EXPECT_EQ(read->m_nVertex + read->m_nIndex + read->m_nFace, 0);
  EXPECT_TRUE(read->m_positions.empty() && read->m_indices.empty() && read->m_colors.empty());
}

TEST_F(PolygonRecordTest, WithoutAnOwnerNoMaterialOrTexture) {
  std::unique_ptr<CPolygon> triangle = Triangle();
  triangle->m_pOwner = nullptr;
  const std::vector<uint8_t> bytes = Store(*triangle);
  // Bytes 30 to 37 hold the material and texture indices: 9 bytes of tag, -1 and flags, 9 of
  // attribute without its fourth byte, and 12 of totals come first. Changing any of those moves
  // this window.
  const std::vector<uint8_t> indices(bytes.begin() + 30, bytes.begin() + 38);
  EXPECT_EQ(indices, Concat({Int(-1), Int(-1)}));
  CPolygon read;
  // This record names material 1 and texture 0, but with no owner to look them up in, both are
  // dropped without an exception.
  Load(Store(*Triangle()), read);
  EXPECT_EQ(read.m_pMaterial, nullptr);
  EXPECT_EQ(read.m_pTexture, nullptr);
}

TEST_F(PolygonRecordTest, NormalsOfRecordsWithoutFormatVersionAreMadeUnit) {
  std::unique_ptr<CPolygon> triangle = Triangle();
  // Length 3 makes rescaling visible: z returns as 1 if made unit and as 3 if kept. version0 has
  // the document level without a format version and version4 the reverse, so the format version
  // decides, not the level.
  triangle->m_normals = {{0, 0, 3}};
  CArcVersion version0 = DocumentRecord(kArcDocumentLevel, 0);
  CArcVersion version4 = DocumentRecord(0);
  const struct {
    CArcVersion* document;
    float z;
  } cases[] = {{nullptr, 1.0f}, {&version0, 1.0f}, {&version4, 3.0f}};
  for (const auto& c : cases) {
    std::unique_ptr<CPolygon> read = NewPolygon();
    Load(Store(*triangle, c.document), *read, c.document);
    ASSERT_EQ(read->m_normals.size(), 1u);
    EXPECT_EQ(read->m_normals[0].z, c.z);
  }
}

// A record written field by field, so that every count can lie.
struct RawRecord {
  // The defaults form a valid triangle record with material 0 and no texture. A test changes a few
  // fields and leaves the others in agreement, so a refusal comes from that change.
  int32_t flags = CPolygon::kPositions;
  int32_t vertices = 3;
  int32_t indexCount = 3;
  int32_t faces = 1;
  int32_t material = 0;
  int32_t texture = -1;
  std::vector<float> positions = {0, 0, 0, 100, 0, 0, 0, 100, 0};
  std::vector<float> normals = {0, 0, 1};
  std::vector<float> colors;
  std::vector<float> texCoords;
  std::vector<int8_t> corners = {3};
  std::vector<int32_t> indices = {0, 1, 2};
  uint8_t attrClose = 5;
  std::vector<uint8_t> tail = {1};
  // Counts written in place of the blocks' true ones, when set.
  int32_t positionCount = -2;
  // The mark for "not set" is -2 because -1 is itself one of the false counts tried below.
  int32_t normalCount = -2;
  size_t cut = 0;  // bytes dropped from the end

  std::vector<uint8_t> Bytes() const {
    auto count = [](int32_t lie, size_t size, size_t per) {
      return lie != -2 ? lie : static_cast<int32_t>(size / per);
    };
    std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) {
      ar << uint8_t{1} << int32_t{-1} << flags;
      // The attribute is written without a fourth byte, so these records have to be read without a
      // level 1 document record.
      ar << uint8_t{5} << int32_t{-1} << uint8_t{0} << uint8_t{0} << uint8_t{0} << attrClose;
      ar << vertices << indexCount << faces << material << texture;
      ar << count(positionCount, positions.size(), 3);
      for (float v : positions) ar << v;
      ar << count(normalCount, normals.size(), 3);
      for (float v : normals) ar << v;
      ar << static_cast<int32_t>(colors.size() / 4);
      for (float v : colors) ar << v;
      ar << static_cast<int32_t>(texCoords.size() / 2);
      for (float v : texCoords) ar << v;
      ar << static_cast<int32_t>(corners.size());
      for (int8_t c : corners) ar << c;
      ar << static_cast<int32_t>(indices.size());
      for (int32_t i : indices) ar << i;
      for (uint8_t b : tail) ar << b;
    });
    // With the default tail, a cut of 2 removes the closing tag and one byte of the last index, so
    // the input ends inside an integer.
    bytes.resize(bytes.size() - cut);
    return bytes;
  }
};

TEST_F(PolygonRecordTest, RawRecordIsReadable) {
  std::unique_ptr<CPolygon> read = NewPolygon();
  Load(RawRecord().Bytes(), *read);
  EXPECT_EQ(read->m_nVertex, 3);
  EXPECT_EQ(read->m_pMaterial, part.materials[0]);
}

TEST_F(PolygonRecordTest, DamagedRecordsAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(RawRecord&)> damage;
  };
  const std::vector<Case> cases = {
      {"index equal to the vertex count",
       [](RawRecord& r) {
         r.indices = {0, 1, 3};
       }},
      {"negative index",
       [](RawRecord& r) {
         r.indices = {0, -1, 2};
       }},
      {"corners more than the indices", [](RawRecord& r) { r.corners = {4}; }},
      {"negative corner count",
       [](RawRecord& r) {
         // The corner counts add up to 6 - 3 = 3, the index count, and the normals match the two
         // faces. A check of the sum alone would accept this.
         r.faces = 2;
         r.corners = {6, -3};
         r.normals = {0, 0, 1, 0, 0, 1};
       }},
      {"index count beside its block", [](RawRecord& r) { r.indexCount = 4; }},
      {"face count beside its block", [](RawRecord& r) { r.faces = 2; }},
      {"positions fewer than the vertices", [](RawRecord& r) { r.positions.resize(6); }},
      {"positions without their flag", [](RawRecord& r) { r.flags = CPolygon::kTexCoords, r.texCoords.assign(6, 0); }},
      {"vertex normals one per face", [](RawRecord& r) { r.flags |= CPolygon::kVertexNormals; }},
      {"face normals more than the faces", [](RawRecord& r) { r.normals.assign(6, 0); }},
      {"coordinates without their flag", [](RawRecord& r) { r.texCoords.assign(6, 0); }},
      {"two colours", [](RawRecord& r) { r.colors.assign(8, 1); }},
      {"negative vertex count", [](RawRecord& r) { r.vertices = -3; }},
      {"vertices without positions, normals or coordinates",
       [](RawRecord& r) {
         // A single stored colour is the usual form for vertex colours, so the colour block is in
         // order. The fault is three vertices without any array to describe them.
         r.flags = CPolygon::kVertexColors;
         r.positions.clear();
         r.colors.assign(4, 1);
       }},
      {"block longer than the bytes left", [](RawRecord& r) { r.positionCount = 1000000; }},
      {"negative block count", [](RawRecord& r) { r.normalCount = -1; }},
      {"material beyond the part's", [](RawRecord& r) { r.material = 2; }},
      {"texture beyond the part's", [](RawRecord& r) { r.texture = 1; }},
      {"cut short", [](RawRecord& r) { r.cut = 2; }},
  };
  std::unique_ptr<CPolygon> square = MakePolygon(pgn_test::Square(0, 0, 50));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawRecord record;
    c.damage(record);
    // The target has 4 vertices and material 1 where the record has 3 and 0, so a reader that
    // stored fields before finishing its checks would be noticed.
    std::unique_ptr<CPolygon> polygon = MakePolygon(pgn_test::Square(0, 0, 50));
    polygon->m_pOwner = &part;
    polygon->m_pMaterial = part.materials[1];
    EXPECT_THROW(Load(record.Bytes(), *polygon), CArchiveException);
    EXPECT_EQ(polygon->m_flags, square->m_flags);
    EXPECT_EQ(polygon->m_nVertex, 4);
    EXPECT_EQ(polygon->m_positions, square->m_positions);
    EXPECT_EQ(polygon->m_indices, square->m_indices);
    EXPECT_EQ(polygon->m_pMaterial, part.materials[1]);
  }
}

// After the indices: the closing tag 1, a layer block (tag 9, -1, the list,
// tag 9) and then the closing tag, or any other byte and one more that ends
// the record. The tags after the list are read and not checked.
TEST_F(PolygonRecordTest, TailsEndTheRecordWhateverTheirClosingBytes) {
  // Holds tag 9, -1, a list count of 1 and one entry; the two closing bytes are left for the cases
  // to add.
  const std::vector<uint8_t> oneLayer = Concat({{9}, LeBytes<int32_t>(-1), LeBytes<int32_t>(1), LeBytes<int32_t>(-1)});
  struct Case {
    const char* name;
    std::vector<uint8_t> tail;
    bool reads;
  };
  const Case cases[] = {
      {"no closing byte", {}, false},
      {"another marker", {7, 0}, true},
      {"another marker without its byte", {7}, false},
      {"layer block cut short", {9, 0xff, 0xff, 0xff, 0xff, 9, 1}, false},
      {"layer block closed by another tag", Concat({oneLayer, {8, 1}}), true},
      {"layer block without the closing tag", Concat({oneLayer, {9}}), false},
      {"layer block and another closing tag", Concat({oneLayer, {9, 9}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawRecord record;
    record.tail = c.tail;
    std::unique_ptr<CPolygon> polygon = NewPolygon();
    if (c.reads) {
      const std::vector<uint8_t> bytes = record.Bytes();
      LoadBytes(bytes, [&](CArchive& ar) {
        CPolygon::Read(ar, *polygon);
        EXPECT_EQ(ar.GetPosition(), bytes.size());
      });
      EXPECT_EQ(polygon->m_nVertex, 3);
    } else {
      // The geometry in front of the tail is valid, so a count of 0 shows that nothing is kept
      // from a record that fails late.
      EXPECT_THROW(Load(record.Bytes(), *polygon), CArchiveException);
      EXPECT_EQ(polygon->m_nVertex, 0);
    }
  }
  // Nor is the attribute record's closing tag.
  RawRecord closedOtherwise;
  closedOtherwise.attrClose = 4;
  std::unique_ptr<CPolygon> attributed = NewPolygon();
  Load(closedOtherwise.Bytes(), *attributed);
  EXPECT_EQ(attributed->m_nVertex, 3);
  // The same layer block, closed right, reads and ends the record.
  RawRecord record;
  record.tail = Concat({oneLayer, {9, 1}});
  std::vector<uint8_t> bytes = record.Bytes();
  // This byte lies beyond the record; a reader that stops early or runs on would not leave 0x5a as
  // the next value.
  bytes.push_back(0x5a);
  LoadBytes(bytes, [&](CArchive& ar) {
    std::unique_ptr<CPolygon> read = NewPolygon();
    CPolygon::Read(ar, *read);
    ASSERT_NE(read->GetLayers(), nullptr);
    EXPECT_EQ(read->GetLayers()->GetSize(), 1);
    uint8_t next = 0;
    ar >> next;
    EXPECT_EQ(next, 0x5a);
  });
}

TEST_F(PolygonRecordTest, ShortArraysAreFilledSoThatDrawingStaysInside) {
  // Per-vertex colours are stored as the first colour only; faces may come
  // without normals.
  RawRecord record;
  // There are three vertices but one colour, and one face but no normal. The reader must repeat
  // the colour for the 3 vertices and add a default normal, because later code indexes by vertex
  // and by face.
  record.flags |= CPolygon::kVertexColors;
  record.colors = {0.2f, 0.4f, 0.6f, 1.0f};
  record.normals.clear();
  std::unique_ptr<CPolygon> read = NewPolygon();
  Load(record.Bytes(), *read);
  ASSERT_EQ(read->m_colors.size(), 3u);
  EXPECT_EQ(read->m_colors[2], CColor(0.2f, 0.4f, 0.6f));
  ASSERT_EQ(read->m_normals.size(), 1u);
  EXPECT_EQ(read->m_normals[0], CVector3F());
}

TEST_F(PolygonRecordTest, WriterRefusesAPolygonItsReaderWouldRefuse) {
  std::unique_ptr<CPolygon> broken = Triangle();
  broken->m_indices[2] = 3;
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    EXPECT_THROW(CPolygon::Write(ar, *broken), CArchiveException);
    // Closing first flushes what the archive still buffers, so a length of 0 means the polygon was
    // checked before its first byte was written.
    ar.Close();
  }
  EXPECT_EQ(file.GetLength(), 0u);
}

std::vector<uint8_t> ReadFixture(const std::string& name) {
  // A file that cannot be opened gives an empty vector and no error, hence the caller's check that
  // there are bytes.
  std::ifstream in(std::string(ORV_TEST_DATA) + "/polygon/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PolygonRecordTest, FixturesReadAndWriteBackUnchanged) {
  CArcVersion level1 = DocumentRecord();
  // The triangle refers to no material, which a part would replace by its first.
  const struct {
    const char* name;
    CArcVersion* document;
    bool owned;
    int faces;
    int vertices;
  } cases[] = {{"triangle.rec", nullptr, false, 1, 3},
               {"quad_level1.rec", &level1, true, 2, 4},
               {"empty.rec", nullptr, true, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = ReadFixture(c.name);
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<CPolygon> read = NewPolygon();
    // With an owner, the stored -1 would become the part's first material and be written back as
    // 0, changing the bytes.
    if (!c.owned) read->m_pOwner = nullptr;
    Load(bytes, *read, c.document);
    EXPECT_EQ(read->m_nFace, c.faces);
    EXPECT_EQ(read->m_nVertex, c.vertices);
    EXPECT_EQ(Store(*read, c.document), bytes);
  }
  // The hand-made triangle is the one the writer makes.
  EXPECT_EQ(ReadFixture("triangle.rec"), Store(*[this] {
              std::unique_ptr<CPolygon> t = Triangle();
              t->m_pOwner = nullptr;
              t->m_pMaterial = nullptr;
              t->m_pTexture = nullptr;
              return t;
            }()));
}

}  // namespace
}  // namespace pgn_test
