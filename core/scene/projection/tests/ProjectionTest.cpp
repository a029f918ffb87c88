/*
 * Checks with GoogleTest that projections survive being written to an archive, read back,
 * compared, cloned and collected in an array. Round trips run through WriteRecord and ReadRecord,
 * which open a document level on the archive first, because the reader uses that level to tell the
 * newer record layout from the older one. MakeOneOfEachKind supplies sample projections to the
 * tests that loop over kinds, and ExpectSameRecord judges the result. Other tests pin exact bytes,
 * read stored fixture files, or damage and cut records to see which errors come out. Projections
 * point at textures held in a CTextureAry, so that array has to outlive them in each test.
 */
#include "core/scene/projection/Projection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/tests/TestNumbers.h"
#include "core/scene/projection/PrjAry.h"
#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjCylinder.h"
#include "core/scene/projection/PrjFixed.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/projection/PrjSphere.h"
#include "core/scene/surface/Texture.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"

namespace fs = std::filesystem;

namespace {

fs::path Fixture(const std::string& name) { return fs::path(ORV_TEST_DATA) / "projection" / name; }

std::unique_ptr<CTexture> MakeTexture(const std::string& name) {
  auto texture = std::make_unique<CTexture>();
  texture->SetName(name);
  return texture;
}

// Two textures, "oak" and "tile", as a part holds them.
void FillTextures(CTextureAry& textures) {
  textures.Append(MakeTexture("oak"));
  textures.Append(MakeTexture("tile"));
}

// A default matrix is the identity, so setting just the origin gives a pure translation. Its
// inverse then has the negated origin, which several tests rely on.
CMatrix3D Placed(const CVector3D& origin) {
  CMatrix3D m;
  m.SetOrigin(origin);
  return m;
}

// Projection records sit inside part records, whose version record has level 1.
class DocumentLevel {
 public:
  explicit DocumentLevel(CArchive& ar) : m_scope(ar, &m_record) {}

