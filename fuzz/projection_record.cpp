// Projection records as the part reader meets them: under a part's level-1
// version record and, from older parts, without one. A damaged record must
// end in the archive's exception and nothing else; a record that reads must
// map, compare, copy and write back without fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Texture.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

namespace {

// A part's textures: one repeated, one clamped, so both planar paths run.
CTextureAry& PartTextures() {
  static const std::unique_ptr<CTextureAry> textures = [] {
    auto made = std::make_unique<CTextureAry>();
    made->Append(std::make_unique<CTexture>());
    auto clamped = std::make_unique<CTexture>();
    clamped->m_alphaOn = 1;
    clamped->m_repeatOn = 0;
    made->Append(std::move(clamped));
    return made;
  }();
  return *textures;
}

// A quad facing +z, a triangle across the axis and one around the origin.
const std::vector<float> kPositions = {-50, -50, 10, 50, -50, 10,  50, 50, 10, -50, 50, 10,
                                       0,   80,  0,  10, -5,  -10, 0,  0,  0,  -10, 0,  -10};
const std::vector<float> kNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, -1};
const std::vector<int8_t> kCounts = {4, 3, 3};
const std::vector<int32_t> kIndices = {0, 1, 2, 3, 4, 5, 7, 6, 5, 7};

void Exercise(const CProjection& projection) {
  CVtxAry vertices;
  vertices.arrayFlags = 1 | CVtxAry::kVertexNormals;
  vertices.vertexCount = static_cast<int32_t>(kPositions.size() / 3);
  vertices.positions = kPositions.data();
  vertices.normals = kNormals.data();
  CFaceAry faces;
  faces.faceCount = static_cast<int32_t>(kCounts.size());
  faces.indexCount = static_cast<int32_t>(kIndices.size());
  faces.cornerCounts = kCounts.data();
  faces.indices = kIndices.data();
  projection.CalcTexCoords(&vertices, &faces);
  CVector3D min, max;
  projection.GetBox(min, max);
  const auto clone = CloneProjection(&projection, &PartTextures(), &PartTextures(), nullptr);
  projection.IsEqual(clone.get());
  CMemFile out;
  CArchive ar(&out, CArchive::store);
  projection.Write(ar, &PartTextures());
  ar.Close();
}

void ReadOnce(const uint8_t* data, size_t size, bool levelled) {
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    CArcVersion part = MakeArcVersion(kArcKindPart, kArcVersionPart, kArcDocumentLevel);
    std::optional<ScopedDocumentRecord> scope;
    if (levelled) scope.emplace(ar, &part);
    const std::unique_ptr<CProjection> projection = ReadProjection(ar, &PartTextures());
    if (projection) Exercise(*projection);
  } catch (const CArchiveException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadOnce(data, size, true);
  ReadOnce(data, size, false);
  return 0;
}
