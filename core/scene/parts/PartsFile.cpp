/*
 * Carries one part record between a CParts and either a file or a clipboard block, and writes or
 * skips the fixed block that model documents reserve. The file and clipboard routes both end in
 * ReadPartsRecord or WritePartsRecord, so they share one record layout.
 */
#include "core/scene/parts/PartsFile.h"

#include <array>
#include <cstdint>
#include <filesystem>

#include "core/geometry/ArcVersion.h"
#include "core/scene/element/ClipData.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsRecord.h"
#include "platform/io/Archive.h"
#include "platform/io/File.h"
#include "platform/io/Path.h"
#include "platform/io/ReplaceFile.h"

namespace {

// The placeholder's fields after its version record and the int32 -1: an
// int32 0, a byte 0, an int32 0, three bytes 0xFF and an int32.
constexpr int32_t kPlaceholderZero = 0;
constexpr uint8_t kPlaceholderByte = 0;
constexpr std::array<uint8_t, 3> kPlaceholderMarker = {0xFF, 0xFF, 0xFF};
constexpr int32_t kPlaceholderValue = 0x02000000;

}  // namespace

std::unique_ptr<CParts> LoadPartsFile(const std::string& path) {
  CFile file;
  if (!file.Open(orv::FindFileNoCase(orv::NativePath(path)).string(), CFile::modeRead | CFile::typeBinary)) {
    return nullptr;
  }
  CArchive ar(&file, CArchive::load, CArchive::kBufferSize);
  auto part = std::make_unique<CParts>();
  ReadPartsRecord(ar, *part);
  // The archive works through the file, so it is closed first.
  ar.Close();
  file.Close();
  return part;
}

int SavePartsFile(const std::string& path, CParts& part) {
  const std::filesystem::path target = orv::FindFileNoCase(orv::NativePath(path));
  return orv::SaveArchiveReplacing(target.string(), [&part](CArchive& ar) { WritePartsRecord(ar, part); }) ? 1 : 0;
}

HGLOBAL GetPartsGlobalData(CParts& part) {
  part.DeleteThumbnail();
  return WriteClipData([&part](CArchive& ar) { WritePartsRecord(ar, part); });
}

int SetPartsGlobalData(CParts& part, const HGLOBAL& data) {
  // The record goes straight into the caller's part, unlike LoadPartsFile, which fills a new one
  // and drops it on an exception.
  return ReadClipData(data, [&part](CArchive& ar) { ReadPartsRecord(ar, part); }) ? 1 : 0;
}

int WritePartsPlaceholder(CArchive& ar) {
  StoreArcVersion(ar, MakeArcVersion(kArcKindCoreBlock, kArcVersionCoreBlock));
  // These fields and the two writes below come to 4 + 1 + 4 + 3 + 4 = 16 bytes, which leaves 20 of
  // the 36 in kPartsPlaceholderSize to the StoreArcVersion call.
  ar << kPlaceholderZero << kPlaceholderByte << kPlaceholderZero;
  ar.Write(kPlaceholderMarker.data(), kPlaceholderMarker.size());
  ar << kPlaceholderValue;
  return 1;
}

int SkipPartsPlaceholder(CArchive& ar) {
  std::array<uint8_t, kPartsPlaceholderSize> block{};
  ar.ReadExact(block.data(), block.size());
  return 1;
}
