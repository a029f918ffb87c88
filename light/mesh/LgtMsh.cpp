/*
 * Builds the light calculation's mesh from polygons and keeps its texture coordinates up to date.
 * For a part, each face is broken into pieces of at most four corners; a piece with a long edge is
 * cut into a grid of patches, the others are gathered into one record per polygon. Patches share
 * points and edges through two lookup indexes that must grow and be cleared together with the
 * lists they number. Two-sided faces get a second, reversed element, and the pair refer to each
 * other by position because the vectors may move their elements. Projection frames are found
 * during conversion and applied once all patches exist.
 */
#include "light/mesh/LgtMsh.h"

#include <algorithm>
#include <cmath>

#include "core/scene/attach/Attach.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/StretchMap.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/projection/PrjAry.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/calc/EngineSettings.h"
#include "light/mesh/PartCount.h"
#include "light/mesh/PgnAttrFactors.h"
#include "light/mesh/PlacedLayers.h"

namespace {

// Patches and points per cut cell.
constexpr size_t kEdgesPerPatch = 4;
constexpr size_t kBytesPerColor = 3;
// Set on back-side copies, sky openings and mouldings.
constexpr uint8_t kBackSide = 0x02;
// Cleared on converted faces, raised on every element by SetAttrFlag.
constexpr uint8_t kAttrFlag = 0x20;
// A face is cut when an edge is longer than this many uniform spacings.
constexpr double kCutThresholdFactor = 1.5;
constexpr double kLengthTolerance = 0.001;
// Face normals closer than this on every axis are one direction.
constexpr float kSameNormal = 0.001f;
// A normal component of at least this much (the value of pi / 4) picks the
// axis the box projection looks along.
constexpr double kFacingAxis = 0.785398;

int RoundHalfUp(double v) { return static_cast<int>(v + 0.5); }

CVector3F Lerp(const CVector3F& a, const CVector3F& b, float t) { return a + (b - a) * t; }

CVector3D Lerp(const CVector3D& a, const CVector3D& b, double t) { return a + (b - a) * t; }

// Checks the four sides, the modulo closing the last one back to corner 0. For a triangle the
// fourth corner equals the first, so its closing side has length 0 and does not count.
bool IsCutFace(const CQuad3D& quad, double threshold) {
  for (int i = 0; i < CQuad3D::kCornerCount; ++i) {
    const CVector3D& a = quad.corners[static_cast<size_t>(i)];
    const CVector3D& b = quad.corners[static_cast<size_t>((i + 1) % CQuad3D::kCornerCount)];
    if ((b - a).Length() > threshold) return true;
  }
  return false;
}

// A face without vertex normals takes its quad's normal at every corner.
void FillMissingNormals(const CQuad3D& quad, std::array<CVector3F, 4>& normals) {
  for (CVector3F& n : normals) {
    if (n.Length() < kLengthTolerance) n = CVector3F(quad.normal);
  }
}

uint8_t BackAttrFlags(uint8_t flags) { return static_cast<uint8_t>((flags & ~CPgnAttr::kTwoSided) | kBackSide); }

constexpr size_t kTriangleCorners = 3;
constexpr size_t kQuadCorners = 4;

// The vertex numbers of each face of a polygon, a face of more than four
// corners cut into its first corner's fan of quadrilaterals and, for an odd
// count, a last triangle, as GL fans a polygon: patches, receiving points,
// occluders and the viewer's faces have three or four corners. Corners
// beyond the index array are left out.
std::vector<std::vector<int32_t>> FacePieces(const CPolygon& polygon) {
  // Faces of four corners or fewer pass through as they are, even empty ones, so the pieces keep
  // the order of the faces.
  std::vector<std::vector<int32_t>> pieces;
  const size_t faces = std::min(static_cast<size_t>(std::max(polygon.m_nFace, 0)), polygon.m_corners.size());
  size_t start = 0;
  for (size_t face = 0; face < faces; ++face) {
    const auto size = static_cast<size_t>(std::max<int>(polygon.m_corners[face], 0));
    std::vector<int32_t> corners;
    for (size_t c = start; c < start + size && c < polygon.m_indices.size(); ++c)
      corners.push_back(polygon.m_indices[c]);
    start += size;
    if (corners.size() <= kQuadCorners) {
      pieces.push_back(std::move(corners));
      continue;
    }
    // Each quadrilateral uses up two more corners and starts on the last corner of the one before.
    // Five corners give 0 1 2 3 and 0 3 4; six give 0 1 2 3 and 0 3 4 5.
    size_t i = 1;
    for (; corners.size() - i >= kTriangleCorners; i += 2)
      pieces.push_back({corners[0], corners[i], corners[i + 1], corners[i + 2]});
    if (corners.size() - i == kTriangleCorners - 1) pieces.push_back({corners[0], corners[i], corners[i + 1]});
  }
  return pieces;
}

// A face piece through the placement, as CPolygon::GetFace gives a face: a
// triangle repeats its first corner and normal as the fourth; normals are
// the polygon's vertex normals turned by the placement, none without them.
void PieceQuad(const CPolygon& polygon, const std::vector<CVector3F>& positions, const std::vector<int32_t>& piece,
               const CMatrix3D& place, CQuad3D& quad, std::array<CVector3F, 4>& normals) {
  std::array<CVector3D, 4> corners{};
  normals = {};
  for (size_t c = 0; c < piece.size() && c < kQuadCorners; ++c) {
    const auto v = static_cast<size_t>(piece[c]);
    if (piece[c] < 0) continue;
    // Placed in single precision, as the face's own vertices are.
    if (v < positions.size()) corners[c] = CVector3D(CVector3F(CVector3D(positions[v]) * place));
    if (polygon.HasVertexNormals() && v < polygon.m_normals.size())
      normals[c] = CVector3F(CVector3D(polygon.m_normals[v]).Rotated(place));
  }
  for (size_t c = std::max<size_t>(piece.size(), 1); c < kQuadCorners; ++c) {
    corners[c] = corners[0];
    normals[c] = normals[0];
  }
  quad.Set(corners[0], corners[1], corners[2], corners[3]);
}

// A patch is one face of four corners running through its vertices 0, 1, 3, 2.
constexpr std::array<int8_t, 1> kPatchCorners{4};
// The patch's vertices lie in grid order, two rows of two, so drawing them as 0 1 2 3 would cross
// the face; the outline swaps the last two.
constexpr std::array<int32_t, 4> kPatchOutline{0, 1, 3, 2};
constexpr uint8_t kPositionArray = 1;

// The result holds pointers into the vertices given, not copies, and is good only as long as that
// vector is neither resized nor destroyed. The stride counts floats, which is why the vertex size
// is divided.
CVtxAry VerticesOf(const CLgtVtx* vtx, size_t count) {
  CVtxAry vertices;
  vertices.arrayFlags = kPositionArray | CVtxAry::kVertexNormals;
  vertices.stride = sizeof(CLgtVtx) / sizeof(float);
  vertices.vertexCount = static_cast<int32_t>(count);
  vertices.positions = count > 0 ? &vtx->pos.x : nullptr;
  vertices.normals = count > 0 ? &vtx->normal.x : nullptr;
  return vertices;
}

// The colours the layers are drawn with: those of white surfaces when the
// calculation gave them, else the element's own.
const uint8_t* LayerColorsOf(const CLgtElement& element, size_t vertices) {
  // An array counts only when it has three bytes for every vertex, so a shorter one is passed
  // over; null tells that neither array is long enough.
  if (element.layerColors.size() >= vertices * kBytesPerColor) return element.layerColors.data();
  if (element.litColors.size() >= vertices * kBytesPerColor) return element.litColors.data();
  return nullptr;
}

CFaceAry FacesOf(const CLgtElement& element, size_t vertices, size_t faceCount, const int8_t* corners,
                 size_t indexCount, const int32_t* indices) {
  CFaceAry faces;
  faces.material = element.GetMtl();
  faces.faceCount = static_cast<int32_t>(faceCount);
  faces.indexCount = static_cast<int32_t>(indexCount);
  faces.cornerCounts = corners;
  faces.indices = indices;
  faces.colors = LayerColorsOf(element, vertices);
  return faces;
}

// Recomputes the coordinates of a patch's or polygon record's layers.
template <typename Element>
void UpdateLayersOf(Element& element) {
  if (element.layers == nullptr) return;
  const CVtxAry vertices = element.Vertices();
  const CFaceAry faces = element.Faces();
  element.layers->Update(&vertices, &faces);
}

}  // namespace

