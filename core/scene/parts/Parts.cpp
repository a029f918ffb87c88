#include "core/scene/parts/Parts.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementAry.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/element/TreeInfo.h"
#include "core/scene/layers/MultiTxtCopyContext.h"
#include "core/scene/projection/Projection.h"

namespace {

// The time stamp of a part that was never stamped.
constexpr int kDefaultYear = 1999;
constexpr int kDefaultMonth = 7;
constexpr int kDefaultDay = 7;

constexpr size_t kMaterialNameSize = 32;

std::string CollectedMaterialName(int number) {
  char name[kMaterialNameSize];
  std::snprintf(name, sizeof name, CParts::kCollectedMaterialName, number);
  return name;
}

std::unique_ptr<CPolygon> CopyPolygon(const CPolygon* source, CElement* owner) {
  if (source == nullptr) return nullptr;
  return std::make_unique<CPolygon>(*source, owner);
}

bool IsShown(const CTreeElm* elm) { return elm != nullptr && elm->IsAlive() && !elm->IsHidden(); }

// Whether two parts stand on the same outlines. A part resized in the part
// window within the second it was made keeps its name and time stamp, and
// the document keeps the part as it was for undo: a copy of the resized one
// must not show the old outlines, which its placement was not fitted by.
bool SameAttachLoops(const CParts& a, const CParts& b) {
  if (a.m_attachLoops.size() != b.m_attachLoops.size()) return false;
  for (size_t i = 0; i < a.m_attachLoops.size(); ++i) {
    const CLoop3D* p = a.m_attachLoops[i].get();
    const CLoop3D* q = b.m_attachLoops[i].get();
    if (p == nullptr || q == nullptr) {
      if (p != q) return false;
    } else if (p->points != q->points) {
      return false;
    }
  }
  return true;
}

}  // namespace

CPartsAry::CPartsAry() = default;

CPartsAry::~CPartsAry() = default;

CParts* CPartsAry::GetAt(int i) const {
  if (i < 0 || i >= GetSize()) throw std::out_of_range("CPartsAry::GetAt");
  return m_parts[static_cast<size_t>(i)].get();
}

CParts* CPartsAry::Add(std::unique_ptr<CParts>& part, int* added) {
  if (part == nullptr) return nullptr;
  if (added != nullptr) {
    *added = 0;
    for (const auto& entry : m_parts) {
      if (entry != nullptr && entry->IsEqual(*part) != 0 && SameAttachLoops(*entry, *part)) return entry.get();
    }
    *added = 1;
  }
  return Append(std::move(part));
}

CParts* CPartsAry::Append(std::unique_ptr<CParts> part) {
  m_parts.push_back(std::move(part));
  return m_parts.back().get();
}

int CPartsAry::GetIndex(const CParts* part) const {
  if (part == nullptr) return -1;
  for (size_t i = 0; i < m_parts.size(); ++i) {
    if (m_parts[i].get() == part) return static_cast<int>(i);
  }
  return -1;
}

int CPartsAry::DeletePtr(const CParts* part) { return AryDeletePtr(m_parts, part); }

void CPartsAry::CollectAlive(std::vector<CParts*>& target) const { AryCollectAlive(m_parts, target); }

std::vector<std::unique_ptr<CParts>> CPartsAry::TakeAll() { return AryTakeAll(m_parts); }

void CPartsAry::DeleteAll() { AryDeleteAll(m_parts); }

CParts::CParts() : m_time(kDefaultYear, kDefaultMonth, kDefaultDay, 0, 0, 0) {
  m_category = kCategoryPrt;
  m_type = kTypePrt;
  m_alive = kElementAlive;
}

// Everything is copied into the copy's own arrays, and every link (shape to
// material, texture and projection, projection to texture, attachment to
// child part or lamp) is resolved again by index in them. The stretch map,
// the thumbnail, the display mesh and the attachments' links are not
// copied: they are rebuilt where needed.
CParts::CParts(const CParts& other) : CAttachElm(other), CAttachHolder(), CPgnOwner(other) {
  m_category = kCategoryPrt;
  m_type = kTypePrt;
  // A copy has no item in the element tree until the host gives it one.
  GetTreeInfo()->SetItem(nullptr);
  m_number = other.m_number;
  m_time = other.m_time;
  m_nPolygon = other.m_nPolygon;
  CopyPlacement(other);
  CopyItems(other);
  CopyAttaches(other);
  m_view = other.m_view;
}

