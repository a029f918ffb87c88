/*
 * Checks how CheckDocHeader judges the start of a file against the application, kind and highest
 * version the caller accepts. Header builds the 20 bytes, the tests write them to a temporary
 * folder, and the result code is compared. The faults are ranked, so a file with several of them
 * reports just the first that the check meets.
 */
#include "views/module/DocHeader.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/FileBytes.h"
#include "testing/TempFolder.h"

namespace {

// The first 20 bytes of a file: version record and the int32 -1.
std::vector<uint8_t> Header(uint8_t marker, uint8_t application, uint8_t kind, uint8_t version) {
  return {marker, application, 0, 1, kind, version, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
}

// In the accepted values 255 stands for any application or any kind, as the rows with application
// 1 or kind 4 show. The version is an upper limit: with 5 allowed, 0 and 5 pass and 6 is newer.
TEST(DocHeaderTest, ResultsForEveryKindOfFault) {
  TempFolder folder;
  const struct {
    std::vector<uint8_t> bytes;
    uint8_t application, kind, highest;
    int result;
  } cases[] = {
      {{}, 255, 2, 5, kDocHeaderTooShort},
      {std::vector<uint8_t>(19, 1), 255, 2, 5, kDocHeaderTooShort},
      {Header(1, 1, 2, 5), 255, 2, 5, kDocHeaderOk},
      {Header(1, 1, 2, 0), 255, 2, 5, kDocHeaderOk},
      {Header(1, 1, 2, 6), 255, 2, 5, kDocHeaderNewer},
      {Header(1, 1, 2, 200), 255, 2, 5, kDocHeaderNewer},
      {Header(1, 1, 4, 12), 255, 2, 5, kDocHeaderOtherKind},
      {Header(1, 1, 4, 12), 255, 4, 12, kDocHeaderOk},
      {Header(0, 1, 2, 5), 255, 2, 5, kDocHeaderBadMarker},
      {Header(2, 0, 2, 5), 255, 2, 5, kDocHeaderBadMarker},
      {Header(1, 0, 2, 5), 1, 2, 5, kDocHeaderOtherApp},
      {Header(1, 0, 4, 9), 0, 255, 255, kDocHeaderOk},
      // Tests run in order: the application byte, then the kind, then the version.
      {Header(1, 0, 4, 9), 1, 2, 5, kDocHeaderOtherApp},
      {Header(1, 1, 4, 9), 1, 2, 5, kDocHeaderOtherKind},
      {Header(1, 1, 5, 4), 255, 5, 4, kDocHeaderOk},
      {Header(1, 1, 6, 3), 255, 6, 3, kDocHeaderOk},
      {Header(1, 1, 7, 4), 255, 7, 3, kDocHeaderNewer},
      {Header(1, 1, 8, 3), 255, 8, 3, kDocHeaderOk},
  };
  int n = 0;
  for (const auto& c : cases) {
    const auto path = folder.Path() / ("file" + std::to_string(n++));
    WriteFile(path, c.bytes);
    // n has already moved on, so the printed number counts from one: 1 is the empty file.
    EXPECT_EQ(CheckDocHeader(path.string(), c.application, c.kind, c.highest), c.result) << n;
  }
}

TEST(DocHeaderTest, FilesThatCannotBeOpened) {
  TempFolder folder;
  EXPECT_EQ(CheckDocHeader((folder.Path() / "missing.kvm").string(), 255, 2, 5), kDocHeaderNotOpened);
  // A folder exists but is no file to read, so it counts as not opened.
  EXPECT_EQ(CheckDocHeader(folder.Path().string(), 255, 2, 5), kDocHeaderNotOpened);
}

TEST(DocHeaderTest, OnlyTheFirst20BytesCount) {
  TempFolder folder;
  std::vector<uint8_t> bytes = Header(1, 1, 2, 5);
  bytes.resize(5000, 0xAB);
  WriteFile(folder.Path() / "a.kvm", bytes);
  // The system writes paths with backslashes and ignores case.
  const std::string systemPath = folder.Path().string() + "\\A.KVM";
  EXPECT_EQ(CheckDocHeader(systemPath, 255, 2, 5), kDocHeaderOk);
}

}  // namespace
