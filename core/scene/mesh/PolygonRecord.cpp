#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

constexpr uint8_t kPolygonTag = 1;  // opens and closes the record
constexpr uint8_t kLayerTag = 9;    // brackets the texture layer list
constexpr size_t kVectorBytes = sizeof(CVector3F);
constexpr size_t kColorBytes = sizeof(CColor);
constexpr size_t kTexCoordBytes = sizeof(CTexCoord);
constexpr size_t kCornerBytes = sizeof(int8_t);
constexpr size_t kIndexBytes = sizeof(int32_t);

static_assert(kVectorBytes == 3 * sizeof(float) && kColorBytes == 4 * sizeof(float) &&
              kTexCoordBytes == 2 * sizeof(float));

size_t SizeOf(int32_t count) { return count > 0 ? static_cast<size_t>(count) : 0; }

[[noreturn]] void Refuse() { throw CArchiveException(CArchiveException::badIndex); }

// Whether the arrays agree with the counts and flags so that a record of
// them reads back. The colours may hold one colour where the flags ask for
// one per vertex (the record stores only the first), the face normals may be
// missing (the reader gives zeros); every vertex count must be carried by a
// per-vertex block, and every corner by an index below the vertex count.
bool IsStorable(const CPolygon& p) {
  if (p.m_nVertex < 0 || p.m_nIndex < 0 || p.m_nFace < 0) return false;
  const size_t v = SizeOf(p.m_nVertex);
  const size_t f = SizeOf(p.m_nFace);
  if (p.m_positions.size() != (p.HasPositions() ? v : 0)) return false;
  if (p.m_texCoords.size() != (p.HasTexCoords() ? v : 0)) return false;
  if (p.HasVertexNormals() ? p.m_normals.size() != v : !p.m_normals.empty() && p.m_normals.size() != f) return false;
  if (p.m_colors.size() > 1 && !(p.HasVertexColors() && p.m_colors.size() == v)) return false;
  const bool carried = p.HasPositions() || p.HasVertexNormals() || p.HasTexCoords();
  if (v > 0 && !carried) return false;
  if (p.m_corners.size() != f || p.m_indices.size() != SizeOf(p.m_nIndex)) return false;
  int64_t corners = 0;
  for (int8_t count : p.m_corners) {
    if (count < 0) return false;
    corners += count;
  }
  if (corners != p.m_nIndex) return false;
  return std::all_of(p.m_indices.begin(), p.m_indices.end(),
                     [&](int32_t index) { return index >= 0 && index < p.m_nVertex; });
}

template <typename T>
std::vector<T> ReadBlock(CArchive& ar, size_t count) {
  std::vector<T> block(count);
  if (count > 0) ar.ReadExact(block.data(), count * sizeof(T));
  return block;
}

template <typename T>
void WriteBlock(CArchive& ar, const std::vector<T>& block, size_t count) {
  ar << static_cast<int32_t>(count);
  if (count > 0) ar.Write(block.data(), count * sizeof(T));
}

// Older records hold normals that may not be of unit length.
bool NeedsUnitNormals(const CArchive& ar) { return ar.m_pDocument == nullptr || ar.m_pDocument->fileVersion == 0; }

void WriteLayers(CArchive& ar, const CPolygon& polygon) {
  const CMultiTxtAry* layers = polygon.GetLayers();
  if (layers == nullptr) return;
  ar << kLayerTag << kArcRecordEnd;
  layers->Write(ar);
  ar << kLayerTag;
}

// The byte after the indices, and what it brings: the closing tag, the
// texture layers, or, for any other value, one more byte that ends the record.
void ReadTail(CArchive& ar, CPolygon& polygon) {
  uint8_t marker = 0;
  ar >> marker;
  if (marker == kPolygonTag) return;
  if (marker != kLayerTag) {
    SkipRecordClose(ar);
    return;
  }
  int32_t end = 0;
  ar >> end;
  auto layers = std::make_unique<CMultiTxtAry>();
  const CFaceAry faces(polygon);
  const CVtxAry vertices(polygon);
  if (layers->Read(ar, &faces, &vertices) == 0) layers.reset();
  polygon.SetLayers(std::move(layers));
  SkipRecordClose(ar);  // the layers' tag
  SkipRecordClose(ar);
}

}  // namespace

