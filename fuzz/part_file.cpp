// Part files (.kve) and clipboard blocks: one part record each. A damaged
// record must end in the archive's exception and nothing else, and a part
// that was read must write a record that reads again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/parts/PartsRecord.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto part = std::make_unique<CParts>();
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load, CArchive::kBufferSize);
    ReadPartsRecord(ar, *part);
  } catch (const CArchiveException&) {
    return 0;
  }
  std::vector<uint8_t> written;
  try {
    CMemFile file;
    CArchive ar(&file, CArchive::store, CArchive::kBufferSize);
    WritePartsRecord(ar, *part);
    ar.Close();
    written = file.Detach();
  } catch (const CArchiveException&) {
    // Polygons whose arrays disagree are refused by their writer.
    written.clear();
  }
  if (!written.empty()) {
    // What was written reads back: no exception may leave here.
    CMemFile file(written.data(), written.size());
    CArchive ar(&file, CArchive::load, CArchive::kBufferSize);
    CParts again;
    ReadPartsRecord(ar, again);
  }
  try {
    const HGLOBAL block = std::make_shared<std::vector<uint8_t>>(data, data + size);
    CParts pasted;
    SetPartsGlobalData(pasted, block);
  } catch (const CArchiveException&) {
  }
  return 0;
}