CMaterial* CLgtElement::GetMtl() const { return mtl != nullptr ? mtl : (owner != nullptr ? owner->mtl : nullptr); }
CTexture* CLgtElement::GetTxt() const { return txt != nullptr ? txt : (owner != nullptr ? owner->txt : nullptr); }

CVtxAry CLgtPat::Vertices() const { return VerticesOf(vtx.data(), vtx.size()); }

CFaceAry CLgtPat::Faces() const {
  return FacesOf(*this, vtx.size(), kPatchCorners.size(), kPatchCorners.data(), kPatchOutline.size(),
                 kPatchOutline.data());
}

CVtxAry CLgtPgn::Vertices() const { return VerticesOf(vtx.data(), vtx.size()); }

CFaceAry CLgtPgn::Faces() const {
  // The smaller of the two counts is used, so a faceCount above the sizes stored cannot run past
  // them.
  const size_t faces = std::min(faceSizes.size(), static_cast<size_t>(std::max(faceCount, 0)));
  // Face sizes are 3 or 4: the same bytes read as signed counts.
  return FacesOf(*this, vtx.size(), faces, reinterpret_cast<const int8_t*>(faceSizes.data()), indices.size(),
                 indices.data());
}

CLgtMsh::CLgtMsh() = default;

CLgtMsh::~CLgtMsh() = default;

void CLgtMsh::Reset() {
  panelMesh = 0;
  dspState = 1;
  dirty = 1;
  room = nullptr;
  mtl = nullptr;
  mtlList.reset();
  txt = nullptr;
  txtList.reset();
  placement = nullptr;
  prjMats.reset();
  prjList.reset();
  texFrame.reset();
  box = CBox3D();
  mat.SetIdentity();
  invMat.SetIdentity();
  patches.clear();
  pgns.clear();
  edges.clear();
  points.clear();
  lightFactor = 1.0f;
  // The indexes hold positions in points and edges, so keeping them after those were emptied would
  // return numbers of entries that no longer exist.
  m_pointIndex.Clear();
  m_edgeIndex.Clear();
}

