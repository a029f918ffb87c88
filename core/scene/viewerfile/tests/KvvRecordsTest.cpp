#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/geometry/pictures/JpegImage.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/viewerfile/KvvBlock.h"
#include "core/scene/viewerfile/KvvCamera.h"
#include "core/scene/viewerfile/KvvHeader.h"
#include "core/scene/viewerfile/KvvImage.h"
#include "core/scene/viewerfile/KvvMatrix.h"
#include "core/scene/viewerfile/KvvProjection.h"
#include "core/scene/viewerfile/KvvState.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"

namespace kvv_records_test {

std::vector<uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<uint8_t> bytes;
  for (float v : values) {
    const auto one = LeBytes(v);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

CMatrix3D Numbered() {
  CMatrix3D m;
  for (int i = 0; i < CMatrix3D::kSize; ++i) m.m[static_cast<size_t>(i)] = i + 1;
  return m;
}

TEST(KvvRecordsTest, MatrixModesSelectRowsInTheirOrder) {
  const CMatrix3D m = Numbered();
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { WriteKvvMatrix(ar, m, kKvvMatrixPlacement); }),
            Floats({1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}));
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { WriteKvvMatrix(ar, m, kKvvMatrixProjection); }),
            Floats({1, 2, 3, 5, 6, 7, 13, 14, 15, 4, 8}));
  LoadBytes(Floats({1, 2, 3, 5, 6, 7, 13, 14, 15, 4, 8}), [&](CArchive& ar) {
    const CMatrix3D read = ReadKvvMatrix(ar, kKvvMatrixProjection);
    EXPECT_EQ(read.m[3], 4.0);
    EXPECT_EQ(read.m[7], 8.0);
    EXPECT_EQ(read.m[14], 15.0);
    // Not in the record: the unit vector of (1, 2, 3) x (5, 6, 7) = (-4, 8, -4).
    const double n = std::sqrt(96.0);
    EXPECT_NEAR(read.m[8], -4 / n, 1e-6);
    EXPECT_NEAR(read.m[9], 8 / n, 1e-6);
    EXPECT_NEAR(read.m[10], -4 / n, 1e-6);
  });
}

// A wall's mapping frame (world to wall: x along the wall, y up its height)
// written as a projection matrix reads back whole: its z axis is the cross
// of the other two, not the identity's, so heights map to v.
TEST(KvvRecordsTest, AFramesZAxisIsTheCrossOfItsXAndYAxes) {
  CMatrix3D wall;
  wall.m = {1, 0, 0, 2000, 0, 0, -1, 2500, 0, 1, 0, 0, -300, 0, 0, 1};
  LoadBytes(StoreBytes([&](CArchive& ar) { WriteKvvMatrix(ar, wall, kKvvMatrixProjection); }), [&](CArchive& ar) {
    CMatrix3D read = ReadKvvMatrix(ar, kKvvMatrixProjection);
    for (size_t i = 0; i < 15; ++i) EXPECT_NEAR(read.m[i], wall.m[i], 1e-6) << i;
    // Elements 3 and 7 carry the face's size, no part of the placement.
    read.m[3] = read.m[7] = 0;
    const CVector3D top = CVector3D(1000, 0, 2500) * read;
    EXPECT_NEAR(top.y, 2500, 1e-3) << "a point 2.5 m up the wall";
  });
}

TEST(KvvRecordsTest, BlocksAreEmptyCompressedOrRaw) {
  EXPECT_EQ(StoreBytes([](CArchive& ar) { WriteZipBlock(ar, {}); }), LeBytes<int32_t>(0));

  const std::vector<uint8_t> plain(1000, 7);
  const auto packed = StoreBytes([&](CArchive& ar) { WriteZipBlock(ar, plain); });
  int32_t length = 0;
  int32_t zipped = 0;
  std::memcpy(&length, packed.data(), 4);
  std::memcpy(&zipped, packed.data() + 4, 4);
  EXPECT_EQ(length, 1000);
  EXPECT_GT(zipped, 0);
  EXPECT_EQ(packed.size(), 8u + static_cast<size_t>(zipped));
  LoadBytes(packed, [&](CArchive& ar) { EXPECT_EQ(ReadZipBlock(ar), plain); });

  // Three bytes do not compress into three: they are stored raw.
  const std::vector<uint8_t> tiny = {1, 2, 3};
  const auto raw = StoreBytes([&](CArchive& ar) { WriteZipBlock(ar, tiny); });
  EXPECT_EQ(raw, Concat({LeBytes<int32_t>(3), LeBytes<int32_t>(0), tiny}));
  LoadBytes(raw, [&](CArchive& ar) { EXPECT_EQ(ReadZipBlock(ar), tiny); });
}

