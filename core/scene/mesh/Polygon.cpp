/*
 * Stores and edits indexed meshes, and keeps them in owning lists. The flags set by AllocVertex
 * decide what the arrays mean, above all whether m_normals runs per vertex or per face, so
 * vertices are allocated before faces. Merging, welding and unwelding build new arrays aside, put
 * them in place together with the counts and then refresh the texture layers. Materials and
 * textures are borrowed from the part found by climbing from m_pOwner through the shape groups,
 * and are carried between parts as indices.
 */
#include "core/scene/mesh/Polygon.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <utility>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/faces/FaceAry.h"
#include "core/scene/faces/VtxAry.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/PgnOwner.h"
#include "core/scene/mesh/WeldMap.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"

namespace {

// The colour that new per-vertex colours start with.
constexpr CColor kDefaultVertexColor{0.0f, 0.0f, 0.0f};
// A mean normal no longer than this has no direction.
constexpr double kMeanNormalMin = 0.001;

// A negative count becomes 0 here; cast directly to size_t it would turn into a huge size.
size_t SizeOf(int32_t count) { return count > 0 ? static_cast<size_t>(count) : 0; }

// Appends the first `count` entries of src, padded with `fill` where src is shorter.
template <typename T>
void AppendPadded(std::vector<T>& out, const std::vector<T>& src, size_t count, const T& fill) {
  size_t taken = std::min(count, src.size());
  out.insert(out.end(), src.begin(), src.begin() + static_cast<std::ptrdiff_t>(taken));
  out.insert(out.end(), count - taken, fill);
}

// The first `count` entries of src, padded with `fill`.
template <typename T>
std::vector<T> CopyPadded(const std::vector<T>& src, size_t count, const T& fill) {
  std::vector<T> out;
  out.reserve(count);
  AppendPadded(out, src, count, fill);
  return out;
}

// src[source[i]] for every i; empty when src is empty.
template <typename T>
std::vector<T> Gather(const std::vector<T>& src, const std::vector<int32_t>& source) {
  if (src.empty()) return {};
  std::vector<T> out;
  out.reserve(source.size());
  for (int32_t v : source) out.push_back(src[static_cast<size_t>(v)]);
  return out;
}

// A null part is fine: the cast in AsPgnOwner yields null for it, so a polygon without an owner
// simply has no materials.
CMaterialAry* MaterialsOf(CElement* part) {
  CPgnOwner* owner = AsPgnOwner(part);
  return owner != nullptr ? owner->GetPgnMaterials() : nullptr;
}

CTextureAry* TexturesOf(CElement* part) {
  CPgnOwner* owner = AsPgnOwner(part);
  return owner != nullptr ? owner->GetPgnTextures() : nullptr;
}

}  // namespace

CPolygon::CPolygon() {
  m_category = kCategoryUnk;
  m_type = kTypePgn;
  m_alive = kElementAlive;
}

CPolygon::CPolygon(const CPolygon& source, CElement* owner) : CPolygon() {
  // A deleted shape stays deleted in the copy, so undo can still bring it back.
  m_alive = source.m_alive;
  m_attr = source.m_attr;
  // The owner has to be set before the two lookups below, which reach the part's arrays through
  // GetOwner.
  m_pOwner = owner;
  // A source material that is not found has index -1, which selects the new part's first material;
  // for the texture, -1 means none.
  SetMaterialByIndex(source.GetMaterialIndex());
  SetTextureByIndex(source.GetTextureIndex());

  AllocVertex(source.m_nVertex, source.m_flags);
  // The copies are padded or cut to the counts, so the new arrays agree with them even where a
  // source array is shorter or longer.
  const size_t vertices = SizeOf(m_nVertex);
  if (HasPositions()) m_positions = CopyPadded(source.m_positions, vertices, CVector3F());
  if (HasVertexNormals()) m_normals = CopyPadded(source.m_normals, vertices, CVector3F());
  if (HasVertexColors()) m_colors = CopyPadded(source.m_colors, vertices, kDefaultVertexColor);
  if (HasTexCoords()) m_texCoords = CopyPadded(source.m_texCoords, vertices, CTexCoord());

  AllocIndex(source.m_nIndex);
  m_indices = CopyPadded(source.m_indices, SizeOf(m_nIndex), 0);
  AllocFace(source.m_nFace);
  m_corners = CopyPadded(source.m_corners, SizeOf(m_nFace), int8_t{0});
  // Face normals can be copied only now that m_nFace is known; with kVertexNormals the array was
  // already filled per vertex above.
  if (!HasVertexNormals()) m_normals = CopyPadded(source.m_normals, SizeOf(m_nFace), CVector3F());
  if (!HasVertexColors() && !source.HasVertexColors() && !source.m_colors.empty()) m_colors = {source.m_colors[0]};

  if (const CMultiTxtAry* layers = source.GetLayers()) {
    const CVtxAry vertices(*this);
    m_layers = std::make_unique<CMultiTxtAry>(*layers, &vertices, TexturesOf(m_pOwner));
    // A copied layer holds coordinates computed without faces, which the
    // projections other than the planar one need: compute them in full now.
    UpdateLayers();
  }
}

