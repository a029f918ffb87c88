// Lighting documents (.kvr): a damaged file must end in the archive's
// exception with the document left empty, and a document that was read must
// store bytes that read again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "light/doc/LightDoc.h"
#include "light/file/KvrFile.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CLightDoc doc(1);
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load, CArchive::kBufferSize);
    LoadKvr(doc, ar);
  } catch (const CArchiveException&) {
    if (!doc.rooms.empty() || doc.materials.GetSize() != 0) __builtin_trap();
    return 0;
  }
  CMemFile stored;
  CArchive out(&stored, CArchive::store, CArchive::kBufferSize);
  StoreKvr(doc, out);
  out.Close();
  const std::vector<uint8_t> bytes = stored.Detach();
  CMemFile again(bytes.data(), bytes.size());
  CArchive in(&again, CArchive::load, CArchive::kBufferSize);
  CLightDoc reread(2);
  LoadKvr(reread, in);
  return 0;
}