TEST(KvvRecordsTest, DamagedBlocksThrow) {
  const std::vector<std::vector<uint8_t>> damaged = {
      Concat({LeBytes<int32_t>(10), LeBytes<int32_t>(0), {1, 2}}),             // raw bytes cut short
      Concat({LeBytes<int32_t>(10), LeBytes<int32_t>(4), {1, 2, 3, 4}}),       // no zlib stream
      Concat({LeBytes<int32_t>(1 << 30), LeBytes<int32_t>(2), {0x78, 0x9C}}),  // more than zlib can inflate
      Concat({LeBytes<int32_t>(-1), LeBytes<int32_t>(0)}),
  };
  for (const auto& bytes : damaged)
    LoadBytes(bytes, [&](CArchive& ar) { EXPECT_THROW(ReadZipBlock(ar), CArchiveException); });
}

// A block of raw length `announced` holding the zlib stream of `bytes`.
std::vector<uint8_t> PackedBlock(int32_t announced, const std::vector<uint8_t>& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<uint8_t> packed(size);
  EXPECT_EQ(compress(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())), Z_OK);
  packed.resize(size);
  return Concat({LeBytes(announced), LeBytes(static_cast<int32_t>(size)), packed});
}

// Bytes that do not compress: a stream of them is as long as they are.
std::vector<uint8_t> Noise(size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t state = 12345;
  for (uint8_t& b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(state >> 24);
  }
  return bytes;
}

// A block takes room as its output comes, never what it announces, and the
// blocks of one file no more than its budget: a damaged or hostile block is
// refused having taken about what it inflated to.
TEST(KvvRecordsTest, ABlockTakesRoomAsItsOutputComesWithinTheFilesBudget) {
  constexpr uint64_t kMiB = uint64_t{1} << 20;
  const std::vector<uint8_t> noise = Noise(2 * kMiB);
  const std::vector<uint8_t> zeros(10 * kMiB, 0);
  const struct {
    const char* what;
    std::vector<uint8_t> block;
    uint64_t limit;
    bool read;
    uint64_t mostUsed;
  } cases[] = {
      // 2 MiB of packed bytes announcing 2 GiB.
      {"huge announced", PackedBlock(INT32_MAX, noise), KvvBlockBudget::kDefaultLimit, false, 2 * noise.size()},
      {"small announced", PackedBlock(1000, zeros), KvvBlockBudget::kDefaultLimit, false, 1000},
      {"as announced", PackedBlock(static_cast<int32_t>(zeros.size()), zeros), 16 * kMiB, true, zeros.size()},
      {"over the budget", PackedBlock(static_cast<int32_t>(zeros.size()), zeros), 4 * kMiB, false, 4 * kMiB},
      {"raw over the budget", Concat({LeBytes<int32_t>(8), LeBytes<int32_t>(0), std::vector<uint8_t>(8, 1)}), 4, false,
       0},
  };
  for (const auto& c : cases) {
    KvvBlockBudget budget;
    budget.limit = c.limit;
    LoadBytes(c.block, [&](CArchive& ar) {
      if (c.read) {
        EXPECT_EQ(ReadZipBlock(ar, budget), zeros) << c.what;
      } else {
        EXPECT_THROW(ReadZipBlock(ar, budget), CArchiveException) << c.what;
      }
    });
    EXPECT_LE(budget.used, c.mostUsed) << c.what;
  }

  // The budget holds for the file's blocks together.
  KvvBlockBudget budget;
  budget.limit = 16 * kMiB;
  const std::vector<uint8_t> twice = Concat(
      {PackedBlock(static_cast<int32_t>(zeros.size()), zeros), PackedBlock(static_cast<int32_t>(zeros.size()), zeros)});
  LoadBytes(twice, [&](CArchive& ar) {
    EXPECT_EQ(ReadZipBlock(ar, budget).size(), zeros.size());
    EXPECT_THROW(ReadZipBlock(ar, budget), CArchiveException);
  });
  EXPECT_LE(budget.used, budget.limit);
}

// A 2 x 1 picture: left pixel stored as bytes (10, 100, 200), right (250, 20, 60).
CBMP TwoPixels() {
  CBMP picture;
  picture.Create(2, 1);
  const uint8_t bytes[] = {10, 100, 200, 250, 20, 60};
  std::memcpy(picture.m_pBits.data(), bytes, sizeof(bytes));
  return picture;
}