 private:
  // Has to stay declared above m_scope. Members are built in declaration order and destroyed in
  // reverse, so the record whose address the scope receives exists for the scope's whole life.
  CArcVersion m_record = MakeArcVersion(kArcKindPart, kArcVersionPart, kArcDocumentLevel);
  ScopedDocumentRecord m_scope;
};

// Passing null for textures is allowed and stores -1 as the texture index. The check for 1 sits
// inside the lambda, so a failed write is reported here and not later as odd bytes.
std::vector<uint8_t> WriteRecord(const CProjection& projection, const CTextureAry* textures) {
  return StoreBytes([&](CArchive& ar) {
    DocumentLevel level(ar);
    EXPECT_EQ(projection.Write(ar, textures), 1);
  });
}

// With levelled false the archive has no document level and the record is taken in its older,
// shorter form. The remaining-bytes check catches a reader that picks the wrong layout but still
// returns a projection. An exception from ReadProjection passes through to the caller.
std::unique_ptr<CProjection> ReadRecord(const std::vector<uint8_t>& bytes, CTextureAry* textures,
                                        bool levelled = true) {
  std::unique_ptr<CProjection> projection;
  LoadBytes(bytes, [&](CArchive& ar) {
    if (levelled) {
      // The level has to be alive during the read, so both stand in the same block.
      DocumentLevel level(ar);
      projection = ReadProjection(ar, textures);
    } else {
      projection = ReadProjection(ar, textures);
    }
    EXPECT_EQ(ar.Remaining(), 0u) << "the record is read to its end";
  });
  return projection;
}

// One projection of each kind, every stored field away from its default.
std::vector<std::unique_ptr<CProjection>> MakeOneOfEachKind(CTextureAry& textures) {
  CMatrix3D frame;
  // A quarter turn about z. Unlike the identity it is not symmetric, so swapped rows and columns,
  // or a matrix used in place of its inverse, would show up in the comparisons.
  frame.SetAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  frame.SetOrigin({10, 20, 30});
  std::vector<std::unique_ptr<CProjection>> all;
  auto plane = std::make_unique<CPrjPlane>();
  plane->SetParams(200, 100);
  // Set after SetParams, because a plane given just 200 by 100 stores a depth of 100 instead of
  // the constructor's 1e10. The value 75 matches neither, so it proves that the stored depth is
  // what comes back.
  plane->m_depth = 75;
  plane->m_reserved = 0;
  plane->m_frontOnly = 0;
  // The order of the pushes matters: KindFieldsReadBackExactly takes the plane at 0, the cube at 1
  // and the cylinder at 2 and casts them without a check.
  all.push_back(std::move(plane));
  auto cube = std::make_unique<CPrjCube>();
  cube->SetParams(300, 150);
  cube->m_threshold = 0.5;
  all.push_back(std::move(cube));
  auto cylinder = std::make_unique<CPrjCylinder>();
  cylinder->SetParams(kPi, 250);
  all.push_back(std::move(cylinder));
  auto sphere = std::make_unique<CPrjSphere>();
  sphere->SetParams(kPi, kPi / 2);
  all.push_back(std::move(sphere));
  all.push_back(std::make_unique<CPrjFixed>());
  for (auto& projection : all) {
    // Index 1 instead of 0, so that an index lost on the way and read as zero would give "oak" and
    // fail. The pointer is borrowed from the caller's array.
    projection->SetTexture(textures.GetAt(1));
    projection->m_angle = 0.25;
    projection->m_size = 40;
    projection->SetMatrix(frame);
  }
  return all;
}

// Equal in everything a record holds, compared field by field.
void ExpectSameRecord(const CProjection& actual, const CProjection& expected) {
  EXPECT_EQ(actual.GetKind(), expected.GetKind());
  EXPECT_EQ(actual.GetTexture(), expected.GetTexture());
  EXPECT_EQ(actual.GetMatrix().m, expected.GetMatrix().m);
  // The record holds one 128-byte frame and no inverse, so this shows that the reader derives the
  // inverse again from the frame.
  EXPECT_EQ(actual.GetInverse().m, expected.GetInverse().m);
  EXPECT_EQ(actual.m_angle, expected.m_angle);
  EXPECT_EQ(actual.m_size, expected.m_size);
  // IsEqual comes on top of the exact checks and cannot replace them: it allows a tolerance on the
  // frame and ignores angle and size.
  EXPECT_EQ(actual.IsEqual(&expected), 1);
}

TEST(ProjectionTest, ConstructorsSetTheElementBytesAndDefaults) {
  CPrjPlane plane;
  EXPECT_EQ(plane.m_category, kCategoryAtt);
  EXPECT_EQ(plane.m_type, kTypePrj);
  EXPECT_TRUE(plane.IsAlive());
  EXPECT_EQ(plane.GetKind(), kPrjKindPlane);
  EXPECT_EQ(plane.GetTexture(), nullptr);
  EXPECT_EQ(plane.GetMatrix().m, CMatrix3D().m) << "the frame starts as the identity";
  EXPECT_EQ(plane.GetInverse().m, CMatrix3D().m);
  EXPECT_EQ(plane.m_depth, 1e10);
  EXPECT_EQ(plane.m_reserved, 1);
  EXPECT_EQ(plane.m_frontOnly, 1);
  EXPECT_EQ(plane.IsPlanar(), 1);
  CPrjCube cube;
  EXPECT_EQ(cube.m_width, 1.0);
  EXPECT_EQ(cube.m_height, 1.0);
  EXPECT_DOUBLE_EQ(cube.m_threshold, kPi / 4);
  EXPECT_EQ(cube.IsPlanar(), 0);
  EXPECT_EQ(CPrjCylinder().GetKind(), kPrjKindCylinder);
  EXPECT_EQ(CPrjSphere().GetKind(), kPrjKindSphere);
  EXPECT_EQ(CPrjFixed().GetKind(), kPrjKindFixed);
  EXPECT_EQ(GetPrjKindLabel(kPrjKindPlane), "平面投影");
  EXPECT_EQ(GetPrjKindLabel(kPrjKindCube), "6面投影");
  EXPECT_EQ(GetPrjKindLabel(kPrjKindCylinder), "円柱面投影");
  EXPECT_EQ(GetPrjKindLabel(kPrjKindSphere), "球面投影");
  EXPECT_EQ(GetPrjKindLabel(kPrjKindFixed), "");
}

TEST(ProjectionRecordTest, PlanarRecordHasTheDocumentedLayout) {
  CTextureAry textures;
  FillTextures(textures);
  CPrjPlane plane;
  plane.SetTexture(textures.GetAt(1));
  plane.SetMatrix(Placed({10, 20, 30}));
  plane.m_angle = 0.25;
  plane.m_size = 7;
  plane.SetParams(200, 100);
  plane.m_frontOnly = 0;
  // The frame's bytes come from the archive's own matrix operator, so this test fixes where the
  // frame stands in the record and how long it is, not the order of its elements.
  const std::vector<uint8_t> frame = StoreBytes([](CArchive& ar) { ar << Placed({10, 20, 30}); });
  // 16 doubles of 8 bytes each. The offsets used by the other tests count on this length.
  ASSERT_EQ(frame.size(), 128u);
  // The parts add up to 188 bytes. The base fields take 155, up to and including the size. Of the
  // pair of 9s that follows, the first closes the base fields at offset 155 and the second opens
  // the plane's own block, which ends with the last 9. The depth of 100 was never assigned here.
  const std::vector<uint8_t> expected = Concat({
      {1, kPrjKindPlane},
      LeBytes<int32_t>(1),  // the texture's index
      {9},
      LeBytes<int32_t>(-1),
      frame,
      LeBytes(0.25),
      LeBytes(7.0),
      {9, 9},
      LeBytes<int32_t>(-1),
      LeBytes(200.0),
      LeBytes(100.0),
      {1, 0},          // reserved, front only
      LeBytes(100.0),  // depth
      {9},
  });
  EXPECT_EQ(WriteRecord(plane, &textures), expected);
  // Without a texture array the texture has no index.
  const std::vector<uint8_t> unindexed = WriteRecord(plane, nullptr);
  // Bytes 2 to 5 hold the index, after the presence byte and the kind.
  EXPECT_EQ(std::vector<uint8_t>(unindexed.begin() + 2, unindexed.begin() + 6), LeBytes<int32_t>(-1));
}

TEST(ProjectionRecordTest, EveryKindReadsBackWhatItWrote) {
  CTextureAry textures;
  FillTextures(textures);
  for (const auto& written : MakeOneOfEachKind(textures)) {
    SCOPED_TRACE(static_cast<int>(written->GetKind()));
    const std::unique_ptr<CProjection> read = ReadRecord(WriteRecord(*written, &textures), &textures);
    ASSERT_NE(read, nullptr);
    ExpectSameRecord(*read, *written);
    EXPECT_EQ(read->GetTreeInfo()->GetName(), "tile") << "named after its texture";
    // Starting from 0 on both sides lets a kind without parameters compare equal even if its
    // GetParams leaves the arguments alone.
    double a0 = 0, b0 = 0, a1 = 0, b1 = 0;
    EXPECT_EQ(read->GetParams(a1, b1), written->GetParams(a0, b0));
    EXPECT_EQ(a1, a0);
    EXPECT_EQ(b1, b0);
  }
}

TEST(ProjectionRecordTest, KindFieldsReadBackExactly) {
  CTextureAry textures;
  FillTextures(textures);
  const auto all = MakeOneOfEachKind(textures);
  const auto plane = ReadRecord(WriteRecord(*all[0], &textures), &textures);
  // The cast is unchecked and holds because the kind byte written for all[0] makes the reader
  // build a CPrjPlane.
  const auto& readPlane = static_cast<const CPrjPlane&>(*plane);
  EXPECT_EQ(readPlane.m_depth, 75.0);
  EXPECT_EQ(readPlane.m_reserved, 0);
  EXPECT_EQ(readPlane.m_frontOnly, 0);
  const auto cube = ReadRecord(WriteRecord(*all[1], &textures), &textures);
  EXPECT_EQ(static_cast<const CPrjCube&>(*cube).m_threshold, 0.5);
  // The display shape is rebuilt from what was read.
  const auto cylinder = ReadRecord(WriteRecord(*all[2], &textures), &textures);
  // The arc is kPi, a half turn, so 12 quads cover 15 degrees each.
  EXPECT_EQ(static_cast<const CPrjCylinder&>(*cylinder).GetQuads().size(), 12u);
}

TEST(ProjectionRecordTest, FixturesReadWithTheirValues) {
  CTextureAry textures;
  FillTextures(textures);
  const struct {
    const char* file;
    bool levelled;
    uint8_t kind;
    int texture;
    double size;
    double a, b;  // GetParams
  } cases[] = {
      {"plane.rec", true, kPrjKindPlane, 0, 0.0, 200, 100},
      {"cube.rec", true, kPrjKindCube, -1, 50.0, 200, 100},
      {"cylinder.rec", true, kPrjKindCylinder, 1, 100.0, kPi, 200},
      {"sphere.rec", true, kPrjKindSphere, 0, 100.0, kPi, kPi / 2},
      {"fixed.rec", true, kPrjKindFixed, 0, 0.0, 0, 0},
      // Older records without the level-1 fields take their defaults.
      {"plane_old.rec", false, kPrjKindPlane, -1, 0.0, 300, 100},
      {"cube_old.rec", false, kPrjKindCube, -1, 50.0, 80, 40},  // size 5/8 of the larger side
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto projection = ReadRecord(ReadFile(Fixture(c.file)), &textures, c.levelled);
    ASSERT_NE(projection, nullptr);
    EXPECT_EQ(projection->GetKind(), c.kind);
    // A projection without a texture has a null pointer, for which GetIndex answers -1, so the -1
    // entries in the table mean no texture.
    EXPECT_EQ(textures.GetIndex(projection->GetTexture()), c.texture);
    EXPECT_EQ(projection->m_size, c.size);
    double a = 0, b = 0;
    projection->GetParams(a, b);
    EXPECT_DOUBLE_EQ(a, c.a);
    EXPECT_DOUBLE_EQ(b, c.b);
  }
  const auto plane = ReadRecord(ReadFile(Fixture("plane.rec")), &textures);
  EXPECT_EQ(plane->GetMatrix().GetOrigin(), CVector3D(10, 20, 30));
  // The inverse is not in the file. For a frame that is moved but not turned, it has to be the
  // opposite move.
  EXPECT_EQ(plane->GetInverse().GetOrigin(), CVector3D(-10, -20, -30));
  EXPECT_EQ(plane->m_angle, 0.25);
  EXPECT_EQ(static_cast<const CPrjPlane&>(*plane).m_frontOnly, 0);
  EXPECT_EQ(plane->GetTreeInfo()->GetName(), "oak");
  // The older record carries no depth, so it is derived: 300 / 2 = 150 for this plane of 300 by
  // 100.
  EXPECT_EQ(static_cast<const CPrjPlane&>(*ReadRecord(ReadFile(Fixture("plane_old.rec")), &textures, false)).m_depth,
            150.0);
}

TEST(ProjectionRecordTest, OldCylinderAndSphereTakeTheirSizeDefaults) {
  CPrjCylinder cylinder;
  cylinder.SetParams(kPi, 250);
  cylinder.m_size = 40;
  CPrjSphere sphere;
  sphere.SetParams(kPi, kPi / 2);
  sphere.m_size = 40;
  // Written level-less: no marker pairs, no size, no end bytes.
  const auto oldRecord = [](const CProjection& p, double a, double b) {
    // Built by hand, because WriteRecord produces the newer layout. The leading 1 is the presence
    // byte and -1 means no texture.
    return StoreBytes(
        [&](CArchive& ar) { ar << uint8_t{1} << p.GetKind() << int32_t{-1} << p.GetMatrix() << p.m_angle << a << b; });
  };
  // The two parameters are stored in the reverse order of SetParams: 250 and then kPi, against
  // SetParams(kPi, 250). The 40 set above is not written, so the size has to be derived from the
  // height: 250 / 2 = 125.
  const auto readCylinder = ReadRecord(oldRecord(cylinder, 250, kPi), nullptr, false);
  EXPECT_EQ(readCylinder->m_size, 125.0);
  // The sphere has no length among its parameters, just two angles, and its size comes back as 0
  // instead of the 40 it had before writing.
  const auto readSphere = ReadRecord(oldRecord(sphere, kPi / 2, kPi), nullptr, false);
  EXPECT_EQ(readSphere->m_size, 0.0);
  // A sphere of size 0 collapses onto its frame's origin.
  for (const CVector3D& p : static_cast<const CPrjSphere&>(*readSphere).GetTopRow()) EXPECT_EQ(p, CVector3D());
}

// A presence byte of 0 means no projection: the reader returns null without an exception and
// leaves the other 3 of the 4 bytes for whatever follows in the archive.
TEST(ProjectionRecordTest, AbsentRecordIsOneByte) {
  const std::vector<uint8_t> bytes = {0, 1, 2, 3};
  LoadBytes(bytes, [](CArchive& ar) {
    EXPECT_EQ(ReadProjection(ar, nullptr), nullptr);
    EXPECT_EQ(ar.Remaining(), 3u);
  });
}

TEST(ProjectionRecordTest, TextureIndexSelectsFromTheArray) {
  CTextureAry textures;
  FillTextures(textures);
  std::vector<uint8_t> bytes = ReadFile(Fixture("cylinder.rec"));
  // Changes the captured buffer in place and returns a copy. Calls do not disturb one another,
  // since each overwrites the same four index bytes completely.
  const auto withIndex = [&](int32_t index) {
    const std::vector<uint8_t> le = LeBytes(index);
    std::copy(le.begin(), le.end(), bytes.begin() + 2);
    return bytes;
  };
  EXPECT_EQ(ReadRecord(withIndex(-1), &textures)->GetTexture(), nullptr);
  // Any negative index tried here means no texture, not just -1, whereas an index past the end is
  // refused in the test below.
  EXPECT_EQ(ReadRecord(withIndex(-7), &textures)->GetTexture(), nullptr);
  EXPECT_EQ(ReadRecord(withIndex(0), &textures)->GetTexture(), textures.GetAt(0));
  EXPECT_EQ(ReadRecord(withIndex(1), nullptr)->GetTexture(), nullptr) << "no array to take it from";
}

TEST(ProjectionRecordTest, DamagedRecordsThrowTheArchiveException) {
  CTextureAry textures;
  FillTextures(textures);
  const std::vector<uint8_t> plane = ReadFile(Fixture("plane.rec"));
  // Starts from the intact plane record on each call, so a case carries one kind of damage and the
  // cause it reports can be tied to that.
  const auto withByte = [&](size_t at, std::vector<uint8_t> replacement) {
    std::vector<uint8_t> bytes = plane;
    std::copy(replacement.begin(), replacement.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int cause;
  } cases[] = {
      {"kind 0", withByte(1, {0}), CArchiveException::badClass},
      {"kind 6", withByte(1, {6}), CArchiveException::badClass},
      {"texture index at the end", withByte(2, LeBytes<int32_t>(2)), CArchiveException::badIndex},
      {"empty", {}, CArchiveException::endOfFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadBytes(c.bytes, [&](CArchive& ar) {
      DocumentLevel level(ar);
      try {
        ReadProjection(ar, &textures);
        ADD_FAILURE() << "no exception";
      } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, c.cause);
      }
    });
  }
}

// Every record cut anywhere short of its end throws; the sanitizer checks
// that nothing read so far leaks.
TEST(ProjectionRecordTest, CutRecordsThrowForEveryKind) {
  CTextureAry textures;
  FillTextures(textures);
  for (const auto& written : MakeOneOfEachKind(textures)) {
    SCOPED_TRACE(static_cast<int>(written->GetKind()));
    const std::vector<uint8_t> bytes = WriteRecord(*written, &textures);
    // Runs from the empty record to one byte short. The last cut removes just the closing marker,
    // whose value is not checked but whose presence is required.
    for (size_t length = 0; length < bytes.size(); ++length) {
      const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
      LoadBytes(cut, [&](CArchive& ar) {
        DocumentLevel level(ar);
        EXPECT_THROW(ReadProjection(ar, &textures), CArchiveException) << "cut at " << length;
      });
    }
  }
}

TEST(ProjectionRecordTest, CutRecordLeavesAProjectionAsItWas) {
  CPrjCylinder cylinder;
  // These values differ from those of the other cylinder, so any field taken over from the cut
  // record would show.
  cylinder.SetMatrix(Placed({1, 2, 3}));
  cylinder.SetParams(kPi, 80);
  cylinder.m_size = 10;
  CPrjCylinder other;
  other.SetParams(kPi / 2, 20);
  const std::vector<uint8_t> bytes = WriteRecord(other, nullptr);
  // Past the presence byte, kind and texture index, short of the closing byte.
  const std::vector<uint8_t> cut(bytes.begin() + 6, bytes.end() - 1);
  LoadBytes(cut, [&](CArchive& ar) {
    DocumentLevel level(ar);
    EXPECT_THROW(cylinder.Read(ar), CArchiveException);
  });
  EXPECT_EQ(cylinder.GetMatrix().GetOrigin(), CVector3D(1, 2, 3));
  EXPECT_EQ(cylinder.m_arc, kPi);
  EXPECT_EQ(cylinder.m_height, 80.0);
  // The mesh must still be the one for the half turn, not one rebuilt for the quarter turn in the
  // cut record.
  EXPECT_EQ(cylinder.GetQuads().size(), 12u);
}

// The end marker of the base fields guards the kind's fields that follow:
// another one refuses the record. The kind's own closing marker ends the
// record whatever it is: the projection reads, its Read answering 0.
TEST(ProjectionRecordTest, OnlyTheBaseEndMarkerIsChecked) {
  // Presence byte, kind, texture index, marker, -1, frame, angle, size.
  constexpr size_t kBaseEnd = 1 + 1 + 4 + 1 + 4 + 128 + 8 + 8;
  for (const char* name : {"plane.rec", "cube.rec", "cylinder.rec", "sphere.rec", "fixed.rec"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = ReadFile(Fixture(name));
    // kBaseEnd comes to 155. The asserts make sure that the bytes about to be damaged really are
    // markers, so a changed fixture stops the test instead of letting it damage some other field.
    ASSERT_EQ(bytes[kBaseEnd], 9);
    ASSERT_EQ(bytes.back(), 9);
    std::vector<uint8_t> damaged = bytes;
    damaged[kBaseEnd] = 8;
    LoadBytes(damaged, [](CArchive& ar) {
      DocumentLevel level(ar);
      EXPECT_THROW(ReadProjection(ar, nullptr), CArchiveException);
    });
    // For the fixed kind the base marker at 155 is also the last byte of the record, so changing
    // the last byte would repeat the refusal just tested.
    if (bytes.size() - 1 == kBaseEnd) continue;  // the fixed kind has no fields of its own
    std::vector<uint8_t> kindEnd = bytes;
    kindEnd.back() = 8;
    LoadBytes(kindEnd, [&](CArchive& ar) {
      DocumentLevel level(ar);
      EXPECT_NE(ReadProjection(ar, nullptr), nullptr);
      // The wrong marker is still consumed, so whatever comes next in the archive is read from the
      // right place.
      EXPECT_EQ(ar.GetPosition(), bytes.size());
    });
  }
  // Read on its own answers 0 for the kind's other closing marker.
  std::vector<uint8_t> kindEnd = ReadFile(Fixture("plane.rec"));
  kindEnd.back() = 0;
  CPrjPlane plane;
  LoadBytes(std::vector<uint8_t>(kindEnd.begin() + 6, kindEnd.end()), [&](CArchive& ar) {
    DocumentLevel level(ar);
    EXPECT_EQ(plane.Read(ar), 0);
  });
  CPrjPlane whole;
  LoadBytes(ReadFile(Fixture("plane.rec")), [&](CArchive& ar) {
    DocumentLevel level(ar);
    // Reaches the same starting point as the sliced bytes above, by position instead of by leaving
    // out the first 6 bytes.
    ar.Seek(6);
    EXPECT_EQ(whole.Read(ar), 1);
  });
  // A Read that answers 0 has nevertheless stored its fields: they match those from the intact
  // record.
  EXPECT_EQ(plane.m_width, whole.m_width);
  EXPECT_EQ(plane.m_depth, whole.m_depth);
}

// Gives each test two fresh planes that are equal in texture, frame and parameters. A test then
// changes one thing, so the answer of IsEqual can be put down to that change.
class ProjectionEqualTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillTextures(textures);
    a.SetTexture(textures.GetAt(0));
    b.SetTexture(textures.GetAt(0));
    a.SetParams(200, 100);
    b.SetParams(200, 100);
  }