int32_t CLgtMsh::AddPoint(const CVector3D& p) {
  // An equal point already stored is reused, which is what lets neighbouring patches share points;
  // the point and its index entry are added together so that the next search finds it.
  const int32_t found = m_pointIndex.Find(points, p);
  if (found >= 0) return found;
  points.push_back(p);
  const auto index = static_cast<int32_t>(points.size() - 1);
  m_pointIndex.Add(p, index);
  return index;
}

void CLgtMsh::AddEdge(const CLine3D& line, CLgtPat& patch, int pos) {
  // The first edge in order whose ends equal the line's either way; an edge
  // is indexed by its from point, so forward matches sit near the start and
  // reversed ones near the end.
  std::vector<int32_t> candidates;
  m_edgeIndex.Candidates(line.start, candidates);
  m_edgeIndex.Candidates(line.end, candidates);
  int32_t first = -1;
  uint8_t forward = 1;
  for (const int32_t i : candidates) {
    // The candidates of both ends are joined and may repeat an edge; skipping indexes at or above
    // the best match makes the lowest one win, whatever the order.
    if (first >= 0 && i >= first) continue;
    const CLgtEdg& e = edges[static_cast<size_t>(i)];
    const CVector3D& from = points[static_cast<size_t>(e.from)];
    const CVector3D& to = points[static_cast<size_t>(e.to)];
    if (from.IsEqual(line.start) && to.IsEqual(line.end)) {
      first = i;
      forward = 1;
    } else if (from.IsEqual(line.end) && to.IsEqual(line.start)) {
      first = i;
      forward = 0;
    }
  }
  if (first < 0) {
    CLgtEdg edge;
    edge.from = AddPoint(line.start);
    edge.to = AddPoint(line.end);
    // A triangle's fourth corner repeats its first, so one of its sides starts and ends at the
    // same point and is marked as not distinct.
    edge.distinct = edge.from != edge.to ? 1 : 0;
    edges.push_back(edge);
    first = static_cast<int32_t>(edges.size() - 1);
    m_edgeIndex.Add(points[static_cast<size_t>(edge.from)], first);
    forward = 1;
  }
  patch.edge[static_cast<size_t>(pos)] = first;
  patch.edgeFwd[static_cast<size_t>(pos)] = forward;
}

CLgtPgn::Used CLgtPgn::UsedVertices() const {
  Used used;
  used.renumber.assign(vtx.size(), kNone);
  // New numbers are given in the order in which the faces first use the vertices, and numbers
  // outside the list are skipped. Indices 4 1 4 3 keep vertices 4, 1 and 3, renumbered to 0, 1 and
  // 2.
  for (const int32_t i : indices) {
    if (i < 0 || static_cast<size_t>(i) >= vtx.size() || used.renumber[static_cast<size_t>(i)] != kNone) continue;
    used.renumber[static_cast<size_t>(i)] = static_cast<int32_t>(used.kept.size());
    used.kept.push_back(i);
  }
  return used;
}

std::unique_ptr<CLgtPgn> CLgtPgn::Compact() const {
  // Null means there is nothing to put in the record's place: either not every vertex has a lit
  // colour, or, as tested below, each vertex is in use already.
  if (litColors.size() < vtx.size() * kBytesPerColor) return nullptr;
  const Used used = UsedVertices();
  if (used.kept.size() == vtx.size()) return nullptr;
  auto copy = std::make_unique<CLgtPgn>();
  copy->active = active;
  copy->mtl = mtl;
  copy->txt = txt;
  copy->prjIndex = prjIndex;
  copy->owner = owner;
  copy->attr = attr;
  copy->layers = layers;
  copy->faceCount = faceCount;
  copy->faceSizes = faceSizes;
  const bool layerLit = layerColors.size() >= vtx.size() * kBytesPerColor;
  const auto keep = [](const std::vector<uint8_t>& from, size_t vertex, std::vector<uint8_t>& to) {
    const auto first = from.begin() + static_cast<std::ptrdiff_t>(vertex * kBytesPerColor);
    to.insert(to.end(), first, first + static_cast<std::ptrdiff_t>(kBytesPerColor));
  };
  for (const int32_t i : used.kept) {
    const auto old = static_cast<size_t>(i);
    copy->vtx.push_back(vtx[old]);
    keep(litColors, old, copy->litColors);
    if (layerLit) keep(layerColors, old, copy->layerColors);
  }
  for (const int32_t i : indices) copy->indices.push_back(used(i));
  return copy;
}

CLgtPat* CLgtMsh::AddPatch(const CQuad3D& quad, const std::array<CVector3F, 4>* normals) {
  patches.emplace_back();
  CLgtPat& patch = patches.back();
  patch.owner = this;
  const auto& c = quad.corners;
  // Opposite sides are taken in the same direction: 0 and 1 both run from the 0-3 side to the 1-2
  // side, and 2 and 3 both from the 0-1 side to the 3-2 side.
  AddEdge(CLine3D(c[0], c[1]), patch, 0);
  AddEdge(CLine3D(c[3], c[2]), patch, 1);
  AddEdge(CLine3D(c[0], c[3]), patch, 2);
  AddEdge(CLine3D(c[1], c[2]), patch, 3);
  // The grid order: vtx 0, 1, 2, 3 are corners 0, 1, 3, 2.
  static constexpr std::array<size_t, 4> kCornerOfVtx{0, 1, 3, 2};
  for (size_t i = 0; i < kCornerOfVtx.size(); ++i) {
    patch.vtx[i].pos = CVector3F(c[kCornerOfVtx[i]]);
    patch.vtx[i].normal = normals != nullptr ? (*normals)[kCornerOfVtx[i]] : CVector3F(quad.normal);
  }
  return &patch;
}