// A 16 x 16 picture of red 200, green 100, blue 10, 24- or 32-bit.
CBMP OneColour(bool rgba) {
  CBMP picture;
  picture.Create(16, 16);
  for (size_t i = 0; i < picture.m_pBits.size(); i += 3) {
    picture.m_pBits[i] = 10;
    picture.m_pBits[i + 1] = 100;
    picture.m_pBits[i + 2] = 200;
  }
  if (rgba) picture.To32Bit(nullptr);
  return picture;
}

TEST(KvvRecordsTest, ImageRecordsCarryTheirComponentsInTheOrderOfTheirKind) {
  struct Case {
    bool rgba;
    KvvImageOrder order;
    std::array<int, 3> components;  // of the JPEG, first to third
  };
  for (const Case& c :
       {Case{false, KvvImageOrder::kRgb, {200, 100, 10}}, Case{true, KvvImageOrder::kRgb, {200, 100, 10}},
        Case{false, KvvImageOrder::kBgr, {10, 100, 200}}, Case{true, KvvImageOrder::kBgr, {10, 100, 200}}}) {
    SCOPED_TRACE(testing::Message() << (c.rgba ? "32-bit" : "24-bit") << " order " << static_cast<int>(c.order));
    int32_t written = 0;
    const auto bytes =
        StoreBytes([&](CArchive& ar) { written = WriteImgBlock(ar, OneColour(c.rgba), 100, false, c.order); });
    int32_t length = 0;
    std::memcpy(&length, bytes.data(), 4);
    EXPECT_EQ(length, written);
    ASSERT_EQ(static_cast<size_t>(length), bytes.size());
    EXPECT_EQ(bytes[4], 0xFF);  // the JPEG starts right after the length
    EXPECT_EQ(bytes[5], 0xD8);
    CImageJpgImpl jpeg("");
    jpeg.SetMemory(bytes.data() + 4, bytes.size() - 4);
    ASSERT_EQ(jpeg.Read(""), 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(jpeg.bits[i], c.components[static_cast<size_t>(i)], 3) << "component " << i;
    // Read back in the same order: the picture's own blue, green, red.
    LoadBytes(bytes, [&](CArchive& ar) {
      const KvvImage image = ReadImgBlock(ar, c.order);
      ASSERT_TRUE(image.picture);
      EXPECT_FALSE(image.alpha);
      EXPECT_EQ(image.picture->GetBitCount(), 24);
      EXPECT_EQ(image.picture->m_width, 16);
      EXPECT_NEAR(image.picture->m_pBits[0], 10, 3);
      EXPECT_NEAR(image.picture->m_pBits[1], 100, 3);
      EXPECT_NEAR(image.picture->m_pBits[2], 200, 3);
    });
  }
}

TEST(KvvRecordsTest, AlphaPicturesHaveANegativeLength) {
  const CBMP grey = TwoPixels();
  const auto bytes = StoreBytes([&](CArchive& ar) { WriteImgBlock(ar, grey, 100, true, KvvImageOrder::kRgb); });
  int32_t length = 0;
  std::memcpy(&length, bytes.data(), 4);
  EXPECT_EQ(-length, static_cast<int32_t>(bytes.size()));
  LoadBytes(bytes, [&](CArchive& ar) { EXPECT_TRUE(ReadImgBlock(ar, KvvImageOrder::kRgb).alpha); });
  EXPECT_EQ(StoreBytes([](CArchive& ar) { WriteImgBlock(ar, CBMP(), 100, false, KvvImageOrder::kRgb); }),
            std::vector<uint8_t>{})
      << "nothing for a picture without pixels";
}

TEST(KvvRecordsTest, ARecordThatDoesNotDecodeGivesNoPicture) {
  // Four bytes that are no JPEG, then a byte of the next record.
  LoadBytes(Concat({LeBytes<int32_t>(8), {1, 2, 3, 4}, {9}}), [](CArchive& ar) {
    EXPECT_EQ(ReadImgBlock(ar, KvvImageOrder::kBgr).picture, nullptr);
    EXPECT_EQ(ar.GetPosition(), 8u);
  });
  // A length below its own four bytes reads nothing beyond itself.
  LoadBytes(Concat({LeBytes<int32_t>(2), {9}}), [](CArchive& ar) {
    EXPECT_EQ(ReadImgBlock(ar, KvvImageOrder::kBgr).picture, nullptr);
    EXPECT_EQ(ar.GetPosition(), 4u);
  });
  // A length beyond the file is damage.
  LoadBytes(Concat({LeBytes<int32_t>(100), {9}}),
            [](CArchive& ar) { EXPECT_THROW(ReadImgBlock(ar, KvvImageOrder::kBgr), CArchiveException); });
}

// A projection table: per entry the kind, the texture index and the kind's
// fields; a plane's two bytes and depth limit, and every angle, only from
// version 8; a kind outside 1 to 5 stays empty and reads nothing more.
TEST(KvvRecordsTest, ProjectionTablesFollowTheirVersion) {
  const std::vector<uint8_t> axes = Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 200, 300});  // x and y axes, z axis, origin
  const std::vector<uint8_t> older = Concat({LeBytes<int16_t>(4),
                                             {1},
                                             LeBytes<int16_t>(0),
                                             Floats({800, 1200}),
                                             axes,
                                             Floats({0.5f}),
                                             {9},
                                             LeBytes<int16_t>(2),
                                             {5},
                                             LeBytes<int16_t>(-1),
                                             {3},
                                             LeBytes<int16_t>(1),
                                             Floats({2400, 3.0f}),
                                             axes,
                                             Floats({0.25f}),
                                             {0xAA}});
  LoadBytes(older, [&](CArchive& ar) {
    const std::vector<KvvProjectionRecord> table = ReadKvvProjections(ar, 7);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].kind, kPrjKindPlane);
    EXPECT_EQ(table[0].params, (std::vector<float>{800, 1200, 1, 1, 600}));
    EXPECT_EQ(table[0].placement.m[12], 100.0);
    EXPECT_EQ(table[0].angle, 0.0f) << "kept only from version 8";
    EXPECT_EQ(table[1].kind, 0) << "an unknown kind is an empty entry";
    EXPECT_EQ(table[1].textureIndex, -1);
    EXPECT_EQ(table[2].kind, kPrjKindFixed);
    EXPECT_EQ(table[3].kind, kPrjKindCylinder);
    EXPECT_EQ(table[3].params, (std::vector<float>{2400, 3.0f}));
    EXPECT_EQ(ar.GetPosition(), older.size() - 1);
  });
  const std::vector<uint8_t> newer = Concat(
      {LeBytes<int16_t>(1), {1}, LeBytes<int16_t>(0), Floats({800, 1200}), {0, 1}, Floats({50}), axes, Floats({0.5f})});
  LoadBytes(newer, [&](CArchive& ar) {
    const std::vector<KvvProjectionRecord> table = ReadKvvProjections(ar, 8);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].params, (std::vector<float>{800, 1200, 0, 1, 50}));
    EXPECT_EQ(table[0].angle, 0.5f);
    EXPECT_EQ(ar.GetPosition(), newer.size());
  });
  // A count of 0 or less is no table.
  LoadBytes(LeBytes<int16_t>(-3), [](CArchive& ar) { EXPECT_TRUE(ReadKvvProjections(ar, 8).empty()); });
}