CPolygon::~CPolygon() = default;

void CPolygon::FreeBuffers() {
  m_positions.clear();
  m_normals.clear();
  m_colors.clear();
  m_texCoords.clear();
  m_corners.clear();
  m_indices.clear();
  m_layers.reset();
  m_flags = 0;
  m_nVertex = 0;
  m_nIndex = 0;
  m_nFace = 0;
  m_pOwner = nullptr;
  m_pMaterial = nullptr;
}

void CPolygon::AllocVertex(int count, int flags) {
  if (count <= 0) return;
  // Clearing everything drops arrays that the new flags no longer name; the assignments below
  // refill just the named ones.
  if (m_nVertex > 0) {
    m_positions.clear();
    m_normals.clear();
    m_colors.clear();
    m_texCoords.clear();
  }
  m_nVertex = count;
  m_flags = flags;
  const auto n = static_cast<size_t>(count);
  if (HasPositions()) m_positions.assign(n, CVector3F());
  if (HasVertexNormals()) m_normals.assign(n, CVector3F());
  if (HasVertexColors()) m_colors.assign(n, kDefaultVertexColor);
  if (HasTexCoords()) m_texCoords.assign(n, CTexCoord());
}

void CPolygon::AllocIndex(int count) {
  m_nIndex = std::max(count, 0);
  m_indices.assign(SizeOf(m_nIndex), 0);
}

void CPolygon::AllocFace(int count) {
  m_nFace = std::max(count, 0);
  m_corners.assign(SizeOf(m_nFace), 0);
  // With kVertexNormals set, m_normals belongs to the vertices and must not be resized to the face
  // count.
  if (!HasVertexNormals()) m_normals.assign(SizeOf(m_nFace), CVector3F());
}

