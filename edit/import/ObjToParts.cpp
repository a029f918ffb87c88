#include "edit/import/ObjToParts.h"

#include <algorithm>
#include <vector>

#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "edit/import/ImportTables.h"
#include "edit/import/geometry/shapes/PgnFaces.h"
#include "edit/import/geometry/tables/GomTable.h"

namespace {

constexpr int kVertexFlags = CPolygon::kPositions | CPolygon::kVertexNormals | CPolygon::kTexCoords;
// The most corners a face of a mesh polygon holds; larger faces go as fans.
constexpr size_t kCornerMax = 127;

using Face = std::vector<int32_t>;

// A face of more corners than a mesh face holds goes as a fan of triangles.
std::vector<Face> FitFaces(std::vector<Face> faces) {
  std::vector<Face> fitted;
  fitted.reserve(faces.size());
  for (Face& face : faces) {
    if (face.size() <= kCornerMax) {
      fitted.push_back(std::move(face));
      continue;
    }
    for (size_t k = 1; k + 1 < face.size(); ++k) fitted.push_back({face[0], face[k], face[k + 1]});
  }
  return fitted;
}

void StoreFaces(CPolygon& polygon, const std::vector<Face>& faces) {
  size_t corners = 0;
  for (const Face& f : faces) corners += f.size();
  polygon.AllocIndex(static_cast<int>(corners));
  polygon.AllocFace(static_cast<int>(faces.size()));
  size_t at = 0;
  for (size_t f = 0; f < faces.size(); ++f) {
    polygon.m_corners[f] = static_cast<int8_t>(faces[f].size());
    for (int32_t i : faces[f]) polygon.m_indices[at++] = i;
  }
}

// Vertices placed by the surface's world matrix; normals turned by its
// rotation and scale, normalised when asked.
std::unique_ptr<CPolygon> Vertices(const std::vector<SRF_VTX>& vtx, const CMatrix3D& world, bool normalise) {
  auto polygon = std::make_unique<CPolygon>();
  if (vtx.empty()) return polygon;
  polygon->AllocVertex(static_cast<int>(vtx.size()), kVertexFlags);
  for (size_t i = 0; i < vtx.size(); ++i) {
    const SRF_VTX& v = vtx[i];
    CPolygonVertex vertex;
    vertex.position = world.Transform(CVector3F(v.x, v.y, v.z));
    vertex.normal = CVector3F(v.nx, v.ny, v.nz);
    vertex.normal.Rotate(world);
    if (normalise) vertex.normal.Normalize();
    vertex.texCoord = CTexCoord(v.u, v.v);
    polygon->SetVertex(static_cast<int>(i), vertex);
  }
  return polygon;
}

// The items appended one after another into the first, as merging them in
// turn would give, but merged in pairs: each merge copies both polygons, so
// merging in turn would copy the growing polygon once per item.
std::unique_ptr<CPolygon> MergeInOrder(std::vector<std::unique_ptr<CPolygon>> items) {
  if (items.empty()) return nullptr;
  // A later item without faces adds nothing to a merge; only the first is
  // kept whatever it holds.
  items.erase(std::remove_if(items.begin() + 1, items.end(), [](const auto& p) { return p->m_nFace <= 0; }),
              items.end());
  while (items.size() > 1) {
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); i += 2) {
      if (i + 1 < items.size()) items[i]->Merge(std::move(items[i + 1]));
      if (kept != i) items[kept] = std::move(items[i]);
      ++kept;
    }
    items.resize(kept);
  }
  return std::move(items.front());
}

}  // namespace

std::unique_ptr<CPolygon> CvtPatToPgn(const SRF_PAT& pat, const SRF& srf) {
  const PatGrid* grid = pat.dl_pgn.get();
  if (grid == nullptr || grid->rows <= 0 || grid->cols <= 0 ||
      grid->vtx.size() != static_cast<size_t>(grid->rows) * static_cast<size_t>(grid->cols)) {
    return std::make_unique<CPolygon>();
  }
  auto polygon = Vertices(grid->vtx, srf.wld, true);
  StoreFaces(*polygon, GetGridFaces(*grid));
  return polygon;
}

std::unique_ptr<CPolygon> CvtPgnToPgn(const SRF_PGN& set, const SRF& srf) {
  auto polygon = Vertices(set.vtx, srf.wld, false);
  if (!set.vtx.empty()) StoreFaces(*polygon, FitFaces(GetPgnFaces(set)));
  return polygon;
}

void CvtSrfToGrp(CShapeGrp& group, const SRF& srf, const CParts& part) {
  group.GetTreeInfo()->SetName(srf.nam);
  group.m_polygons.DeleteAll();
  std::vector<std::unique_ptr<CPolygon>> items;
  // The surface's form decides which items count, whatever a group says.
  for (const SRF_PRM& prm : srf.prm) {
    if (srf.IsPolygonForm()) {
      for (const SRF_PGN& set : prm.pgn) items.push_back(CvtPgnToPgn(set, srf));
    } else {
      for (const SRF_PAT& pat : prm.pat) items.push_back(CvtPatToPgn(pat, srf));
    }
  }
  std::unique_ptr<CPolygon> polygon = MergeInOrder(std::move(items));
  if (polygon == nullptr) return;
  const MtlTable& table = ImportTables().PrmMtl;
  const int d = std::clamp(srf.mtl, 0, std::max(table.used - 1, 0));
  CColor color(1.0f, 1.0f, 1.0f);
  if (table.used > 0) {
    const CVector3F& diffuse = table.entries[static_cast<size_t>(d)].diffuse;
    color = CColor(diffuse.x, diffuse.y, diffuse.z);
  }
  polygon->m_colors.assign(1, color);
  const int textures = part.m_textures.GetSize();
  if (textures > 0) polygon->m_pTexture = part.m_textures[srf.mtl >= 0 && srf.mtl < textures ? srf.mtl : 0];
  polygon->m_pOwner = &group;
  group.m_polygons.Add(std::move(polygon));
}

void CvtObjToGrp(CShapeGrp& group, const OBJ& obj, const CParts& part) {
  group.GetTreeInfo()->SetName(obj.nam);
  for (const SRF* srf : obj.srf) {
    auto child = std::make_unique<CShapeGrp>();
    child->SetParent(&group);
    CvtSrfToGrp(*child, *srf, part);
    group.m_children.Add(std::move(child));
  }
  for (const OBJ* sub : obj.obj) {
    auto child = std::make_unique<CShapeGrp>();
    child->SetParent(&group);
    CvtObjToGrp(*child, *sub, part);
    group.m_children.Add(std::move(child));
  }
}

std::unique_ptr<CParts> CvtObjToParts(std::unique_ptr<CParts> part) {
  if (part == nullptr) part = std::make_unique<CParts>();
  for (const auto& slot : Gom().TblSrf) {
    if (slot == nullptr || slot->parent != nullptr) continue;
    auto group = std::make_unique<CShapeGrp>();
    group->SetParent(part.get());
    CvtSrfToGrp(*group, *slot, *part);
    part->m_groups.Add(std::move(group));
  }
  for (const auto& slot : Gom().TblObj) {
    if (slot == nullptr || slot->parent != nullptr) continue;
    auto group = std::make_unique<CShapeGrp>();
    group->SetParent(part.get());
    CvtObjToGrp(*group, *slot, *part);
    part->m_groups.Add(std::move(group));
  }
  part->UpdateBox();
  part->ResetPlacement();
  part->CollectMaterials();
  return part;
}