void CLgtMsh::Reserve(size_t patchCount) {
  patches.reserve(patches.size() + patchCount);
  edges.reserve(edges.size() + kEdgesPerPatch * patchCount);
  points.reserve(points.size() + kEdgesPerPatch * patchCount);
}

// May move the elements, so pointers to patches or records taken earlier may no longer hold; twin
// and edge numbers stay right because they are positions.
void CLgtMsh::ShrinkToFit() {
  patches.shrink_to_fit();
  pgns.shrink_to_fit();
  edges.shrink_to_fit();
  points.shrink_to_fit();
}

int32_t CLgtMsh::CutFace(const CQuad3D& quad, const std::array<CVector3F, 4>& normals, CMaterial* material,
                         CTexture* texture, const CPgnAttr& attr, int twoSided) {
  const double cell = lgt::GetMeshFactor(attr) * LightEngineSettings().patchSize;
  const auto& p = quad.corners;
  int nu = 0;
  int nv = 0;
  if (cell > 0.0) {
    // The longer of two opposite sides decides the count. With cells of 1, sides of 3.4 and 4.6
    // give 3 and 5, so nu is 5.
    nu = std::max(RoundHalfUp((p[1] - p[0]).Length() / cell), RoundHalfUp((p[2] - p[3]).Length() / cell));
    nv = std::max(RoundHalfUp((p[3] - p[0]).Length() / cell), RoundHalfUp((p[2] - p[1]).Length() / cell));
  }
  std::vector<std::pair<CQuad3D, std::array<CVector3F, 4>>> cells;
  if (nu < 2 && nv < 2) {
    cells.emplace_back(quad, normals);
  } else {
    // A narrow strip can have a count of 0 one way and more the other: 0.3 by 4 with cells of 1
    // gives one column of four cells.
    nu = std::max(nu, 1);
    nv = std::max(nv, 1);
    // Every grid point is computed from the corners by its row and column, not from the cell
    // before, so the cells that meet there get identical coordinates and AddPoint and AddEdge join
    // them.
    const auto point = [&](int r, int col) {
      const double t = static_cast<double>(r) / nv;
      const double s = static_cast<double>(col) / nu;
      return Lerp(Lerp(p[0], p[3], t), Lerp(p[1], p[2], t), s);
    };
    const auto normal = [&](int r, int col) {
      const auto t = static_cast<float>(r) / static_cast<float>(nv);
      const auto s = static_cast<float>(col) / static_cast<float>(nu);
      return Lerp(Lerp(normals[0], normals[3], t), Lerp(normals[1], normals[2], t), s);
    };
    cells.reserve(static_cast<size_t>(nu) * static_cast<size_t>(nv));
    for (int r = 0; r < nv; ++r) {
      for (int col = 0; col < nu; ++col) {
        cells.emplace_back(
            CQuad3D(point(r, col), point(r, col + 1), point(r + 1, col + 1), point(r + 1, col)),
            std::array<CVector3F, 4>{normal(r, col), normal(r, col + 1), normal(r + 1, col + 1), normal(r + 1, col)});
      }
    }
  }
  Reserve(cells.size() * (twoSided != 0 ? 2 : 1));
  const auto first = static_cast<int32_t>(patches.size());
  for (const auto& [cellQuad, cellNormals] : cells) {
    CLgtPat* front = AddPatch(cellQuad, &cellNormals);
    front->mtl = material;
    front->txt = texture;
    front->attr = attr;
    if (twoSided == 0) continue;
    // The index is taken now because adding the back patch could move the front one; from there on
    // it is reached by number.
    const auto frontIndex = static_cast<int32_t>(patches.size() - 1);
    const auto& c = cellQuad.corners;
    // Swapping corners 0 with 1 and 2 with 3 reverses the winding; the normals are swapped the
    // same way and negated, so each stays with its corner.
    const CQuad3D backQuad(c[1], c[0], c[3], c[2]);
    const std::array<CVector3F, 4> backNormals{-cellNormals[1], -cellNormals[0], -cellNormals[3], -cellNormals[2]};
    CLgtPat* back = AddPatch(backQuad, &backNormals);
    back->mtl = material;
    back->txt = texture;
    back->attr = attr;
    back->attr.flags = BackAttrFlags(attr.flags);
    back->twin = frontIndex;
    patches[static_cast<size_t>(frontIndex)].twin = static_cast<int32_t>(patches.size() - 1);
  }
  return first;
}