  // Declared before the planes so that it is destroyed after them, as both point to textures it
  // owns.
  CTextureAry textures;
  CPrjPlane a;
  CPrjPlane b;
};

TEST_F(ProjectionEqualTest, FrameIsComparedByAxesAndOriginWithinTolerance) {
  EXPECT_EQ(a.IsEqual(&b), 1);
  EXPECT_EQ(a.IsEqual(nullptr), 0);
  // The tolerance on the origin lies between 0.0005, which still counts as equal, and 0.002, which
  // does not.
  b.SetMatrix(Placed({0.0005, 0, 0}));
  EXPECT_EQ(a.IsEqual(&b), 1);
  b.SetMatrix(Placed({0.002, 0, 0}));
  EXPECT_EQ(a.IsEqual(&b), 0);
  // The z axis is not compared.
  CMatrix3D deeper;
  deeper.SetAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 2});
  b.SetMatrix(deeper);
  EXPECT_EQ(a.IsEqual(&b), 1);
  // With m the other's frame is first placed by it.
  b.SetMatrix(Placed({-5, 0, 0}));
  // Moves b's origin from -5 back to 0, where a's frame is: -5 + 5 = 0. Without this matrix the
  // same pair differs.
  const CMatrix3D back = Placed({5, 0, 0});
  EXPECT_EQ(a.IsEqual(&b), 0);
  EXPECT_EQ(a.IsEqual(&b, &back), 1);
}

