// The room record as the document reader meets it: a damaged record must end
// in the archive's exception. A record that reads is written, and what was
// written reads back and writes the same bytes again; the faces and
// surfaces it read stand on placeholders, as before the document binds them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/surface/Material.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/rooms/Room.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"
#include "testing/ArchiveBytes.h"

namespace {

constexpr int kMaterials = 10;

void Check(bool ok) {
  if (!ok) std::abort();
}

// A document with the materials that stored indices name.
std::unique_ptr<CModelDoc> MakeDoc() {
  auto doc = std::make_unique<CModelDoc>(0, std::string());
  for (int i = 0; i < kMaterials; ++i) {
    CMaterial material;
    doc->m_materials.Add(&material);
  }
  return doc;
}

// The room read from the bytes and the bytes consumed; null when damaged.
std::unique_ptr<CRoom> Load(CModelDoc& doc, const uint8_t* data, size_t size, int64_t& consumed) {
  auto room = std::make_unique<CRoom>();
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    room->Read(ar, doc);
    consumed = static_cast<int64_t>(ar.GetPosition());
  } catch (const CArchiveException&) {
    return nullptr;
  }
  return room;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::unique_ptr<CModelDoc> doc = MakeDoc();
  int64_t consumed = 0;
  const std::unique_ptr<CRoom> first = Load(*doc, data, size, consumed);
  if (first == nullptr) return 0;
  const std::vector<uint8_t> stored = StoreBytes([&](CArchive& ar) { first->Write(ar, *doc); });
  const std::unique_ptr<CRoom> again = Load(*doc, stored.data(), stored.size(), consumed);
  Check(again != nullptr && consumed == static_cast<int64_t>(stored.size()));
  Check(StoreBytes([&](CArchive& ar) { again->Write(ar, *doc); }) == stored);
  return 0;
}