CArchive& CPolygon::Write(CArchive& ar, const CPolygon& polygon) {
  // Without array flags the record holds nothing more; otherwise a polygon
  // whose record could not be read back is refused before a byte is written.
  if (polygon.m_flags != 0 && !IsStorable(polygon)) Refuse();
  ar << kPolygonTag << kArcRecordEnd << polygon.m_flags;
  if (polygon.m_flags == 0) return ar;
  CPgnAttr::Write(ar, polygon.m_attr);
  ar << polygon.m_nVertex << polygon.m_nIndex << polygon.m_nFace;
  ar << static_cast<int32_t>(polygon.GetMaterialIndex()) << static_cast<int32_t>(polygon.GetTextureIndex());
  WriteBlock(ar, polygon.m_positions, polygon.m_positions.size());
  WriteBlock(ar, polygon.m_normals, polygon.m_normals.size());
  WriteBlock(ar, polygon.m_colors, std::min<size_t>(polygon.m_colors.size(), 1));
  WriteBlock(ar, polygon.m_texCoords, polygon.m_texCoords.size());
  WriteBlock(ar, polygon.m_corners, polygon.m_corners.size());
  WriteBlock(ar, polygon.m_indices, polygon.m_indices.size());
  WriteLayers(ar, polygon);
  return ar << kPolygonTag;
}

CArchive& CPolygon::Read(CArchive& ar, CPolygon& polygon) {
  uint8_t tag = 0;
  int32_t end = 0;
  int32_t flags = 0;
  ar >> tag >> end >> flags;

  CPolygon read;
  read.m_pOwner = polygon.m_pOwner;
  read.m_attr = polygon.m_attr;
  if (flags == 0) {
    read.m_pMaterial = polygon.m_pMaterial;
    read.m_pTexture = polygon.m_pTexture;
    polygon.TakeGeometry(read);
    return ar;
  }
  read.m_flags = flags;
  CPgnAttr::Read(ar, read.m_attr);
  ar >> read.m_nVertex >> read.m_nIndex >> read.m_nFace;
  if (read.m_nVertex < 0 || read.m_nIndex < 0 || read.m_nFace < 0) Refuse();
  int32_t material = 0;
  int32_t texture = 0;
  ar >> material >> texture;
  // An index beyond the part's arrays is a damaged file, reported as such.
  try {
    read.SetMaterialByIndex(material);
    read.SetTextureByIndex(texture);
  } catch (const std::out_of_range&) {
    Refuse();
  }

  const size_t v = SizeOf(read.m_nVertex);
  const size_t f = SizeOf(read.m_nFace);
  // Each block's count is checked against the bytes left before anything is
  // allocated, and against what the polygon's counts allow.
  size_t n = ar.ReadCount(kVectorBytes);
  if (n != (read.HasPositions() ? v : 0)) Refuse();
  read.m_positions = ReadBlock<CVector3F>(ar, n);

  n = ar.ReadCount(kVectorBytes);
  if (read.HasVertexNormals() ? n != v : n != 0 && n != f) Refuse();
  read.m_normals = ReadBlock<CVector3F>(ar, n);
  if (NeedsUnitNormals(ar)) {
    for (CVector3F& normal : read.m_normals) normal.Normalize();
  }

  n = ar.ReadCount(kColorBytes);
  if (n > 1 && !(read.HasVertexColors() && n == v)) Refuse();
  read.m_colors = ReadBlock<CColor>(ar, n);

  n = ar.ReadCount(kTexCoordBytes);
  if (n != (read.HasTexCoords() ? v : 0)) Refuse();
  read.m_texCoords = ReadBlock<CTexCoord>(ar, n);

  n = ar.ReadCount(kCornerBytes);
  if (n != f) Refuse();
  read.m_corners = ReadBlock<int8_t>(ar, n);

  n = ar.ReadCount(kIndexBytes);
  if (n != SizeOf(read.m_nIndex)) Refuse();
  read.m_indices = ReadBlock<int32_t>(ar, n);

  if (!IsStorable(read)) Refuse();
  // Faces without stored normals get zero ones, and per-vertex colours stored
  // as one colour colour every vertex alike, so that no array is shorter than
  // what draws from it.
  if (!read.HasVertexNormals() && read.m_normals.empty()) read.m_normals.assign(f, CVector3F());
  if (read.HasVertexColors() && read.m_colors.size() != v) {
    const CColor color = read.m_colors.empty() ? CColor(0.0f, 0.0f, 0.0f) : read.m_colors[0];
    read.m_colors.assign(v, color);
  }
  ReadTail(ar, read);
  // The layers computed their coordinates from the same geometry while they
  // were read; they take the polygon's face list afresh whenever they use it.
  polygon.TakeGeometry(read);
  return ar;
}