TEST_F(ProjectionEqualTest, TextureAndParametersDecideButAngleAndSizeDoNot) {
  a.m_angle = 1.0;
  a.m_size = 99.0;
  EXPECT_EQ(a.IsEqual(&b), 1);
  b.m_frontOnly = 0;
  EXPECT_EQ(a.IsEqual(&b), 0);
  // Put back before the next change, so that m_reserved alone decides the following comparison.
  b.m_frontOnly = 1;
  b.m_reserved = 0;
  EXPECT_EQ(a.IsEqual(&b), 0);
  b.m_reserved = 1;
  b.SetTexture(textures.GetAt(1));
  EXPECT_EQ(a.IsEqual(&b), 0);
  CPrjCube cube;
  // Given the same texture as a, so that a missing texture cannot be what makes the two differ.
  cube.SetTexture(textures.GetAt(0));
  EXPECT_EQ(a.IsEqual(&cube), 0) << "another kind";
}

TEST_F(ProjectionEqualTest, ReflectedTextureIgnoresFrameAndParameters) {
  // Both planes share this texture, so one flag covers both sides. The frames 500 apart and the
  // different sides would otherwise make them unequal.
  textures.GetAt(0)->m_reflectionOn = 1;
  b.SetMatrix(Placed({500, 0, 0}));
  b.SetParams(10, 10);
  EXPECT_EQ(a.IsEqual(&b), 1);
}