// The lead values of a header written with leadValue1 7 and leadText1 "ab".
std::vector<uint8_t> LeadBytes() {
  return Concat({LeBytes<int32_t>(7),
                 LeBytes<int16_t>(0),
                 LeBytes<int32_t>(0),
                 {2, 'a', 'b'},
                 {0},
                 std::vector<uint8_t>(CKvvState::kLeadDataSize, 0),
                 LeBytes<int32_t>(0)});
}

TEST(KvvRecordsTest, LeadingBlockIsMagicKindVersionThreeReservedBytesThenTheLeadValues) {
  CKvvState state;
  state.leadValue1 = 7;
  state.leadText1 = "ab";
  const auto bytes = StoreBytes([&](CArchive& ar) { WriteKvvHeader(ar, state, kKvvWriterVersion); });
  EXPECT_EQ(bytes, Concat({{'K', 'V', 'V', 9, 8, 0, 0, 0}, LeadBytes()}));
  // The reserved bytes are read and dropped whatever they hold.
  const std::vector<uint8_t> composed = Concat({{'K', 'V', 'V', 14, 13, 0xAA, 0xBB, 0xCC}, LeadBytes()});
  CKvvState read;
  LoadBytes(composed, [&](CArchive& ar) {
    const KvvHeader header = ReadKvvHeader(ar, read);
    EXPECT_EQ(header.check, KvvHeaderCheck::kAccepted);
    EXPECT_EQ(header.version, 13);
    EXPECT_FALSE(header.earlierLayout);
    EXPECT_EQ(ar.Remaining(), 0u);
  });
  EXPECT_EQ(read.leadValue1, 7);
  EXPECT_EQ(read.leadText1, "ab");

  // Before version 3 the three reserved bytes are all.
  const auto old = StoreBytes([&](CArchive& ar) { WriteKvvHeader(ar, state, 2); });
  EXPECT_EQ(old, (std::vector<uint8_t>{'K', 'V', 'V', 9, 2, 0, 0, 0}));
  CKvvState oldRead;
  LoadBytes(old, [&](CArchive& ar) {
    EXPECT_EQ(ReadKvvHeader(ar, oldRead).check, KvvHeaderCheck::kAccepted);
    EXPECT_EQ(ar.Remaining(), 0u);
  });
  EXPECT_EQ(oldRead.leadValue1, 0);

  struct Case {
    std::vector<uint8_t> lead;
    KvvHeaderCheck check;
  };
  for (const Case& c : std::vector<Case>{{{'K', 'V', 'V', 14, 13}, KvvHeaderCheck::kAccepted},
                                         {{'K', 'V', 'V', 9, 14}, KvvHeaderCheck::kNewer},
                                         {{'K', 'V', 'V', 4, 8}, KvvHeaderCheck::kForeign},
                                         {{'K', 'V', 'R', 9, 8}, KvvHeaderCheck::kForeign}}) {
    auto file = c.lead;
    const auto rest = std::vector<uint8_t>(bytes.begin() + 5, bytes.end());
    file.insert(file.end(), rest.begin(), rest.end());
    LoadBytes(file, [&](CArchive& ar) { EXPECT_EQ(ReadKvvHeader(ar, read).check, c.check); });
  }
}