CParts::~CParts() = default;

void CParts::CopyPlacement(const CParts& other) {
  m_carrierKind = other.m_carrierKind;
  m_wallSide = other.m_wallSide;
  m_fixing = other.m_fixing;
  m_placeFlags = other.m_placeFlags;
  m_contact = other.m_contact;
  m_sizeBoxMode = other.m_sizeBoxMode;
  m_reference = other.m_reference;
  m_direction = other.m_direction;
  m_depthOffsets = other.m_depthOffsets;
  for (const auto& loop : other.m_attachLoops) {
    m_attachLoops.push_back(loop != nullptr ? std::make_unique<CLoop3D>(*loop) : nullptr);
  }
  for (size_t axis = 0; axis < m_fixedRanges.size(); ++axis) {
    if (other.m_fixedRanges[axis] != nullptr) {
      m_fixedRanges[axis] = std::make_unique<CFixedRangeList>(*other.m_fixedRanges[axis]);
    }
  }
}

void CParts::CopyItems(const CParts& other) {
  for (int i = 0; i < other.m_materials.GetSize(); ++i) {
    const CMaterial* material = other.m_materials[i];
    m_materials.Append(material != nullptr ? std::make_unique<CMaterial>(*material) : nullptr);
  }
  for (int i = 0; i < other.m_textures.GetSize(); ++i) {
    const CTexture* texture = other.m_textures[i];
    m_textures.Append(texture != nullptr ? std::make_unique<CTexture>(*texture) : nullptr);
  }
  // Each projection takes the texture at its source texture's index.
  for (int i = 0; i < other.m_projections.GetSize(); ++i) {
    m_projections.Append(CloneProjection(other.m_projections[i], &other.m_textures, &m_textures, nullptr));
  }
  CopyShapes(other);
  for (int i = 0; i < other.m_children.GetSize(); ++i) {
    const CParts* child = other.m_children[i];
    m_children.Append(child != nullptr ? std::make_unique<CParts>(*child) : nullptr);
  }
  for (int i = 0; i < other.m_lamps.GetSize(); ++i) {
    const CLamp* lamp = other.m_lamps[i];
    m_lamps.Add(lamp != nullptr ? std::make_unique<CLamp>(*lamp) : nullptr);
  }
}

// Shapes and groups find their materials, textures and projections again
// by index in this part's arrays; texture layers find their projections
// through the copy context.
void CParts::CopyShapes(const CParts& other) {
  // The context only looks the source projections up.
  const CMultiTxtCopyScope scope(const_cast<CPrjAry*>(&other.m_projections), &m_projections);
  // Hole outlines belong to no part: their copies are not linked to
  // materials or textures.
  for (int i = 0; i < other.m_holeOutlines.GetSize(); ++i) {
    m_holeOutlines.Add(CopyPolygon(other.m_holeOutlines[i], nullptr));
  }
  for (int i = 0; i < other.m_shapes.GetSize(); ++i) m_shapes.Add(CopyPolygon(other.m_shapes[i], this));
  for (int i = 0; i < other.m_groups.GetSize(); ++i) {
    const CShapeGrp* group = other.m_groups[i];
    m_groups.Add(group != nullptr ? std::make_unique<CShapeGrp>(*group, this) : nullptr);
  }
}