TEST_F(ProjectionEqualTest, ProjectionsWithoutTextureCompareByFrameAndParameters) {
  a.SetTexture(nullptr);
  // Checked in both directions, because the null texture is once on the object asked and once on
  // the argument.
  EXPECT_EQ(a.IsEqual(&b), 0);
  EXPECT_EQ(b.IsEqual(&a), 0);
  b.SetTexture(nullptr);
  EXPECT_EQ(a.IsEqual(&b), 1);
  b.SetParams(300, 100);
  EXPECT_EQ(a.IsEqual(&b), 0);
}

TEST_F(ProjectionEqualTest, EachKindComparesItsOwnParameters) {
  CPrjCylinder c1, c2;
  c1.SetParams(kPi, 100);
  c2.SetParams(kPi, 101);
  EXPECT_EQ(c1.IsEqual(&c2), 0);
  c2.SetParams(kPi, 100);
  EXPECT_EQ(c1.IsEqual(&c2), 1);
  CPrjSphere s1, s2;
  // s1 keeps its constructor values, and these angles differ from them. In the same way q1 keeps
  // the default threshold of kPi / 4, about 0.785, against 0.3.
  s2.SetParams(2 * kPi, kPi / 2);
  EXPECT_EQ(s1.IsEqual(&s2), 0);
  CPrjCube q1, q2;
  q2.m_threshold = 0.3;
  EXPECT_EQ(q1.IsEqual(&q2), 0);
  // The fixed kind's frame plays no part in its coordinates.
  CPrjFixed f1, f2;
  f1.SetTexture(textures.GetAt(0));
  f2.SetTexture(textures.GetAt(0));
  f2.SetMatrix(Placed({300, 0, 0}));
  EXPECT_EQ(f1.IsEqual(&f2), 1);
}