void CPolygon::Merge(const CPolygon* other) {
  if (other == nullptr || other->m_nFace <= 0) return;
  // A polygon with nothing of its own takes the other's arrays as they are.
  if (m_nVertex <= 0 && m_nFace <= 0) m_flags = other->m_flags;
  // The old counts are taken before anything changes: v0 is both the length of this polygon's
  // vertex arrays and the shift for the other's indices.
  const size_t v0 = SizeOf(m_nVertex);
  const size_t v1 = SizeOf(other->m_nVertex);
  const size_t f0 = SizeOf(m_nFace);
  const size_t f1 = SizeOf(other->m_nFace);

  std::vector<int32_t> indices = CopyPadded(m_indices, SizeOf(m_nIndex), 0);
  for (size_t i = 0; i < SizeOf(other->m_nIndex); ++i) {
    // With 4 vertices here, the other's index 2 becomes 6. An index the other counts but does not
    // hold is taken as its vertex 0.
    indices.push_back((i < other->m_indices.size() ? other->m_indices[i] : 0) + static_cast<int32_t>(v0));
  }
  std::vector<int8_t> corners = CopyPadded(m_corners, f0, int8_t{0});
  AppendPadded(corners, other->m_corners, f1, int8_t{0});

  std::vector<CVector3F> positions;
  if (HasPositions()) {
    positions = CopyPadded(m_positions, v0, CVector3F());
    AppendPadded(positions, other->m_positions, v1, CVector3F());
  }
  static const std::vector<CVector3F> kNone;
  std::vector<CVector3F> normals;
  if (HasVertexNormals()) {
    normals = CopyPadded(m_normals, v0, CVector3F());
    // Normals of the other kind cannot be used, as there is one per face where one per vertex is
    // needed or the reverse; kNone makes the padding supply zero normals instead.
    AppendPadded(normals, other->HasVertexNormals() ? other->m_normals : kNone, v1, CVector3F());
  } else {
    normals = CopyPadded(m_normals, f0, CVector3F());
    AppendPadded(normals, other->HasVertexNormals() ? kNone : other->m_normals, f1, CVector3F());
  }
  // Without per-vertex colours this polygon keeps its own single colour, or none, whatever the
  // other has.
  std::vector<CColor> colors = m_colors;
  if (HasVertexColors()) {
    colors = CopyPadded(m_colors, v0, kDefaultVertexColor);
    // A single colour of the other polygon is spread over all its vertices, so that its faces keep
    // their colour in the per-vertex array.
    const bool single = !other->HasVertexColors() && !other->m_colors.empty();
    const CColor fill = single ? other->m_colors[0] : kDefaultVertexColor;
    AppendPadded(colors, other->HasVertexColors() ? other->m_colors : std::vector<CColor>(), v1, fill);
  }
  std::vector<CTexCoord> texCoords;
  if (HasTexCoords()) {
    texCoords = CopyPadded(m_texCoords, v0, CTexCoord());
    AppendPadded(texCoords, other->m_texCoords, v1, CTexCoord());
  }

  // Members change from here on, after the new arrays are complete. Attribute, material, texture
  // and layer list stay this polygon's own; the other's are not taken.
  m_nVertex = static_cast<int32_t>(v0 + v1);
  m_nIndex = static_cast<int32_t>(indices.size());
  m_nFace = static_cast<int32_t>(f0 + f1);
  m_positions = std::move(positions);
  m_normals = std::move(normals);
  m_colors = std::move(colors);
  m_texCoords = std::move(texCoords);
  m_corners = std::move(corners);
  m_indices = std::move(indices);
  UpdateLayers();
}

void CPolygon::Merge(std::unique_ptr<CPolygon> other) { Merge(other.get()); }

// Weld and Unweld call this first because the renumbering uses the indices as array positions
// without further checks.
bool CPolygon::HasValidIndices() const {
  if (m_indices.size() != SizeOf(m_nIndex)) return false;
  return std::all_of(m_indices.begin(), m_indices.end(), [&](int32_t v) { return v >= 0 && v < m_nVertex; });
}

int CPolygon::Weld() {
  const size_t n = SizeOf(m_nVertex);
  if (!HasPositions() || m_positions.size() != n || !HasValidIndices()) return 0;
  std::span<const CVector3F> normals;
  // Vertices at one position with different normals must stay apart to keep a hard edge. The span
  // stays empty when the normals are per face or do not match the vertex count.
  if (HasVertexNormals() && m_normals.size() == n) normals = m_normals;
  const std::vector<int32_t> map = BuildWeldMap(m_positions, normals);
  if (std::all_of(map.begin(), map.end(), [](int32_t m) { return m == kWeldKeep; })) return 0;

  // Kept vertices get the next new numbers in order; welded ones their keeper's.
  std::vector<int32_t> source;
  // The map {keep, keep, 0, keep} gives source {0, 1, 3} and new numbers {0, 1, 0, 2}, so a face
  // 2, 3, 1 becomes 0, 2, 1.
  std::vector<int32_t> newNumber(n);
  for (size_t v = 0; v < n; ++v) {
    if (map[v] == kWeldKeep) {
      newNumber[v] = static_cast<int32_t>(source.size());
      source.push_back(static_cast<int32_t>(v));
    } else {
      // The keeper must come earlier than v, since its new number has to be filled in already.
      newNumber[v] = newNumber[static_cast<size_t>(map[v])];
    }
  }
  std::vector<int32_t> indices;
  indices.reserve(m_indices.size());
  for (int32_t v : m_indices) indices.push_back(newNumber[static_cast<size_t>(v)]);
  // Faces are neither removed nor shortened: corner counts and face normals stay, even where two
  // corners of a face now share a vertex.
  Renumber(source, std::move(indices));
  return 1;
}