CLgtPgn* CLgtMsh::ConvertPolygon(const CPolygon* polygon, const CStretchMap* stretch, const CMatrix3D& place) {
  if (polygon == nullptr || polygon->m_nFace <= 0) return nullptr;
  CPgnAttr attr = polygon->m_attr;
  attr.flags = static_cast<uint8_t>(attr.flags & ~kAttrFlag);
  const bool twoSided = polygon->m_attr.IsTwoSided();
  if (mtlList == nullptr) mtlList = std::make_unique<CMaterialAry>();
  if (txtList == nullptr) txtList = std::make_unique<CTextureAry>();
  CTexture* texture = polygon->m_pTexture != nullptr ? txtList->Add(polygon->m_pTexture) : nullptr;
  CMaterial* material = polygon->m_pMaterial != nullptr ? mtlList->Add(polygon->m_pMaterial) : nullptr;

  // A stretched part is converted through a stretched copy of its positions.
  std::vector<CVector3F> positions = polygon->m_positions;
  if (stretch != nullptr) {
    for (CVector3F& pos : positions) {
      CVector3D p(pos);
      stretch->Map(p);
      pos = CVector3F(p);
    }
  }
  const int32_t prjIndex = ProjectionFrame(polygon, texture, place);
  // The face's texture layers, placed in the world, when it has no projection frame.
  std::shared_ptr<CMultiTxtAry> layers;
  if (prjIndex < 0 && prjList != nullptr && polygon->GetLayers() != nullptr)
    layers = lgt::PlaceLayers(*polygon->GetLayers(), *prjList, txtList.get(), place);
  // With a mesh factor of 1 and a uniform spacing of 2 the limit is 3, so a face is cut as soon as
  // one side is longer than 3.
  const double threshold = lgt::GetMeshFactor(attr) * LightEngineSettings().uniformSpacing * kCutThresholdFactor;
  // Cutting makes new corners without the polygon's texture coordinates; a projection frame can
  // compute them later, so a textured polygon with no frame stays whole. Self-luminous ones stay
  // whole as well.
  const bool keepAll = (texture != nullptr && prjIndex < 0) || (attr.flags & lgt::kSelfLuminous) != 0;

  std::vector<std::vector<int32_t>> kept;  // the vertex numbers of each kept face
  std::vector<CVector3F> keptNormals;      // the placed face normal of each kept face
  for (std::vector<int32_t>& piece : FacePieces(*polygon)) {
    CQuad3D quad;
    std::array<CVector3F, 4> normals{};
    PieceQuad(*polygon, positions, piece, place, quad, normals);
    if (!keepAll) {
      FillMissingNormals(quad, normals);
      if (IsCutFace(quad, threshold)) {
        // CutFace appends, so the patches from the returned index to the end are just those of
        // this face, backs included.
        const auto first = static_cast<size_t>(CutFace(quad, normals, material, texture, attr, twoSided ? 1 : 0));
        for (size_t k = first; k < patches.size(); ++k) {
          patches[k].prjIndex = prjIndex;
          if (layers != nullptr) patches[k].layers = lgt::ShareLayers(*layers);
        }
        continue;
      }
    }
    kept.push_back(std::move(piece));
    keptNormals.push_back(CVector3F(quad.normal));
  }
  // Null here does not mean that nothing was converted: the faces may all have become patches. The
  // result describes the record only.
  if (kept.empty()) return nullptr;

  CLgtPgn record;
  record.owner = this;
  record.mtl = material;
  record.txt = texture;
  record.attr = attr;
  record.prjIndex = prjIndex;
  record.layers = layers;
  record.faceCount = static_cast<int32_t>(kept.size());
  // The face sizes and the run of indices are read side by side: each size takes the next indices
  // in order, so both must be filled from the same faces.
  for (const std::vector<int32_t>& face : kept) record.faceSizes.push_back(static_cast<uint8_t>(face.size()));
  const auto placed = [&](size_t v) {
    CLgtVtx out;
    out.pos = positions[v] * place;
    if (polygon->HasTexCoords() && v < polygon->m_texCoords.size()) {
      out.u = polygon->m_texCoords[v].u;
      out.v = polygon->m_texCoords[v].v;
    }
    return out;
  };
  if (polygon->HasVertexNormals()) {
    // The polygon's vertices are all taken, in their own order, so its vertex numbers serve as
    // indices unchanged; vertices that only cut faces used stay in the record without use.
    record.vtx.resize(static_cast<size_t>(polygon->m_nVertex));
    for (size_t v = 0; v < record.vtx.size(); ++v) {
      CLgtVtx& out = record.vtx[v];
      out = placed(v);
      if (v < polygon->m_normals.size()) {
        CVector3D n(polygon->m_normals[v]);
        n.Rotate(place);
        n.Normalize();
        out.normal = CVector3F(n);
      }
    }
    for (const std::vector<int32_t>& face : kept) record.indices.insert(record.indices.end(), face.begin(), face.end());
  } else {
    // Flat faces: a corner that faces of other directions share is a vertex
    // of each, with the face's normal, so that each face receives and shows
    // its own light there; the faces of one plane keep sharing it.
    std::vector<std::vector<int32_t>> copies(static_cast<size_t>(polygon->m_nVertex));
    // For each polygon vertex, copies lists the record vertices made from it. A cube without
    // vertex normals, all faces kept, turns 8 vertices into 24, three per corner, while two
    // coplanar faces meeting at a vertex share one.
    for (size_t k = 0; k < kept.size(); ++k) {
      for (const int32_t index : kept[k]) {
        const auto v = static_cast<size_t>(index);
        // A damaged face's corner beyond the vertices stays as it is.
        if (index < 0 || v >= copies.size() || v >= positions.size()) {
          record.indices.push_back(index);
          continue;
        }
        std::vector<int32_t>& made = copies[v];
        const auto same = std::find_if(made.begin(), made.end(), [&](int32_t i) {
          return record.vtx[static_cast<size_t>(i)].normal.IsEqual(keptNormals[k], kSameNormal);
        });
        if (same != made.end()) {
          record.indices.push_back(*same);
          continue;
        }
        CLgtVtx out = placed(v);
        out.normal = keptNormals[k];
        made.push_back(static_cast<int32_t>(record.vtx.size()));
        record.indices.push_back(made.back());
        record.vtx.push_back(out);
      }
    }
  }
  pgns.push_back(record);
  const auto frontIndex = static_cast<int32_t>(pgns.size() - 1);
  if (twoSided) {
    CLgtPgn back = record;
    // The back record keeps the front's vertices and turns their normals; its faces are then
    // reversed one at a time, so 0 1 2 3 becomes 3 2 1 0 and the sizes still fit.
    for (CLgtVtx& v : back.vtx) v.normal = -v.normal;
    size_t at = 0;
    for (const uint8_t size : back.faceSizes) {
      std::reverse(back.indices.begin() + static_cast<std::ptrdiff_t>(at),
                   back.indices.begin() + static_cast<std::ptrdiff_t>(at + size));
      at += size;
    }
    back.attr.flags = BackAttrFlags(attr.flags);
    back.twin = frontIndex;
    if (layers != nullptr) back.layers = lgt::ShareLayers(*layers);
    pgns.push_back(std::move(back));
    pgns[static_cast<size_t>(frontIndex)].twin = static_cast<int32_t>(pgns.size() - 1);
  }
  // The pointer is taken after the back was added, because that step may have moved the front; the
  // next record added can invalidate it.
  return &pgns[static_cast<size_t>(frontIndex)];
}