// Live attachments of child parts and lamps are made again for the copies
// at the same index; the others are dropped. Links are rebuilt by the
// set-up when the copy is placed.
void CParts::CopyAttaches(const CParts& other) {
  const CPartsElmIndex source(other);
  const CPartsElmIndex target(*this);
  for (const CAttach* from : other.GetAttaches()) {
    if (!from->CElement::IsAlive() || from->m_pElm == nullptr) continue;
    const int8_t type = from->m_pElm->m_type;
    CAttachElm* elm = target.GetAt(type, source.GetIndex(from->m_pElm));
    if (elm == nullptr) continue;
    auto attach = std::make_unique<CAttach>();
    attach->SetElement(elm, this);
    attach->GetTreeInfo()->SetName(from->GetTreeInfo()->GetName());
    attach->GetTreeInfo()->SetDisplay(from->GetTreeInfo()->GetDisplay());
    attach->m_kind = from->m_kind;
    attach->m_outline = from->m_outline;
    attach->m_placement = from->m_placement;
    attach->m_workMatrix = from->m_workMatrix;
    attach->m_offset = from->m_offset;
    attach->m_position = from->m_position;
    attach->m_angle = from->m_angle;
    attach->m_scale = from->m_placement.GetAxisScale();
    CAttachHolder::Add(std::move(attach));
  }
}

int CParts::IsEqual(const CParts& other) const {
  return GetTreeInfo()->GetName() == other.GetTreeInfo()->GetName() && m_time == other.m_time ? 1 : 0;
}

int CParts::CountPolygon(int all) {
  int count = 0;
  for (int i = 0; i < m_shapes.GetSize(); ++i) {
    if (const CPolygon* shape = m_shapes[i]; shape != nullptr) count += shape->m_nFace;
  }
  for (int i = 0; i < m_groups.GetSize(); ++i) {
    if (const CShapeGrp* group = m_groups[i]; group != nullptr) count += group->GetFaceCount(all);
  }
  if (const CPolygon* mesh = GetMesh(); mesh != nullptr) count += mesh->m_nFace;
  m_nPolygon = count;
  return count;
}

int CParts::CountPolygonEx(int includeHidden) {
  // A part placed several times at every level of a nesting counts its faces
  // once per placement: the sum stops at the largest count rather than
  // overflowing.
  int64_t count = CountPolygon(includeHidden);
  for (int i = 0; i < m_children.GetSize(); ++i) {
    CParts* child = m_children[i];
    if (child != nullptr && child->IsAlive()) child->CountPolygonEx(includeHidden);
  }
  for (const CAttach* attach : GetAttaches()) {
    const auto* part = attach->IsAlive() ? dynamic_cast<const CParts*>(attach->m_pElm) : nullptr;
    if (part != nullptr && (includeHidden != 0 || !part->IsHidden())) {
      count = std::min<int64_t>(count + part->m_nPolygon, std::numeric_limits<int32_t>::max());
    }
  }
  m_nPolygon = static_cast<int32_t>(count);
  return m_nPolygon;
}

void CParts::CollectMaterials() {
  // The shapes still point into the old materials until they are relinked
  // to the gathered ones.
  const auto previous = m_materials.TakeAll();
  std::vector<CPolygon*> shapes;
  GetAllShapes(&shapes);
  for (CPolygon* shape : shapes) {
    if (shape->m_pMaterial != nullptr) {
      int added = 0;
      shape->m_pMaterial = m_materials.Add(shape->m_pMaterial, &added);
    } else {
      shape->ColorToMaterial(&m_materials);
    }
  }
  for (int i = 0; i < m_materials.GetSize(); ++i) m_materials[i]->SetName(CollectedMaterialName(i + 1));
}

CBox3D CParts::GetBox() {
  CBox3D box;
  for (int i = 0; i < m_shapes.GetSize(); ++i) {
    if (const CPolygon* shape = m_shapes[i]; shape != nullptr) shape->ExtendBox(&box);
  }
  for (int i = 0; i < m_groups.GetSize(); ++i) {
    if (CShapeGrp* group = m_groups[i]; group != nullptr) {
      group->UpdateBox();
      box.Extend(group->m_box);
    }
  }
  if (const CPolygon* mesh = GetMesh(); mesh != nullptr) mesh->ExtendBox(&box);
  return box;
}

void CParts::UpdateBox() {
  m_box = GetBox();
  for (const CAttach* attach : GetAttaches()) {
    if (attach->IsAlive()) m_box.Extend(attach->m_pElm->m_box, &attach->m_placement);
  }
}