int CPolygon::Unweld() {
  if (!HasValidIndices()) return 0;
  // Lists the old vertex of each corner in face order. A quad and a triangle sharing an edge have
  // 5 vertices but 7 corners, so they end with 7 vertices and the indices 0 to 6.
  std::vector<int32_t> source;
  size_t position = 0;
  for (int8_t count : m_corners) {
    for (int c = 0; c < count && position < m_indices.size(); ++c) source.push_back(m_indices[position++]);
  }
  // As many corners as vertices is taken to mean that nothing is shared.
  if (source.size() == SizeOf(m_nVertex)) return 0;
  std::vector<int32_t> indices(source.size());
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int32_t>(i);
  Renumber(source, std::move(indices));
  return 1;
}

// Arrays kept per face, and a single colour, are not touched, as vertex numbers do not apply to
// them.
void CPolygon::Renumber(const std::vector<int32_t>& source, std::vector<int32_t> indices) {
  if (HasPositions()) m_positions = Gather(m_positions, source);
  if (HasVertexNormals()) m_normals = Gather(m_normals, source);
  // Per-vertex colours follow their vertices, so that no colour array is
  // shorter than the vertices it colours.
  if (HasVertexColors()) m_colors = Gather(m_colors, source);
  if (HasTexCoords()) m_texCoords = Gather(m_texCoords, source);
  m_nVertex = static_cast<int32_t>(source.size());
  m_nIndex = static_cast<int32_t>(indices.size());
  m_indices = std::move(indices);
  UpdateLayers();
}

void CPolygon::ExtendBox(CBox3D* box) const {
  if (box == nullptr) return;
  for (const CVector3F& p : m_positions) box->Extend(CVector3D(p));
}

CBox3D CPolygon::GetBox() const {
  CBox3D box;
  ExtendBox(&box);
  return box;
}

int CPolygon::SetVertex(int i, const CPolygonVertex& vertex) {
  if (i < 0 || i >= m_nVertex) return 0;
  const auto v = static_cast<size_t>(i);
  // The size tests cover an array that is shorter than m_nVertex says; its value is skipped and
  // the result is still 1.
  if (HasPositions() && v < m_positions.size()) m_positions[v] = vertex.position;
  if (HasVertexNormals() && v < m_normals.size()) m_normals[v] = vertex.normal;
  if (HasVertexColors() && v < m_colors.size()) m_colors[v] = vertex.color;
  if (HasTexCoords() && v < m_texCoords.size()) m_texCoords[v] = vertex.texCoord;
  return 1;
}

CVector3F CPolygon::GetMeanNormal() const {
  CVector3D sum;
  for (const CVector3F& n : m_normals) sum += CVector3D(n);
  // Dividing by the count before the test makes the limit independent of how many normals there
  // are.
  if (!m_normals.empty()) sum = sum / static_cast<double>(m_normals.size());
  if (sum.Length() <= kMeanNormalMin) return CVector3F(0.0f, 0.0f, -1.0f);
  sum.Normalize();
  return CVector3F(sum);
}

CVector3D CPolygon::GetCenter() const {
  if (m_positions.empty()) return {};
  CVector3D sum;
  // Each stored vertex counts once, however many faces use it, so welding or unwelding can move
  // this centre.
  for (const CVector3F& p : m_positions) sum += CVector3D(p);
  return sum / static_cast<double>(m_positions.size());
}