void CLgtMsh::ConvertGroup(const CShapeGrp& group, const CStretchMap* stretch, const CMatrix3D& place) {
  // Hiding applies to the group's own polygons; its children are still visited and each decides by
  // its own state.
  if (!group.IsHidden()) {
    for (int i = 0; i < group.m_polygons.GetSize(); ++i) ConvertPolygon(group.m_polygons.GetAt(i), stretch, place);
  }
  for (int i = 0; i < group.m_children.GetSize(); ++i) {
    if (const CShapeGrp* child = group.m_children[i]) ConvertGroup(*child, stretch, place);
  }
}

void CLgtMsh::BuildFromPart(CParts& part, CAttach& attach) {
  // Both lists are made before any polygon is converted, as ConvertPolygon and ProjectionFrame
  // take a null one to mean that the part has no projections.
  if (part.m_projections.GetSize() > 0) {
    prjMats = std::make_unique<std::vector<CMatrix3D>>();
    prjList = std::make_unique<CPrjAry>();
  }
  // The part is tied to its attachment only for the length of the conversion and released below,
  // so a return added in between must release it too.
  part.SetAttach(&attach);
  const CStretchMap* stretch = part.FitStretchBox();
  const CMatrix3D place = attach.m_placement;
  for (int i = 0; i < part.m_shapes.GetSize(); ++i) ConvertPolygon(part.m_shapes.GetAt(i), stretch, place);
  for (int i = 0; i < part.m_groups.GetSize(); ++i) {
    if (const CShapeGrp* group = part.m_groups[i]) ConvertGroup(*group, stretch, place);
  }
  if (part.GetMesh() != nullptr) ConvertPolygon(part.GetMesh(), stretch, place);
  part.SetAttach(nullptr);
  // Lists that got no entry are dropped, since RefreshTexCoords uses their presence to decide
  // whether projections have to be applied again.
  if (prjMats != nullptr && prjMats->empty()) prjMats.reset();
  if (prjList != nullptr && prjList->GetSize() == 0) prjList.reset();
  if (prjMats != nullptr || prjList != nullptr) ApplyProjections();
}

int32_t CLgtMsh::ProjectionFrame(const CPolygon* polygon, CTexture* texture, const CMatrix3D& place) {
  if (texture == nullptr || texture->m_reflectionOn != 0 || prjMats == nullptr ||
      (polygon->m_attr.flags & CPgnAttr::kAutoTexCoord) == 0) {
    return CLgtElement::kNone;
  }
  const CBox3D bounds = polygon->GetBox();
  const CVector3D size = bounds.max - bounds.min;
  // The tile size comes from the polygon's box: 4 by 1 by 3 gives a width of 4 and a height of 3,
  // a flat 4 by 2 by 0 gives 4 and 2.
  const double width = std::max(size.x, size.y);
  const double height = std::max(std::min(size.x, size.y), size.z);
  CMatrix3D toWorld;
  toWorld.SetOrigin(bounds.GetCenter());
  // toWorld leads from coordinates centred on the box out to the world; its inverse therefore
  // brings placed vertices back to the box centre, where the projection is done.
  toWorld *= place;
  CMatrix3D frame;
  toWorld.Inverse(frame);
  // Elements 3 and 7 carry the size of the box projection.
  frame.m[3] = width;
  frame.m[7] = height;
  prjMats->push_back(frame);
  return static_cast<int32_t>(prjMats->size() - 1);
}