// Earlier builds wrote the lead values right after the version byte. Such a
// file reads in that layout when the total size after its lead values is the
// length of the bytes and the one the current layout finds is not; otherwise
// the current layout holds.
TEST(KvvRecordsTest, AFileOfAnEarlierBuildIsToldApartByItsTotalSize) {
  const auto file = [](int32_t total) {
    std::vector<uint8_t> bytes =
        Concat({{'K', 'V', 'V', 9, 8}, LeadBytes(), LeBytes<int32_t>(total), LeBytes<int32_t>(0)});
    return bytes;
  };
  const std::vector<uint8_t> probe = file(0);
  const auto length = static_cast<int32_t>(probe.size());
  struct Case {
    int32_t total;
    bool earlier;
  };
  for (const Case& c : {Case{length, true}, Case{0, false}, Case{length + 1, false}}) {
    const std::vector<uint8_t> bytes = file(c.total);
    CKvvState read;
    LoadBytes(bytes, [&](CArchive& ar) {
      const KvvHeader header = ReadKvvHeader(ar, read);
      EXPECT_EQ(header.check, KvvHeaderCheck::kAccepted) << c.total;
      EXPECT_EQ(header.earlierLayout, c.earlier) << c.total;
      if (c.earlier) {
        int32_t total = 0;
        ar >> total;
        EXPECT_EQ(total, length);
      }
    });
    if (c.earlier) {
      EXPECT_EQ(read.leadValue1, 7);
      EXPECT_EQ(read.leadText1, "ab");
    }
  }
  // A file of the current layout whose size field is right stays in it, even
  // where the earlier layout would find its length too.
  std::vector<uint8_t> current =
      Concat({{'K', 'V', 'V', 9, 8, 0, 0, 0}, LeadBytes(), LeBytes<int32_t>(0), LeBytes<int32_t>(0)});
  const auto currentLength = static_cast<int32_t>(current.size());
  std::memcpy(current.data() + current.size() - 8, &currentLength, sizeof(currentLength));
  LoadBytes(current, [&](CArchive& ar) {
    CKvvState read;
    EXPECT_FALSE(ReadKvvHeader(ar, read).earlierLayout);
    int32_t total = 0;
    ar >> total;
    EXPECT_EQ(total, currentLength);
  });
}

TEST(KvvRecordsTest, CameraRecordIsNameBytesSixFloatsAndThreeVectors) {
  CCamera camera;
  camera.m_name = "c";
  camera.m_perspective = 1;
  camera.m_viewType = 2;
  camera.m_eyeDistance = 1;
  camera.m_viewAngle = 2;
  camera.m_near = 3;
  camera.m_far = 4;
  camera.m_halfWidth = 5;
  camera.m_halfHeight = 6;
  camera.m_eye = {7, 8, 9};
  camera.m_target = {10, 11, 12};
  camera.m_up = {0, 0, 1};
  const auto bytes = StoreBytes([&](CArchive& ar) { WriteKvvCamera(ar, camera); });
  EXPECT_EQ(bytes, Concat({{1, 'c', 1, 0, 2}, Floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 1})}));
  CCamera read;
  LoadBytes(bytes, [&](CArchive& ar) { ReadKvvCamera(ar, read); });
  EXPECT_EQ(read.IsSame(camera), 1);
}

}  // namespace kvv_records_test
