/*
 * Checks the version record at the head of archived data and two ways in which readers use it. The
 * record takes 16 bytes; StoreArcVersion adds a four-byte trailer that LoadArcVersion consumes,
 * while operator << writes the record alone. GatedRecord reads a field only if the version in its
 * own record is high enough. NestedRecord has no such record and asks the document record that the
 * archive points to, so that pointer must be set alike for writing and for reading.
 */
#include "core/geometry/ArcVersion.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "testing/ArchiveBytes.h"

namespace {

const std::vector<uint8_t> kZeroInts(8, 0x00);

TEST(ArcVersionTest, FreshRecordLayout) {
  std::vector<uint8_t> bytes = StoreBytes([](CArchive& ar) { ar << CArcVersion(); });
  EXPECT_EQ(bytes, Concat({{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, kZeroInts}));
}

TEST(ArcVersionTest, ModelDocumentRecordLayoutWithTrailer) {
  CArcVersion record = MakeArcVersion(kArcKindModelDocument, kArcVersionModelDocument, kArcDocumentLevel);
  std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { StoreArcVersion(ar, record); });
  EXPECT_EQ(bytes, Concat({{0x01, 0x01, 0x00, 0x01, 0x02, 0x05, 0x00, 0x00}, kZeroInts, {0xFF, 0xFF, 0xFF, 0xFF}}));
}

TEST(ArcVersionTest, RoundTripKeepsEveryByte) {
  std::vector<uint8_t> stored = {0x01, 0x01, 0x07, 0x01, 0x05, 0x04, 0x08, 0x09, 0x01, 0x02,
                                 0x03, 0x04, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  CArcVersion record;
  LoadBytes(stored, [&](CArchive& ar) {
    record = LoadArcVersion(ar);
    // Nothing may remain: 16 bytes of record and 4 of trailer make up all 20.
    EXPECT_EQ(ar.Remaining(), 0u);
  });
  EXPECT_EQ(record.fileKind, kArcKindPart);
  EXPECT_EQ(record.fileVersion, kArcVersionPart);
  // The bytes 01 02 03 04, read low byte first, give 0x04030201, and FE FF FF FF gives -2.
  EXPECT_EQ(record.reserved8, 0x04030201);
  EXPECT_EQ(record.reserved12, -2);
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { StoreArcVersion(ar, record); }), stored);
}

TEST(ArcVersionTest, TruncatedRecordThrows) {
  std::vector<uint8_t> bytes = StoreBytes([](CArchive& ar) { ar << MakeArcVersion(kArcKindLamp, 3); });
  for (size_t size : {0u, 7u, 15u}) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
    CArcVersion record;
    EXPECT_THROW(LoadBytes(cut, [&](CArchive& ar) { ar >> record; }), CArchiveException) << size;
  }
}

TEST(ArcVersionTest, CompareVersionAndLevel) {
  struct Case {
    uint8_t stored;
    int result;
  };
  const Case cases[] = {{2, CArcVersion::kLower}, {3, CArcVersion::kEqual}, {4, CArcVersion::kHigher}};
  for (const auto& c : cases) {
    CArcVersion record;
    record.SetFileVersion(kArcKindMaterial, c.stored);
    record.SetLevel(c.stored);
    // The result places the stored value relative to the argument: a stored 2 against 3 is kLower.
    // HasVersion(3) means at least 3, so it holds for 3 and 4.
    EXPECT_EQ(record.CompareVersion(3), c.result) << int(c.stored);
    EXPECT_EQ(record.CompareLevel(3), c.result) << int(c.stored);
    EXPECT_EQ(record.HasVersion(3), c.result != CArcVersion::kLower) << int(c.stored);
  }
}

// A record whose label field came with format version 3.
struct GatedRecord {
  static constexpr uint8_t kKind = kArcKindTexture;
  static constexpr uint8_t kLabelVersion = 3;

  int32_t width = 0;
  std::string label = "既定";

  void Write(CArchive& ar) const {
    StoreArcVersion(ar, MakeArcVersion(kKind, kLabelVersion));
    ar << width << label;
  }
  // Must read in the order of Write. Below version 3 the data hold no label, so none is read and
  // the default stays.
  void Read(CArchive& ar) {
    CArcVersion record = LoadArcVersion(ar);
    ar >> width;
    if (record.HasVersion(kLabelVersion)) ar >> label;
  }
};