void CLgtMsh::ApplyProjections() {
  for (CLgtPat& patch : patches) {
    if (patch.prjIndex >= 0 && patch.txt != nullptr)
      ProjectTexCoords(patch.txt, patch.prjIndex, static_cast<int>(patch.vtx.size()), patch.vtx.data());
  }
  UpdateLayers();
}

void CLgtMsh::UpdateLayers() {
  // A patch with a projection frame has no layers.
  for (CLgtPat& patch : patches) UpdateLayersOf(patch);
  for (CLgtPgn& record : pgns) UpdateLayersOf(record);
}

void CLgtMsh::ProjectTexCoords(const CTexture* texture, int32_t i, int count, CLgtVtx* vertices) const {
  if (texture == nullptr || i < 0 || prjMats == nullptr) return;
  CMatrix3D frame = prjMats->at(static_cast<size_t>(i));
  double w = frame.m[3];
  double h = frame.m[7];
  if (texture->m_sizeOn != 0) texture->GetSize(w, h);
  // The frame's size elements are no part of the placement.
  frame.m[3] = 0.0;
  frame.m[7] = 0.0;
  const bool turned = std::fabs(texture->m_angle) > kLengthTolerance;
  for (int k = 0; k < count; ++k) {
    CLgtVtx& v = vertices[k];
    const CVector3D p = CVector3D(v.pos) * frame;
    CVector3D n = CVector3D(v.normal).Rotated(frame);
    n.Normalize();
    CVector2D uv;
    // The frame is centred, so half the size is added to start at 0: with w = 4, x = -2 gives 0
    // and x = 1 gives 0.75. A normal slanted between z and x, such as (0.7, 0, 0.7), passes
    // neither test and is projected along y.
    if (std::fabs(n.z) >= kFacingAxis) {
      uv = CVector2D((p.x + w / 2) / w, (p.y + h / 2) / h);
    } else if (std::fabs(n.x) >= kFacingAxis) {
      uv = CVector2D((p.y + w / 2) / w, (p.z + h / 2) / h);
    } else {
      uv = CVector2D((p.x + w / 2) / w, (p.z + h / 2) / h);
    }
    if (turned) uv.Rotate(-texture->m_angle);
    v.u = static_cast<float>(uv.x);
    v.v = static_cast<float>(uv.y);
  }
}

CLgtMsh::CLgtMsh(CAttach* attach) {
  // Made before the checks, so a mesh that stays empty because of a missing or unsuitable
  // attachment still has its lists.
  mtlList = std::make_unique<CMaterialAry>();
  txtList = std::make_unique<CTextureAry>();
  if (attach == nullptr || attach->m_pElm == nullptr) return;
  auto* part = dynamic_cast<CParts*>(attach->m_pElm);
  if (part == nullptr) return;
  const int8_t category = attach->m_pElm->m_category;
  if (category != kCategoryPrt && category != kCategoryHol) return;
  int32_t twoSidedFaces = 0;
  int32_t twoSidedCount = 0;
  lgt::CountTwoSided(*part, &twoSidedFaces, &twoSidedCount);
  const auto faces = static_cast<size_t>(std::max(part->CountPolygon(0), 0));
  pgns.reserve(static_cast<size_t>(lgt::CountShapes(*part) + twoSidedCount));
  patches.reserve(faces + static_cast<size_t>(twoSidedFaces));
  edges.reserve(kEdgesPerPatch * faces);
  points.reserve(kEdgesPerPatch * faces);
  BuildFromPart(*part, *attach);
  ShrinkToFit();
}

CLgtMsh::CLgtMsh(const CPolygon* polygon, int backFlag) {
  if (polygon == nullptr) return;
  // One patch is made per piece without cutting, in the polygon's own coordinates since the
  // placement is the identity.
  const std::vector<std::vector<int32_t>> pieces = FacePieces(*polygon);
  Reserve(pieces.size());
  const CMatrix3D identity;
  for (const std::vector<int32_t>& piece : pieces) {
    CQuad3D quad;
    std::array<CVector3F, 4> normals{};
    PieceQuad(*polygon, polygon->m_positions, piece, identity, quad, normals);
    for (CVector3F& n : normals) n.Normalize();
    FillMissingNormals(quad, normals);
    CLgtPat* patch = AddPatch(quad, &normals);
    if (backFlag != 0) patch->attr.flags = static_cast<uint8_t>(patch->attr.flags | kBackSide);
  }
  ShrinkToFit();
}

