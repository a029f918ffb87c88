#include "core/scene/element/ClipData.h"

#include <memory>
#include <utility>

#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"

HGLOBAL WriteClipData(const ClipDataWriter& write) {
  CSharedFile file;
  CArchive ar(&file, CArchive::store, CArchive::kBufferSize);
  write(ar);
  ar.Close();
  return std::make_shared<std::vector<uint8_t>>(file.Detach());
}

bool ReadClipData(const HGLOBAL& data, const ClipDataReader& read) {
  if (!data) return false;
  CSharedFile file;
  file.SetHandle(data.get());
  CArchive ar(&file, CArchive::load, CArchive::kBufferSize);
  read(ar);
  ar.Close();
  // Closing the file lets go of the block without copying or freeing it.
  file.Close();
  return true;
}