TEST(ArcVersionTest, ReadersSkipFieldsNewerThanTheStoredVersion) {
  const int32_t kNext = 0x5A5A;
  // Built by hand because Write stores version 3: here the version is 2, followed by the trailer,
  // the width and no label.
  std::vector<uint8_t> version2 = Concat({{0x01, 0x01, 0x00, 0x00, GatedRecord::kKind, 0x02, 0x00, 0x00},
                                          kZeroInts,
                                          LeBytes<int32_t>(-1),
                                          LeBytes<int32_t>(640),
                                          LeBytes(kNext)});
  GatedRecord old;
  LoadBytes(version2, [&](CArchive& ar) {
    old.Read(ar);
    int32_t next = 0;
    ar >> next;
    // The number after the record shows that Read stopped at the right byte; had it looked for a
    // label, it would have consumed these bytes.
    EXPECT_EQ(next, kNext);
  });
  EXPECT_EQ(old.width, 640);
  EXPECT_EQ(old.label, "既定");

  GatedRecord written;
  written.width = 480;
  written.label = "天井";
  std::vector<uint8_t> version3 = StoreBytes([&](CArchive& ar) {
    written.Write(ar);
    ar << kNext;
  });
  GatedRecord current;
  LoadBytes(version3, [&](CArchive& ar) {
    current.Read(ar);
    int32_t next = 0;
    ar >> next;
    EXPECT_EQ(next, kNext);
  });
  EXPECT_EQ(current.width, 480);
  EXPECT_EQ(current.label, "天井");
}

// A nested record without its own version record: its offset exists only in
// archives whose document record has a level.
struct NestedRecord {
  double height = 0.0;
  double offset = -1.0;

  void Write(CArchive& ar) const {
    ar << height;
    // Write and Read must make the same test under the same kind of document record, or whatever
    // follows is read from the wrong place.
    if (HasDocumentLevel(ar)) ar << offset;
  }
  void Read(CArchive& ar) {
    ar >> height;
    if (HasDocumentLevel(ar)) ar >> offset;
  }
};

TEST(ArcVersionTest, NestedRecordFollowsTheDocumentRecordLevel) {
  CArcVersion model = MakeArcVersion(kArcKindModelDocument, kArcVersionModelDocument, kArcDocumentLevel);
  CArcVersion material = MakeArcVersion(kArcKindMaterial, kArcVersionMaterial);
  struct Case {
    CArcVersion* document;
    size_t bytes;
  };
  // Two doubles take 16 bytes when the document has a level; a document record without one, or no
  // record at all, leaves only the height, 8 bytes.
  const Case cases[] = {{&model, 16}, {&material, 8}, {nullptr, 8}};
  for (const auto& c : cases) {
    const NestedRecord written{2400.0, 35.0};
    std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) {
      ar.m_pDocument = c.document;
      written.Write(ar);
    });
    EXPECT_EQ(bytes.size(), c.bytes);
    NestedRecord read;
    LoadBytes(bytes, [&](CArchive& ar) {
      ar.m_pDocument = c.document;
      read.Read(ar);
      EXPECT_EQ(ar.Remaining(), 0u);
    });
    EXPECT_EQ(read.height, 2400.0);
    EXPECT_EQ(read.offset, c.bytes == 16 ? 35.0 : -1.0);
  }
}

TEST(ArcVersionTest, ScopedDocumentRecordRestoresThePreviousRecord) {
  CArcVersion model = MakeArcVersion(kArcKindModelDocument, kArcVersionModelDocument, kArcDocumentLevel);
  CArcVersion part = MakeArcVersion(kArcKindPart, kArcVersionPart, kArcDocumentLevel);
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  ar.m_pDocument = &model;
  {
    ScopedDocumentRecord scope(ar, &part);
    EXPECT_EQ(ar.m_pDocument, &part);
  }
  EXPECT_EQ(ar.m_pDocument, &model);

  // The scope must also put the old pointer back when an exception unwinds it; otherwise the
  // archive would go on pointing at the inner record.
  EXPECT_THROW(
      {
        ScopedDocumentRecord scope(ar, &part);
        throw CArchiveException(CArchiveException::endOfFile);
      },
      CArchiveException);
  EXPECT_EQ(ar.m_pDocument, &model);
  ar.Abort();
}

}  // namespace