TEST(ProjectionCloneTest, CloneIsEqualAndIndependent) {
  CTextureAry textures;
  FillTextures(textures);
  for (const auto& source : MakeOneOfEachKind(textures)) {
    SCOPED_TRACE(static_cast<int>(source->GetKind()));
    // A name that no texture has, so a clone that copied the tree name instead of taking it from
    // its texture would be noticed.
    source->GetTreeInfo()->SetName("old name");
    // With no arrays and no matrix the clone keeps the very same texture pointer and frame, which
    // ExpectSameRecord checks exactly.
    const std::unique_ptr<CProjection> clone = CloneProjection(source.get(), nullptr, nullptr, nullptr);
    ExpectSameRecord(*clone, *source);
    EXPECT_EQ(clone->GetTreeInfo()->GetName(), "tile");
    double a = 0, b = 0;
    source->GetParams(a, b);
    // The source is changed after cloning, so parameters or a frame shared between the two would
    // show in the clone. For the fixed kind both parameters are 0 and the frame alone tells.
    source->SetParams(a * 2, b / 2);
    source->SetMatrix(Placed({9, 9, 9}));
    EXPECT_EQ(clone->GetMatrix().GetOrigin(), CVector3D(10, 20, 30));
    double ca = 0, cb = 0;
    clone->GetParams(ca, cb);
    EXPECT_EQ(ca, a);
    EXPECT_EQ(cb, b);
  }
  EXPECT_EQ(CloneProjection(nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST(ProjectionCloneTest, CloneOwnsItsOwnMesh) {
  CPrjCylinder source;
  source.m_size = 50;
  source.SetParams(kPi, 100);
  const auto clone = CloneProjection(&source, nullptr, nullptr, nullptr);
  const auto& cylinder = static_cast<const CPrjCylinder&>(*clone);
  // kPi / 36 is 5 degrees, small enough for a single quad, so the source's mesh shrinks while the
  // clone has to keep its 12.
  source.SetParams(kPi / 36, 100);
  EXPECT_EQ(source.GetQuads().size(), 1u);
  EXPECT_EQ(cylinder.GetQuads().size(), 12u);
  // An open arc of 12 quads has 12 + 1 points along its edge.
  EXPECT_EQ(cylinder.GetTopRing().size(), 13u);
}

TEST(ProjectionCloneTest, CloneTakesItsTextureFromTheTargetArray) {
  CTextureAry source;
  FillTextures(source);
  CTextureAry target;
  FillTextures(target);
  CPrjSphere sphere;
  // The two arrays hold equal names but separate objects, so the pointer checks below tell which
  // array a texture came from.
  sphere.SetTexture(source.GetAt(1));
  // By index when the source array is given.
  auto clone = CloneProjection(&sphere, &source, &target, nullptr);
  EXPECT_EQ(clone->GetTexture(), target.GetAt(1));
  EXPECT_EQ(clone->GetTreeInfo()->GetName(), "tile");
  // A texture that is not in the source array gives none.
  CTexture stray;
  sphere.SetTexture(&stray);
  EXPECT_EQ(CloneProjection(&sphere, &source, &target, nullptr)->GetTexture(), nullptr);
  // Without it an equal texture of the target, or a copy added to it.
  sphere.SetTexture(source.GetAt(0));
  EXPECT_EQ(CloneProjection(&sphere, nullptr, &target, nullptr)->GetTexture(), target.GetAt(0));
  // After the rename no texture in target equals the source's, so a copy is appended. A size of 3
  // also proves that the earlier clones added nothing to the two already there.
  source.GetAt(0)->SetName("walnut");
  clone = CloneProjection(&sphere, nullptr, &target, nullptr);
  ASSERT_EQ(target.GetSize(), 3);
  EXPECT_EQ(clone->GetTexture(), target.GetAt(2));
  EXPECT_EQ(clone->GetTreeInfo()->GetName(), "walnut");
}

TEST(ProjectionCloneTest, MatrixPlacesTheClone) {
  CPrjPlane plane;
  plane.SetParams(200, 100);
  plane.SetMatrix(Placed({1, 0, 0}));
  const CMatrix3D m = Placed({0, 5, 0});
  const auto clone = CloneProjection(&plane, nullptr, nullptr, &m);
  // The matrix is applied to the frame the source already has: (1, 0, 0) moved by (0, 5, 0) gives
  // (1, 5, 0).
  EXPECT_EQ(clone->GetMatrix().GetOrigin(), CVector3D(1, 5, 0));
  EXPECT_EQ(clone->GetInverse().GetOrigin(), CVector3D(-1, -5, 0));
  // The quad is centred on the frame's origin, so its first corner is (-100, -50) moved by (1, 5),
  // which is (-99, -45). It shows that the display shape follows the new frame.
  EXPECT_EQ(static_cast<const CPrjPlane&>(*clone).GetQuad().corners[0], CVector3D(-99, -45, 0));
}

TEST(PrjAryTest, AddCopiesSoThatNoProjectionIsOwnedTwice) {
  CTextureAry textures;
  FillTextures(textures);
  CPrjAry source;
  // Held as a pointer to the base class because Add receives it without std::move and empties it,
  // which takes a reference to exactly this type.
  auto owned = std::unique_ptr<CProjection>(std::make_unique<CPrjPlane>());
  owned->SetTexture(textures.GetAt(0));
  int added = -1;
  CProjection* held = source.Add(owned, &added);
  EXPECT_EQ(added, 1);
  EXPECT_FALSE(owned) << "taken over";
  EXPECT_EQ(source.GetIndex(held), 0);

  CPrjAry target;
  // A plain pointer selects the overload that copies, so held stays with source and target owns a
  // separate object.
  CProjection* copy = target.Add(held, &added);
  EXPECT_EQ(added, 1);
  EXPECT_NE(copy, held);
  EXPECT_EQ(copy->IsEqual(held), 1);
  EXPECT_EQ(copy->GetTexture(), held->GetTexture()) << "no texture array: the texture is kept";
  // An equal projection is found instead of added.
  EXPECT_EQ(target.Add(held, &added), copy);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(target.GetSize(), 1);
  // Without the flag it is always added.
  EXPECT_NE(target.Add(held), copy);
  // The count grows although an equal projection is present, because passing the flag is what
  // turns on the search for duplicates.
  EXPECT_EQ(target.GetSize(), 2);
  // With a texture array the copy's texture comes from there.
  CTextureAry targetTextures;
  FillTextures(targetTextures);
  CPrjAry third;
  // The result is the "oak" of targetTextures, an equal but different object from the one that
  // held points to.
  EXPECT_EQ(third.Add(held, nullptr, &targetTextures)->GetTexture(), targetTextures.GetAt(0));

  // The cast selects the copying overload. A null source adds nothing and returns null.
  EXPECT_EQ(target.Add(static_cast<const CProjection*>(nullptr), &added), nullptr);
  EXPECT_EQ(target.GetIndex(nullptr), -1);
  EXPECT_EQ(target.GetIndex(held), -1);
  // The array holds two entries at this point, so 2 is the first index past the end.
  EXPECT_THROW(target.GetAt(2), std::out_of_range);
  EXPECT_THROW(target.GetAt(-1), std::out_of_range);
  target.Append(nullptr);
  EXPECT_EQ(target.Add(held, &added), copy) << "null entries are passed over";
  // Destroys what target owns, so copy must not be used after this. The projection behind held
  // belongs to source and remains.
  target.DeleteAll();
  EXPECT_EQ(target.GetSize(), 0);
}

}  // namespace