void CPolygon::GetFace(CQuad3D& quad, int face, int* position, const CMatrix3D* matrix,
                       std::array<CVector3F, CQuad3D::kCornerCount>& normals) const {
  const int corners = face >= 0 && face < static_cast<int>(m_corners.size()) ? std::max<int>(m_corners[face], 0) : 0;
  std::array<CVector3D, CQuad3D::kCornerCount> points{};
  int taken = 0;
  // The position advances for skipped corners too, so the next call starts at the next face: a
  // face of 5 corners fills 4 and moves it by 5. A face number out of range has no corners and
  // leaves it alone.
  for (int c = 0; c < corners; ++c, ++*position) {
    if (c >= CQuad3D::kCornerCount || *position < 0 || *position >= static_cast<int>(m_indices.size())) continue;
    // A negative index turns into a very large number here and so fails the size tests below,
    // which give a zero point and normal.
    const auto v = static_cast<size_t>(m_indices[static_cast<size_t>(*position)]);
    CVector3F point = v < m_positions.size() ? m_positions[v] : CVector3F();
    CVector3F normal = HasVertexNormals() && v < m_normals.size() ? m_normals[v] : CVector3F();
    if (matrix != nullptr) {
      point *= *matrix;
      normal.Rotate(*matrix);
    }
    points[static_cast<size_t>(taken)] = CVector3D(point);
    normals[static_cast<size_t>(taken)] = normal;
    ++taken;
  }
  // A triangle gets its first corner again as the fourth. Starting at 1 or later keeps entry 0 as
  // the one copied from; with no corner taken it is the zero point and whatever normal the caller
  // passed in.
  for (int c = std::max(taken, 1); c < CQuad3D::kCornerCount; ++c) {
    points[static_cast<size_t>(c)] = points[0];
    normals[static_cast<size_t>(c)] = normals[0];
  }
  quad.Set(points[0], points[1], points[2], points[3]);
}

CElement* CPolygon::GetOwner() const {
  CElement* owner = m_pOwner;
  // Groups can be nested, so the climb goes on until an element that is not a group, or null, is
  // reached.
  while (owner != nullptr && owner->m_type == kTypeGrp) {
    CPgnOwner* group = AsPgnOwner(owner);
    owner = group != nullptr ? group->GetPgnParent() : nullptr;
  }
  return owner;
}

CMaterial* CPolygon::SetMaterialByIndex(int i) {
  // Cleared first, so that neither an early return nor a throw from GetAt leaves a material of a
  // former part in place.
  m_pMaterial = nullptr;
  CMaterialAry* materials = MaterialsOf(GetOwner());
  if (materials == nullptr || materials->GetSize() == 0) return nullptr;
  m_pMaterial = materials->GetAt(std::max(i, 0));
  return m_pMaterial;
}

CTexture* CPolygon::SetTextureByIndex(int i) {
  m_pTexture = nullptr;
  CTextureAry* textures = TexturesOf(GetOwner());
  if (i < 0 || textures == nullptr) return nullptr;
  m_pTexture = textures->GetAt(i);
  return m_pTexture;
}

int CPolygon::GetMaterialIndex() const {
  CMaterialAry* materials = MaterialsOf(GetOwner());
  return materials != nullptr ? materials->GetIndex(m_pMaterial) : -1;
}

int CPolygon::GetTextureIndex() const {
  CTextureAry* textures = TexturesOf(GetOwner());
  return textures != nullptr ? textures->GetIndex(m_pTexture) : -1;
}

void CPolygon::ColorToMaterial(CMaterialAry* materials) {
  if (materials == nullptr || HasVertexColors() || m_colors.empty()) return;
  m_pMaterial = materials->AddColor(m_colors[0]);
  // The colour now lives in the material; with the array empty, a second call does nothing.
  m_colors.clear();
}

