// Material files and clipboard blocks: a damaged record must end in the
// archive's exception and nothing else.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/surface/Material.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load, CArchive::kBufferSize);
    CMaterial material;
    CMaterial::Read(ar, material);
  } catch (const CArchiveException&) {
  }
  try {
    const HGLOBAL block = std::make_shared<std::vector<uint8_t>>(data, data + size);
    CMaterial material;
    material.SetGlobalData(block);
  } catch (const CArchiveException&) {
  }
  return 0;
}
