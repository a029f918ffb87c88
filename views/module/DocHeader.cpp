/*
 * Opens the file through a case-insensitive path lookup, reads its first 20 bytes and lets the
 * first failing check decide the result.
 */
#include "views/module/DocHeader.h"

#include "core/geometry/ArcVersion.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/File.h"
#include "platform/io/Path.h"

namespace {

// The version record and the int32 after it.
constexpr uint64_t kHeaderSize = 20;
constexpr uint8_t kMarker = 1;

}  // namespace

int CheckDocHeader(const std::string& path, uint8_t application, uint8_t kind, uint8_t highestVersion) {
  CFile file;
  if (!file.Open(orv::FindFileNoCase(orv::NativePath(path)).string(), CFile::modeRead | CFile::typeBinary)) {
    return kDocHeaderNotOpened;
  }
  CArcVersion record;
  try {
    if (file.GetLength() < kHeaderSize) {
      return kDocHeaderTooShort;
    }
    CArchive ar(&file, CArchive::load, CArchive::kBufferSize);
    // Read only to prove that its four bytes exist; the value is not looked at.
    int32_t end;
    ar >> record >> end;
    ar.Close();
  } catch (const CArchiveException&) {
    // The file shrank between its length and its reading.
    return kDocHeaderTooShort;
  } catch (const CFileException&) {
    return kDocHeaderNotOpened;
  }
  if (record.appMajor != kMarker) return kDocHeaderBadMarker;
  if (application != kDocHeaderAny && record.appMinor != application) return kDocHeaderOtherApp;
  if (kind != kDocHeaderAny && record.fileKind != kind) return kDocHeaderOtherKind;
  // Older formats pass: with a highest version of 3, versions 0 to 3 are accepted and 4 gives
  // kDocHeaderNewer.
  if (highestVersion != kDocHeaderAny && record.fileVersion > highestVersion) return kDocHeaderNewer;
  return kDocHeaderOk;
}