CLgtMsh::CLgtMsh(const CPolygon* polygon, CMaterial* material) {
  mtl = material;
  if (polygon == nullptr) return;
  CLgtPgn record;
  record.owner = this;
  record.mtl = material;
  for (const std::vector<int32_t>& piece : FacePieces(*polygon)) {
    record.faceSizes.push_back(static_cast<uint8_t>(piece.size()));
    record.indices.insert(record.indices.end(), piece.begin(), piece.end());
  }
  record.faceCount = static_cast<int32_t>(record.faceSizes.size());
  // One normal serves every vertex: the first vertex normal, or that of face 0 when there are
  // none. The record therefore counts as one flat surface even if the polygon is not.
  CVector3F firstNormal = polygon->m_normals.empty() ? CVector3F() : polygon->m_normals.front();
  if (polygon->m_normals.empty() && polygon->m_nFace > 0) {
    CQuad3D quad;
    std::array<CVector3F, 4> ignored{};
    int position = 0;
    polygon->GetFace(quad, 0, &position, nullptr, ignored);
    firstNormal = CVector3F(quad.normal);
  }
  record.vtx.resize(polygon->m_positions.size());
  for (size_t v = 0; v < record.vtx.size(); ++v) {
    record.vtx[v].pos = polygon->m_positions[v];
    record.vtx[v].normal = firstNormal;
  }
  pgns.push_back(std::move(record));
}

void CLgtMsh::SetAttr(const CPgnAttr& attr) {
  // The whole attribute is replaced, so back-side marks and kAttrFlag also take the given values.
  for (CLgtPat& p : patches) p.attr = attr;
  for (CLgtPgn& r : pgns) r.attr = attr;
}

void CLgtMsh::SetActive(uint8_t value) {
  for (CLgtPat& p : patches) p.active = value;
  for (CLgtPgn& r : pgns) r.active = value;
}

bool CLgtMsh::HasActive() const {
  // Only the first patch and first record are asked, which holds for the whole mesh while activity
  // is set through SetActive.
  return (!patches.empty() && patches.front().active != 0) || (!pgns.empty() && pgns.front().active != 0);
}

void CLgtMsh::SetAttrFlag(int on) {
  const auto apply = [on](CPgnAttr& attr) {
    attr.flags = on != 0 ? static_cast<uint8_t>(attr.flags | kAttrFlag) : static_cast<uint8_t>(attr.flags & ~kAttrFlag);
  };
  for (CLgtPat& p : patches) apply(p.attr);
  for (CLgtPgn& r : pgns) apply(r.attr);
}

bool CLgtMsh::HasAttrFlag() const {
  return (!patches.empty() && (patches.front().attr.flags & kAttrFlag) != 0) ||
         (!pgns.empty() && (pgns.front().attr.flags & kAttrFlag) != 0);
}

int32_t CLgtMsh::GetPgnNum() const {
  int32_t count = 0;
  // A refined patch counts its cells, others count as 1: one patch of 16 cells, two plain ones and
  // a record of 5 faces make 23.
  for (const CLgtPat& p : patches) count += p.refined.cells > 0 ? p.refined.cells : 1;
  for (const CLgtPgn& r : pgns) count += r.faceCount;
  return count;
}

CBox3D CLgtMsh::GetBox() const {
  CBox3D result;
  for (const CLgtPat& p : patches) {
    for (const CLgtVtx& v : p.vtx) result.Extend(CVector3D(v.pos));
  }
  for (const CLgtPgn& r : pgns) {
    for (const CLgtVtx& v : r.vtx) result.Extend(CVector3D(v.pos));
  }
  return result;
}

void CLgtMsh::RefreshTexCoords() {
  // The frame is passed as a copy because SetTexCoords replaces texFrame, which would destroy the
  // very matrix it was reading from.
  if (texFrame != nullptr) SetTexCoords(CMatrix3D(*texFrame), txt);
  if (prjMats != nullptr || prjList != nullptr) ApplyProjections();
}

void CLgtMsh::SetTexCoords(const CMatrix3D& frame, const CTexture* texture) {
  if (texture == nullptr) return;
  // The frame is kept as given, before the texture's angle is applied, so that a later refresh
  // starts from the unturned one and does not add the angle twice.
  texFrame = std::make_unique<CMatrix3D>(frame);
  CMatrix3D f = frame;
  if (std::fabs(texture->m_angle) > kLengthTolerance) {
    f.RotateZ(-texture->m_angle);
    // Elements 3 and 7 carry the tile width and height.
    f.m[3] = frame.m[3];
    f.m[7] = frame.m[7];
  }
  double w = frame.m[3];
  double h = frame.m[7];
  if (texture->m_sizeOn != 0) texture->GetSize(w, h);
  // A frame without a tile size would put every coordinate at infinity: the texture's own size serves.
  if (std::fabs(w) < kLengthTolerance || std::fabs(h) < kLengthTolerance) texture->GetSize(w, h);
  for (CLgtPat& p : patches) {
    for (CLgtVtx& v : p.vtx) {
      const CVector3D q = CVector3D(v.pos) * f;
      // Coordinates count tiles and are not limited to 1: with a width of 2, x = 5 gives 2.5, half
      // way into the third tile.
      v.u = static_cast<float>(q.x / w);
      v.v = static_cast<float>(q.y / h);
    }
  }
}

CLgtPat* CLgtMsh::TwinOf(const CLgtPat& patch) {
  // A patch without a twin has a negative number and gives null. The pointer holds only until
  // patches changes.
  return patch.twin >= 0 && patch.twin < PatchCount() ? &patches[static_cast<size_t>(patch.twin)] : nullptr;
}

CLgtPgn* CLgtMsh::TwinOf(const CLgtPgn& record) {
  return record.twin >= 0 && record.twin < PgnCount() ? &pgns[static_cast<size_t>(record.twin)] : nullptr;
}
