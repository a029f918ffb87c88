// Lamp records from lamp files, parts and the clipboard, with their thumbnail
// and light-distribution table: a damaged record must end in the archive's
// exception and nothing else.
#include <cstddef>
#include <cstdint>

#include "core/scene/lamp/Lamp.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    CLamp lamp;
    lamp.Read(ar);
    lamp.Calc();
  } catch (const CArchiveException&) {
  }
  return 0;
}
