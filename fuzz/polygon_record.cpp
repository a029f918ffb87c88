// The polygon record as a part record meets it: read with the polygon's part
// set, with and without a level-1 document record. A damaged record must end
// in the archive's exception; a record that reads must be one the writer
// stores again, survive copying, welding and unwelding, and read back from
// what was written (to the same bytes where normals are kept as stored).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/scene/mesh/PgnOwner.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

namespace {

// A part with two materials and one texture.
class Part : public CElement, public CPgnOwner {
 public:
  Part() {
    m_type = kTypePrt;
    materials.Append(std::make_unique<CMaterial>());
    materials.Append(std::make_unique<CMaterial>());
    textures.Append(std::make_unique<CTexture>());
  }
  CMaterialAry* GetPgnMaterials() const override { return &materials; }
  CTextureAry* GetPgnTextures() const override { return &textures; }

  mutable CMaterialAry materials;
  mutable CTextureAry textures;
};

std::vector<uint8_t> Store(const CPolygon& polygon, CArcVersion* document) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ScopedDocumentRecord scope(ar, document);
    CPolygon::Write(ar, polygon);
    ar.Close();
  }
  return file.Detach();
}

void Load(const uint8_t* data, size_t size, CPolygon& polygon, CArcVersion* document) {
  CMemFile file(data, size);
  CArchive ar(&file, CArchive::load);
  ScopedDocumentRecord scope(ar, document);
  CPolygon::Read(ar, polygon);
}

// Anything a read polygon fails here is a reader fault: abort.
void CheckReadPolygon(CPolygon& polygon, Part& part, CArcVersion* document) {
  std::vector<uint8_t> stored;
  try {
    stored = Store(polygon, document);
    CPolygon again;
    again.m_pOwner = &part;
    Load(stored.data(), stored.size(), again, document);
    // Without a document record the reader makes normals unit, which may move
    // a stored unit normal by a rounding step; only level-1 records keep them.
    if (document != nullptr && Store(again, document) != stored) std::abort();

    CPolygon copy(polygon, &part);
    copy.Weld();
    copy.GetBox();
    copy.Unweld();
    Store(copy, document);
  } catch (...) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CArcVersion level1 = MakeArcVersion(kArcKindPart, kArcVersionPart, kArcDocumentLevel);
  for (CArcVersion* document : {static_cast<CArcVersion*>(nullptr), &level1}) {
    Part part;
    CPolygon polygon;
    polygon.m_pOwner = &part;
    try {
      Load(data, size, polygon, document);
    } catch (const CArchiveException&) {
      continue;
    }
    CheckReadPolygon(polygon, part, document);
  }
  return 0;
}
