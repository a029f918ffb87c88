// Viewer files from the network: a damaged file, and damaged element blocks,
// mesh groups, texture tables and part records read alone, must end in the reader's
// message or the archive's exception and nothing else.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"
#include "player/core/KvvReader.h"

namespace {

constexpr uint8_t kVersions[] = {4, 8, 13};

template <typename Read>
void ReadAlone(const uint8_t* data, size_t size, uint8_t version, Read read) {
  kvv::CKvvScene scene;
  scene.version = version;
  scene.box.min = CVector3F(0, 0, 0);
  scene.box.max = CVector3F(1000, 1000, 1000);
  scene.box.CalcSize();
  const kvv::KvvLoadHooks hooks;
  kvv::CKvvReader reader(scene, hooks);
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    read(reader, ar, scene);
  } catch (const CArchiveException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvv::CKvvScene scene;
  kvv::ReadKvvScene(std::vector<uint8_t>(data, data + size), scene);
  for (uint8_t version : kVersions) {
    ReadAlone(data, size, version, [](kvv::CKvvReader& reader, CArchive& ar, kvv::CKvvScene&) {
      kvv::CElementBlock block;
      reader.ReadElementBlock(ar, block);
    });
    ReadAlone(data, size, version, [](kvv::CKvvReader& reader, CArchive& ar, kvv::CKvvScene&) {
      std::vector<size_t> added;
      reader.ReadMesh(ar, false, true, 1, -1, added);
    });
    ReadAlone(data, size, version,
              [](kvv::CKvvReader& reader, CArchive& ar, kvv::CKvvScene&) { reader.ReadTextures(ar); });
    ReadAlone(data, size, version, [](kvv::CKvvReader& reader, CArchive& ar, kvv::CKvvScene&) {
      kvv::CParts part;
      reader.ReadParts(ar, part, 0);
    });
  }
  return 0;
}
