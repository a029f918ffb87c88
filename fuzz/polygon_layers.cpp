// Polygon records with texture layers, read as the part reader reads them:
// under a level-1 version record, with the part's projections as the copy
// context's source. A damaged record must end in the archive's exception; a
// polygon that reads must write the same record again, and a copy of it
// into a part with the same projections must write that record too (unless
// it has no vertices: such a polygon is copied without its array flags).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/scene/layers/MultiTxtCopyContext.h"
#include "core/scene/mesh/PgnOwner.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/projection/PrjAry.h"
#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjCylinder.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/surface/Texture.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

namespace {

// A part with an opaque, a clamped and a reflective texture, and projections
// of three kinds and a dead one.
class Part : public CElement, public CPgnOwner {
 public:
  Part() {
    m_type = kTypePrt;
    m_alive = kElementAlive;
    auto clamped = std::make_unique<CTexture>();
    clamped->m_alphaOn = 1;
    clamped->m_repeatOn = 0;
    auto chrome = std::make_unique<CTexture>();
    chrome->m_alphaOn = 1;
    chrome->m_reflectionOn = 1;
    CTexture* opaque = textures.Add(std::make_unique<CTexture>().get());
    CTexture* decal = textures.Add(clamped.get());
    CTexture* reflective = textures.Add(chrome.get());
    Append(std::make_unique<CPrjPlane>(), decal, false);
    Append(std::make_unique<CPrjCube>(), opaque, false);
    Append(std::make_unique<CPrjCylinder>(), reflective, false);
    Append(std::make_unique<CPrjPlane>(), decal, true);
  }
  // A part with copies of the other's textures and projections.
  explicit Part(const Part& other) : Part() {
    projections.DeleteAll();
    for (int i = 0; i < other.projections.GetSize(); ++i) {
      projections.Append(CloneProjection(other.projections[i], &other.textures, &textures, nullptr));
    }
  }

  CMaterialAry* GetPgnMaterials() const override { return nullptr; }
  CTextureAry* GetPgnTextures() const override { return &textures; }

  mutable CTextureAry textures;
  CPrjAry projections;

 private:
  void Append(std::unique_ptr<CProjection> projection, CTexture* texture, bool dead) {
    projection->SetTexture(texture);
    projection->SetAlive(!dead);
    projections.Append(std::move(projection));
  }
};

std::vector<uint8_t> Store(const CPolygon& polygon, CPrjAry* projections, CArcVersion* document) {
  CMultiTxtCopyScope context(projections, nullptr);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ScopedDocumentRecord scope(ar, document);
    CPolygon::Write(ar, polygon);
    ar.Close();
  }
  return file.Detach();
}

void Load(const uint8_t* data, size_t size, CPolygon& polygon, CPrjAry* projections, CArcVersion* document) {
  CMultiTxtCopyScope context(projections, nullptr);
  CMemFile file(data, size);
  CArchive ar(&file, CArchive::load);
  ScopedDocumentRecord scope(ar, document);
  CPolygon::Read(ar, polygon);
}

// Whether a record read and written again is the one first written. A list
// whose layers are all left out of the record (dead, hidden or on a dead
// projection) writes an empty block, which reads back as no list.
bool IsRewrite(const std::vector<uint8_t>& rewritten, const std::vector<uint8_t>& first) {
  if (rewritten == first) return true;
  static const std::vector<uint8_t> kEmptyBlock = {9, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 9};
  const size_t block = kEmptyBlock.size();
  if (first.size() != rewritten.size() + block) return false;
  const auto end = first.end() - 1;  // the closing byte
  return std::equal(kEmptyBlock.begin(), kEmptyBlock.end(), end - static_cast<std::ptrdiff_t>(block)) &&
         std::equal(rewritten.begin(), rewritten.end() - 1, first.begin()) && rewritten.back() == first.back();
}

// Anything a read polygon fails here is a fault: abort.
void CheckReadPolygon(const CPolygon& polygon, Part& part, CArcVersion* document) {
  try {
    const std::vector<uint8_t> stored = Store(polygon, &part.projections, document);
    CPolygon again;
    again.m_pOwner = &part;
    Load(stored.data(), stored.size(), again, &part.projections, document);
    if (!IsRewrite(Store(again, &part.projections, document), stored)) std::abort();

    Part target(part);
    std::vector<uint8_t> copied;
    {
      CMultiTxtCopyScope context(&part.projections, &target.projections);
      CPolygon copy(polygon, &target);
      copied = Store(copy, &target.projections, document);
      copy.Weld();
      copy.Unweld();
      Store(copy, &target.projections, document);
    }
    // A polygon without vertices is copied without its array flags.
    if (polygon.m_nVertex > 0 && !IsRewrite(copied, stored)) std::abort();
  } catch (...) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CArcVersion level1 = MakeArcVersion(kArcKindPart, kArcVersionPart, kArcDocumentLevel);
  Part part;
  CPolygon polygon;
  polygon.m_pOwner = &part;
  try {
    Load(data, size, polygon, &part.projections, &level1);
  } catch (const CArchiveException&) {
    return 0;
  }
  CheckReadPolygon(polygon, part, &level1);
  return 0;
}
