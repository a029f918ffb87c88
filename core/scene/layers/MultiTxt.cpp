#include "core/scene/layers/MultiTxt.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>

#include "core/geometry/pictures/Color.h"
#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Line.h"
#include "core/geometry/primitives/Loop.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/layers/MultiTxtCopyContext.h"
#include "core/scene/projection/PrjAry.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

constexpr int32_t kNoProjection = -1;
constexpr GLint kTexCoordFloats = 2;
constexpr GLint kColorBytes = 3;

// The image of texture space, counter-clockwise.
const std::array<CVector2D, 4> kUnitSquare = {{{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}};

// A texture with an alpha channel covers only part of what lies below it.
bool IsSeeThrough(const CTexture& texture) { return texture.m_alphaOn != 0; }

bool IsInUnitSquare(const CTexCoord& t) { return t.u >= 0.0f && t.u <= 1.0f && t.v >= 0.0f && t.v <= 1.0f; }

bool IsUncovered(const CTexCoord& t) { return t.u < CMultiTxt::kUncovered || t.v < CMultiTxt::kUncovered; }

// What the face flags of one layer reuse from face to face, so that no face
// allocates.
struct FaceScratch {
  std::vector<CTexCoord> corners;
  CLoop2D outline;
};

const CLoop2D& UnitSquareLoop() {
  static const CLoop2D square = [] {
    CLoop2D loop;
    loop.points.assign(kUnitSquare.begin(), kUnitSquare.end());
    return loop;
  }();
  return square;
}

// Whether a face whose corners all lie outside the image still reaches into
// it: by enclosing it or by crossing one of its edges.
bool ReachesUnitSquare(const std::vector<CTexCoord>& corners, CLoop2D& face) {
  // The corners' box as CBox2D::Extend grows it, inline: most faces end here.
  CBox2D box;
  for (const CTexCoord& corner : corners) {
    box.min.Set(std::min<double>(box.min.x, corner.u), std::min<double>(box.min.y, corner.v));
    box.max.Set(std::max<double>(box.max.x, corner.u), std::max<double>(box.max.y, corner.v));
  }
  if (box.max.x < 0.0 || box.min.x > 1.0 || box.max.y < 0.0 || box.min.y > 1.0) return false;
  face.points.clear();
  for (const CTexCoord& corner : corners) face.points.emplace_back(corner.u, corner.v);
  const CLoop2D& square = UnitSquareLoop();
  if (face.IsInside(square)) return true;
  for (int i = 0; i < face.GetSize(); ++i) {
    const CLine2D edge = face.GetEdge(i);
    for (int j = 0; j < square.GetSize(); ++j) {
      const CLine2D side = square.GetEdge(j);
      if (edge.Intersect(&side) != 0) return true;
    }
  }
  return false;
}

// The flag of the face whose corners start at index position `first`, from
// coordinates per vertex (planar) or per index entry.
uint8_t GetFaceFlag(const std::vector<CTexCoord>& coords, bool planar, const CFaceAry& faces, int32_t first,
                    int32_t count, FaceScratch& scratch) {
  const auto corner = [&](int32_t k) { return planar ? faces.indices[k] : k; };
  bool inside = false;
  for (int32_t k = first; k < first + count; ++k) {
    const int32_t at = corner(k);
    // Coordinates that do not reach this face leave it uncovered.
    if (at < 0 || static_cast<size_t>(at) >= coords.size()) return 0;
    const CTexCoord& t = coords[static_cast<size_t>(at)];
    if (IsUncovered(t)) return 0;
    inside = inside || IsInUnitSquare(t);
  }
  if (inside) return CMultiTxt::kFaceCovered;
  std::vector<CTexCoord>& corners = scratch.corners;
  corners.clear();
  for (int32_t k = first; k < first + count; ++k) corners.push_back(coords[static_cast<size_t>(corner(k))]);
  return ReachesUnitSquare(corners, scratch.outline) ? CMultiTxt::kFaceCovered : 0;
}

// Calls visit(face, first, count) for every face with the index position of
// its first corner, stopping at a face that would run past the indices.
template <typename Visit>
void ForEachFace(const CFaceAry& faces, Visit visit) {
  if (faces.cornerCounts == nullptr || faces.indices == nullptr) return;
  int32_t first = 0;
  for (int32_t face = 0; face < faces.faceCount; ++face) {
    const int32_t count = std::max<int32_t>(faces.cornerCounts[face], 0);
    if (count > faces.indexCount - first) return;
    visit(face, first, count);
    first += count;
  }
}

// The projection a copied layer takes in the target part, see the constructor.
CProjection* ResolveCopiedProjection(const CProjection* projection, CTextureAry* textures) {
  const CMultiTxtCopyContext& context = GetMultiTxtCopyContext();
  if (context.source != nullptr) {
    const int index = context.source->GetIndex(projection);
    if (index < 0 || context.target == nullptr) return nullptr;
    return context.target->GetAt(index);
  }
  if (context.target == nullptr) return nullptr;
  // The target part gets a projection of its own rather than the source's.
  int added = 0;
  return context.target->Add(projection, &added, textures);
}

}  // namespace