int CParts::SetSmooth(int on) {
  int changed = 0;
  for (int i = 0; i < m_shapes.GetSize(); ++i) {
    CPolygon* shape = m_shapes[i];
    if (shape != nullptr && (on != 0 ? shape->Weld() : shape->Unweld()) != 0) changed = 1;
  }
  for (int i = 0; i < m_groups.GetSize(); ++i) {
    CShapeGrp* group = m_groups[i];
    if (group != nullptr && group->Weld(on) != 0) changed = 1;
  }
  return changed;
}

void CParts::GetAllShapes(std::vector<CPolygon*>* target) const {
  if (target == nullptr) return;
  for (int i = 0; i < m_shapes.GetSize(); ++i) {
    if (CPolygon* shape = m_shapes[i]; shape != nullptr) target->push_back(shape);
  }
  for (int i = 0; i < m_groups.GetSize(); ++i) {
    if (const CShapeGrp* group = m_groups[i]; group != nullptr) group->CollectPolygons(*target);
  }
}

void CParts::CreateTextures(CRC* rc) {
  if (!IsShown(this)) return;
  m_textures.CreateGL(rc);
  for (int i = 0; i < m_children.GetSize(); ++i) {
    if (CParts* child = m_children[i]; child != nullptr) child->CreateTextures(rc);
  }
}

void CParts::DeleteTextures(CRC* rc) {
  if (!IsShown(this)) return;
  m_textures.DeleteGL(rc);
  for (int i = 0; i < m_children.GetSize(); ++i) {
    if (CParts* child = m_children[i]; child != nullptr) child->DeleteTextures(rc);
  }
}

CLoop3D* CParts::GetAttachLoopAt(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= m_attachLoops.size()) return nullptr;
  return m_attachLoops[static_cast<size_t>(i)].get();
}

CPolygon* CParts::GetHoleOutlineAt(int i) const {
  if (i < 0 || i >= m_holeOutlines.GetSize()) return nullptr;
  return m_holeOutlines[i];
}

double CParts::GetDepthOffset(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= m_depthOffsets.size()) return 0.0;
  return m_depthOffsets[static_cast<size_t>(i)];
}

CFixedRangeList* CParts::GetFixedRanges(int axis) const {
  if (axis < 0 || static_cast<size_t>(axis) >= m_fixedRanges.size()) return nullptr;
  return m_fixedRanges[static_cast<size_t>(axis)].get();
}

int CParts::CanStretch(int axis, double first, double second) const {
  // The shortest length a stretch leaves beside the fixed ranges.
  constexpr double kShortestFree = 1.0;
  double fixed = 0.0;
  if (const CFixedRangeList* ranges = GetFixedRanges(axis)) {
    for (const CVector2D& range : *ranges) fixed += range.y - range.x;
  }
  return first - fixed >= kShortestFree && second - fixed >= kShortestFree ? 1 : 0;
}

void CParts::ClearAttachData() {
  m_depthOffsets.clear();
  m_attachLoops.clear();
  m_holeOutlines.DeleteAll();
}

void CParts::SetFixedRanges(int axis, std::unique_ptr<CFixedRangeList> ranges) {
  if (axis < 0 || static_cast<size_t>(axis) >= m_fixedRanges.size()) return;
  m_fixedRanges[static_cast<size_t>(axis)] = std::move(ranges);
}

int32_t CPartsElmIndex::GetIndex(const CAttachElm* elm) const {
  if (elm == nullptr) return -1;
  if (elm->m_type == kTypePrt) return m_part.m_children.GetIndex(dynamic_cast<const CParts*>(elm));
  if (elm->m_type == kTypeLmp) return m_part.m_lamps.GetIndex(dynamic_cast<const CLamp*>(elm));
  return -1;
}

CAttachElm* CPartsElmIndex::GetAt(int8_t type, int32_t index) const {
  if (type == kTypePrt && index >= 0 && index < m_part.m_children.GetSize()) return m_part.m_children[index];
  if (type == kTypeLmp && index >= 0 && index < m_part.m_lamps.GetSize()) return m_part.m_lamps[index];
  return nullptr;
}