void CPolygon::ProjectTexCoords(const CMatrix3D& m, double width, double height, CTexture* texture) {
  if (texture == nullptr) texture = m_pTexture;
  if (texture == nullptr) return;
  if (texture->m_sizeOn) texture->GetSize(width, height);
  // The flag and the array are set together, because the flag is what tells copying, merging and
  // renumbering to carry the coordinates along.
  if (!HasTexCoords()) {
    m_texCoords.assign(SizeOf(m_nVertex), CTexCoord());
    m_flags |= kTexCoords;
  }
  CMatrix3D placement = m;
  // Turning the projection by the negative angle makes the picture appear turned by the positive
  // one.
  if (std::fabs(texture->m_angle) > kTolerance) placement.RotateZ(-texture->m_angle);
  const size_t n = std::min(m_positions.size(), m_texCoords.size());
  for (size_t v = 0; v < n; ++v) {
    const CVector3D q = CVector3D(m_positions[v]) * placement;
    // Coordinates are not wrapped: with a width of 2, a placed x of 3 gives u = 1.5.
    m_texCoords[v] = CTexCoord(static_cast<float>(q.x / width), static_cast<float>(q.y / height));
  }
}

CMultiTxtAry* CPolygon::GetLayers() const {
  // An empty list counts as no layers, so callers need to test for null alone.
  return m_layers != nullptr && m_layers->GetSize() > 0 ? m_layers.get() : nullptr;
}

void CPolygon::SetLayers(std::unique_ptr<CMultiTxtAry> layers) { m_layers = std::move(layers); }

void CPolygon::UpdateLayers() {
  if (m_layers == nullptr) return;
  // A texture's switches decide which layers show.
  m_layers->SetCurrent();
  // The faces and vertices are taken anew: welding, merging and reading
  // replace the arrays they link to.
  const CFaceAry faces(*this);
  const CVtxAry vertices(*this);
  m_layers->Update(&vertices, &faces);
}

// The owner, the alive state and the display colour stay as they are here. The other polygon keeps
// its counts although its arrays have been moved out, so it must not be used as a mesh afterwards.
void CPolygon::TakeGeometry(CPolygon& other) {
  m_attr = other.m_attr;
  m_flags = other.m_flags;
  m_nVertex = other.m_nVertex;
  m_nIndex = other.m_nIndex;
  m_nFace = other.m_nFace;
  m_pMaterial = other.m_pMaterial;
  m_pTexture = other.m_pTexture;
  m_positions = std::move(other.m_positions);
  m_normals = std::move(other.m_normals);
  m_colors = std::move(other.m_colors);
  m_texCoords = std::move(other.m_texCoords);
  m_corners = std::move(other.m_corners);
  m_indices = std::move(other.m_indices);
  m_layers = std::move(other.m_layers);
}

// A negative index becomes a very large one in the cast, so at() throws for it as well.
CPolygon* CPolygonAry::GetAt(int i) const { return m_polygons.at(static_cast<size_t>(i)).get(); }

CPolygon* CPolygonAry::Add(std::unique_ptr<CPolygon> polygon) {
  m_polygons.push_back(std::move(polygon));
  return m_polygons.back().get();
}

CPolygon* CPolygonAry::SetAt(int i, std::unique_ptr<CPolygon> polygon) {
  // The slot is looked up before anything is replaced; when at() throws, the list is unchanged and
  // the polygon passed in is destroyed with the parameter.
  std::unique_ptr<CPolygon>& slot = m_polygons.at(static_cast<size_t>(i));
  slot = std::move(polygon);
  return slot.get();
}

int CPolygonAry::GetIndex(const CPolygon* polygon) const {
  // The list may hold null entries, but null is never reported as found.
  if (polygon == nullptr) return -1;
  for (size_t i = 0; i < m_polygons.size(); ++i) {
    if (m_polygons[i].get() == polygon) return static_cast<int>(i);
  }
  return -1;
}

CPolygon* CPolygonAry::Find(const CPolygon* polygon) const {
  const int at = GetIndex(polygon);
  return at < 0 ? nullptr : m_polygons[static_cast<size_t>(at)].get();
}

void CPolygonAry::Reset(int n) {
  // Clearing comes first because resize alone would keep the first n polygons instead of leaving
  // null entries.
  m_polygons.clear();
  m_polygons.resize(static_cast<size_t>(std::max(n, 0)));
}