CMultiTxt::CMultiTxt(CProjection* projection, const CVtxAry* vertices, const CFaceAry* faces)
    : m_pProjection(projection) {
  m_category = kCategoryAtt;
  m_type = kTypeMltTxt;
  m_alive = kElementAlive;
  Update(vertices, faces);
}

CMultiTxt::CMultiTxt(const CMultiTxt& source, const CVtxAry* vertices, CTextureAry* textures)
    : m_pProjection(ResolveCopiedProjection(source.m_pProjection, textures)) {
  m_category = kCategoryAtt;
  m_type = kTypeMltTxt;
  m_alive = source.m_alive;
  if (m_pProjection != nullptr && vertices != nullptr) m_coords = m_pProjection->CalcTexCoords(vertices, nullptr);
}

CMultiTxt::~CMultiTxt() = default;

CTexture* CMultiTxt::GetTexture() const {
  if (m_pProjection == nullptr || !m_pProjection->IsAlive()) return nullptr;
  return m_pProjection->GetTexture();
}

int CMultiTxt::Update(const CVtxAry* vertices, const CFaceAry* faces) {
  if (vertices == nullptr || m_pProjection == nullptr) return 0;
  ++m_version;
  m_coords = m_pProjection->CalcTexCoords(vertices, faces);
  // Flags of an earlier texture or face list must not hide faces now.
  m_faceFlags.clear();
  UpdateFaceFlags(faces);
  return 1;
}

int CMultiTxt::UpdateFaceFlags(const CFaceAry* faces) {
  const CTexture* texture = m_pProjection != nullptr ? m_pProjection->GetTexture() : nullptr;
  if (texture == nullptr || !IsSeeThrough(*texture) || texture->m_repeatOn != 0 || faces == nullptr ||
      m_coords.empty()) {
    return 0;
  }
  ++m_version;
  m_faceFlags.assign(static_cast<size_t>(std::max<int32_t>(faces->faceCount, 0)), 0);
  const bool planar = m_pProjection->IsPlanar();
  FaceScratch scratch;
  ForEachFace(*faces, [&](int32_t face, int32_t first, int32_t count) {
    m_faceFlags[static_cast<size_t>(face)] = GetFaceFlag(m_coords, planar, *faces, first, count, scratch);
  });
  return 1;
}

bool CMultiTxt::HasCornerCoords() const { return !m_pProjection->IsPlanar() && !m_coords.empty(); }

void CMultiTxt::Draw(CRC* rc, const CFaceAry* faces) const {
  CTexture* texture = GetTexture();
  if (rc == nullptr || faces == nullptr || !IsAlive() || texture == nullptr) return;
  const bool reflection = texture->m_reflectionOn != 0;
  if (!reflection && m_coords.empty()) return;

  rc->SetTexture(texture);
  bool emissive = false;
  if (faces->material != nullptr) {
    rc->SetMaterial(faces->material);
    emissive = faces->material->m_emission > 0.0f;
    if (emissive && faces->colorFlag == 0) glColor4fv(CColor::White);
  }
  // The transparent pass has blending on already.
  const bool blending = IsSeeThrough(*texture) && rc->passMode != kPassTransparent;
  if (blending) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  const bool coordArray = !reflection && !HasCornerCoords();
  if (reflection) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
  } else if (coordArray) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(kTexCoordFloats, GL_FLOAT, 0, m_coords.data());
  }
  if (faces->colorFlag != 0 && faces->colors != nullptr && !emissive) {
    glColorPointer(kColorBytes, GL_UNSIGNED_BYTE, 0, faces->colors);
  }

  DrawFaces(*faces, coordArray);

  if (reflection) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
  } else if (coordArray) {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  if (blending) glDisable(GL_BLEND);
}

bool CMultiTxt::HasCoordsFor(const CFaceAry& faces, int32_t first, int32_t count, bool coordArray) const {
  if (HasCornerCoords()) return static_cast<size_t>(first) + static_cast<size_t>(count) <= m_coords.size();
  if (!coordArray) return true;
  // The array is read at each corner's vertex number.
  for (int32_t k = 0; k < count; ++k) {
    const int32_t vertex = faces.indices[first + k];
    if (vertex < 0 || static_cast<size_t>(vertex) >= m_coords.size()) return false;
  }
  return true;
}

void CMultiTxt::DrawFaces(const CFaceAry& faces, bool coordArray) const {
  const bool cornerCoords = HasCornerCoords();
  // Flags of another face list are stale: every face is drawn until the next update.
  const bool flagged = !m_faceFlags.empty() && m_faceFlags.size() == static_cast<size_t>(faces.faceCount);
  const auto drawn = [&](int32_t face, int32_t first, int32_t count) {
    if (flagged && m_faceFlags[static_cast<size_t>(face)] != kFaceCovered) return false;
    return HasCoordsFor(faces, first, count, coordArray);
  };
  const auto drawOne = [&](int32_t, int32_t first, int32_t count) {
    glBegin(GL_POLYGON);
    for (int32_t k = first; k < first + count; ++k) {
      if (cornerCoords) glTexCoord2fv(&m_coords[static_cast<size_t>(k)].u);
      glArrayElement(faces.indices[k]);
    }
    glEnd();
  };
  // Coordinates per vertex come from an array like the rest, so the faces
  // can go in batches; a coordinate per corner goes with each corner.
  if (coordArray && faces.boundVertices > 0) {
    const uint64_t counts = static_cast<uint64_t>(faces.faceCount) << 32 | static_cast<uint32_t>(faces.indexCount);
    const uint64_t digest = CFaceBatch::Digest(CFaceBatch::Digest(faces.digest, m_version), counts);
    const size_t vertexCount = std::min(faces.boundVertices, m_coords.size());
    if (!m_batch.IsFor(digest, vertexCount)) {
      m_batch.Begin(digest, vertexCount);
      ForEachFace(faces, [&](int32_t face, int32_t first, int32_t count) {
        if (drawn(face, first, count)) m_batch.Add(face, faces.indices, first, count);
      });
      m_batch.End();
    }
    m_batch.Draw(faces.indices, drawOne);
    return;
  }
  ForEachFace(faces, [&](int32_t face, int32_t first, int32_t count) {
    if (drawn(face, first, count)) drawOne(face, first, count);
  });
}

int CMultiTxt::Write(CArchive& ar) const {
  const CPrjAry* source = GetMultiTxtCopyContext().source;
  ar << static_cast<int32_t>(source != nullptr ? source->GetIndex(m_pProjection) : kNoProjection);
  return source != nullptr ? 1 : 0;
}

std::unique_ptr<CMultiTxt> ReadMultiTxt(CArchive& ar, const CVtxAry* vertices, const CFaceAry* faces) {
  int32_t index = kNoProjection;
  ar >> index;
  CProjection* projection = nullptr;
  if (index >= 0) {
    const CPrjAry* source = GetMultiTxtCopyContext().source;
    // An index the part does not hold is a damaged file, reported as such to the reader's caller.
    if (source == nullptr || index >= source->GetSize()) throw CArchiveException(CArchiveException::badIndex);
    projection = source->GetAt(index);
  }
  return std::make_unique<CMultiTxt>(projection, vertices, faces);
}
