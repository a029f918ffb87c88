/*
 * Maintains a tree of shape groups by plain recursion. Counting, colouring, welding, collecting,
 * drawing, picking and box updates each handle a group's own polygons first and then pass the same
 * call on to its children, skipping null entries. The lists own their entries, while a group holds
 * its parent by a bare pointer. Display state is kept per group in its tree entry, so a hidden
 * group loses only its own faces and its children are still visited. Records put children before
 * polygons, and reading builds everything aside before changing the target group.
 */
#include "core/scene/parts/ShapeGrp.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/geometry/ArcVersion.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

constexpr uint8_t kGroupTag = 8;  // opens and closes the record
// Document format version from which records carry the tags and the display state.
constexpr int kTaggedVersion = 1;
// Least bytes of a group record (box and two counts) and of a polygon record
// (tag, end marker and flags): bounds for the counts before anything is made.
constexpr size_t kMinGroupRecordBytes = 6 * sizeof(double) + 2 * sizeof(int32_t);
// With 8-byte doubles the two bounds come to 56 bytes for a group and 9 for a polygon. The group's
// figure leaves out tags and display state because untagged records lack them.
constexpr size_t kMinPolygonRecordBytes = sizeof(uint8_t) + 2 * sizeof(int32_t);
// Deepest nesting a record may have; deeper ones are damaged, and reading
// them would exhaust the stack.
constexpr int kMaxGroupDepth = 1024;

// An archive with no document attached is read as the untagged form. Only reading asks this; Write
// emits the tags and state regardless.
bool HasTaggedRecord(const CArchive& ar) {
  return ar.m_pDocument != nullptr && ar.m_pDocument->HasVersion(kTaggedVersion);
}

}  // namespace

CShapeGrpAry::CShapeGrpAry() = default;

CShapeGrpAry::~CShapeGrpAry() = default;

CShapeGrp* CShapeGrpAry::GetAt(int i) const {
  if (i < 0 || i >= GetSize()) throw std::out_of_range("CShapeGrpAry::GetAt");
  return m_groups[static_cast<size_t>(i)].get();
}

// The returned pointer stays good when the vector grows, since only the owning pointers move, not
// the groups. A null group still takes a slot.
CShapeGrp* CShapeGrpAry::Add(std::unique_ptr<CShapeGrp> group) {
  m_groups.push_back(std::move(group));
  return m_groups.back().get();
}

int CShapeGrpAry::GetIndex(const CShapeGrp* group) const {
  if (group == nullptr) return -1;
  for (size_t i = 0; i < m_groups.size(); ++i) {
    if (m_groups[i].get() == group) return static_cast<int>(i);
  }
  return -1;
}

void CShapeGrpAry::DeleteAll() { m_groups.clear(); }

void CShapeGrpAry::Reset(int n) {
  m_groups.clear();
  // Clamped before the cast, which would turn -1 into an enormous size.
  m_groups.resize(static_cast<size_t>(std::max(n, 0)));
}

CShapeGrp::CShapeGrp() {
  m_category = kCategoryPrt;
  m_type = kTypeGrp;
  m_alive = kElementAlive;
}

CShapeGrp::CShapeGrp(const CShapeGrp& source, CElement* parent) : CShapeGrp() {
  // Set before any polygon is copied, because a copied polygon finds its material and texture by
  // going up through its owner's parents.
  m_pParent = parent;
  CTreeInfo* info = GetTreeInfo();
  const CTreeInfo* from = source.GetTreeInfo();
  info->SetName(from->GetName());
  info->SetDisplay(from->GetDisplay());
  info->SetFlag(static_cast<char>(from->GetFlag()));
  m_box = source.m_box;
  // Null slots are not carried over, so positions can shift: a source list of A, null, B becomes
  // A, B in the copy.
  for (int i = 0; i < source.m_polygons.GetSize(); ++i) {
    const CPolygon* polygon = source.m_polygons[i];
    if (polygon != nullptr) m_polygons.Add(std::make_unique<CPolygon>(*polygon, this));
  }
  for (int i = 0; i < source.m_children.GetSize(); ++i) {
    const CShapeGrp* child = source.m_children[i];
    if (child != nullptr) m_children.Add(std::make_unique<CShapeGrp>(*child, this));
  }
}

CShapeGrp::~CShapeGrp() {
  // Both lists are emptied while this group is still intact, since children and polygons keep bare
  // pointers back to it.
  m_children.DeleteAll();
  m_polygons.DeleteAll();
}

int CShapeGrp::GetFaceCount(int all) const {
  int count = 0;
  // For a hidden group with 6 faces of its own and a shown child with 4, the result is 4 when
  // `all` is 0 and 10 otherwise.
  if (all != 0 || GetTreeInfo()->GetDisplay() != kDisplayHidden) {
    for (int i = 0; i < m_polygons.GetSize(); ++i) {
      if (const CPolygon* polygon = m_polygons[i]) count += polygon->m_nFace;
    }
  }
  for (int i = 0; i < m_children.GetSize(); ++i) {
    if (const CShapeGrp* child = m_children[i]) count += child->GetFaceCount(all);
  }
  return count;
}

void CShapeGrp::ColorToMaterial(CMaterialAry* materials) {
  for (int i = 0; i < m_polygons.GetSize(); ++i) {
    if (CPolygon* polygon = m_polygons[i]) polygon->ColorToMaterial(materials);
  }
  for (int i = 0; i < m_children.GetSize(); ++i) {
    if (CShapeGrp* child = m_children[i]) child->ColorToMaterial(materials);
  }
}

int CShapeGrp::Weld(int on) {
  int changed = 0;
  for (int i = 0; i < m_polygons.GetSize(); ++i) {
    CPolygon* polygon = m_polygons[i];
    if (polygon == nullptr) continue;
    if ((on != 0 ? polygon->Weld() : polygon->Unweld()) != 0) changed = 1;
  }
  for (int i = 0; i < m_children.GetSize(); ++i) {
    CShapeGrp* child = m_children[i];
    // The call stands in the condition without looking at `changed`, so that later children are
    // still welded after an earlier one has reported a change.
    if (child != nullptr && child->Weld(on) != 0) changed = 1;
  }
  return changed;
}

void CShapeGrp::CollectPolygons(std::vector<CPolygon*>& target) const {
  for (int i = 0; i < m_polygons.GetSize(); ++i) {
    if (CPolygon* polygon = m_polygons[i]) target.push_back(polygon);
  }
  for (int i = 0; i < m_children.GetSize(); ++i) {
    if (const CShapeGrp* child = m_children[i]) child->CollectPolygons(target);
  }
}

void CShapeGrp::Draw(CRC* rc) {
  if (rc == nullptr) return;
  // Must precede the group's own polygons, and these must precede the children: each child
  // overwrites the state in the shared context and does not restore it.
  rc->displayState = GetTreeInfo()->GetDisplay();
  for (int i = 0; i < m_polygons.GetSize(); ++i) {
    if (CPolygon* polygon = m_polygons[i]) polygon->Draw(rc, nullptr);
  }
  for (int i = 0; i < m_children.GetSize(); ++i) {
    if (CShapeGrp* child = m_children[i]) child->Draw(rc);
  }
}

CShapeGrp* CShapeGrp::HitTest(CPC* pc, const CMatrix3D* matrix) {
  if (!IsAlive()) return nullptr;
  // Each recorded hit is nearer than the ones before, so the last group to
  // record one holds the nearest face.
  CShapeGrp* result = nullptr;
  const bool shown = GetTreeInfo()->GetDisplay() != kDisplayHidden;
  for (int i = 0; shown && i < m_polygons.GetSize(); ++i) {
    CPolygon* polygon = m_polygons[i];
    if (polygon != nullptr && polygon->HitTest(pc, matrix) != 0) result = this;
  }
  for (int i = 0; i < m_children.GetSize(); ++i) {
    CShapeGrp* child = m_children[i];
    if (child == nullptr) continue;
    if (CShapeGrp* hit = child->HitTest(pc, matrix)) result = hit;
  }
  return result;
}

void CShapeGrp::UpdateBox() {
  // Without the reset the box could only grow and would keep the extent of polygons since moved or
  // removed.
  m_box.Reset();
  for (int i = 0; i < m_polygons.GetSize(); ++i) {
    if (const CPolygon* polygon = m_polygons[i]) polygon->ExtendBox(&m_box);
  }
  for (int i = 0; i < m_children.GetSize(); ++i) {
    CShapeGrp* child = m_children[i];
    if (child == nullptr) continue;
    child->UpdateBox();
    m_box.Extend(child->m_box);
  }
}

void CShapeGrp::SetDisplay(std::vector<CTreeElm*>* changed, char state) {
  // Returning here also leaves the whole subtree below a dead or itemless group unchanged and
  // unlisted.
  if (!IsAlive() || GetTreeInfo()->GetItem() == nullptr) return;
  ApplyDisplay(static_cast<uint8_t>(state));
  if (changed != nullptr) changed->push_back(this);
  for (int i = 0; i < m_children.GetSize(); ++i) {
    if (CShapeGrp* child = m_children[i]) child->SetDisplay(changed, state);
  }
}

void CShapeGrp::ApplyDisplay(uint8_t state) {
  CTreeInfo* info = GetTreeInfo();
  const uint8_t flag = info->GetFlag();
  // Masking out the show bit lets one test catch both requests: 4 stays 4, and 0x84 & ~0x80 is 4
  // as well. Any other value falls through to the plain state change below.
  if ((state & ~kDisplayRequestShow) == kDisplayRequest) {
    if ((state & kDisplayRequestShow) != 0) {
      info->SetDisplay(kDisplayShown);
      info->SetFlag(static_cast<char>(flag & ~kFlagHiddenByRequest));
    } else {
      info->SetDisplay(kDisplayHidden);
      info->SetFlag(static_cast<char>(flag | kFlagHiddenByRequest));
    }
    return;
  }
  // A group hidden by a request stays hidden until a request shows it.
  if ((flag & kFlagHiddenByRequest) == 0) info->SetDisplay(state);
}

CArchive& CShapeGrp::Write(CArchive& ar, const CShapeGrp& group) {
  const CTreeInfo* info = group.GetTreeInfo();
  ar << kGroupTag << kArcRecordEnd << info->GetName();
  info->WriteState(ar);
  ar << group.m_box;

  // Counted beforehand because the record has no mark for an empty slot: three slots with one null
  // are written as a count of 2 and two records.
  int32_t children = 0;
  for (int i = 0; i < group.m_children.GetSize(); ++i) children += group.m_children[i] != nullptr ? 1 : 0;
  ar << children;
  for (int i = 0; i < group.m_children.GetSize(); ++i) {
    if (const CShapeGrp* child = group.m_children[i]) Write(ar, *child);
  }

  int32_t polygons = 0;
  for (int i = 0; i < group.m_polygons.GetSize(); ++i) polygons += group.m_polygons[i] != nullptr ? 1 : 0;
  ar << polygons;
  for (int i = 0; i < group.m_polygons.GetSize(); ++i) {
    if (const CPolygon* polygon = group.m_polygons[i]) CPolygon::Write(ar, *polygon);
  }
  return ar << kGroupTag;
}

CArchive& CShapeGrp::Read(CArchive& ar, CShapeGrp& group) {
  ReadRecord(ar, group, 0);
  return ar;
}

void CShapeGrp::ReadRecord(CArchive& ar, CShapeGrp& group, int depth) {
  if (depth > kMaxGroupDepth) throw CArchiveException(CArchiveException::badSchema);
  const bool tagged = HasTaggedRecord(ar);
  // The opening tag and the end marker are read past; the closing tag must match.
  uint8_t tag = 0;
  int32_t end = 0;
  if (tagged) ar >> tag >> end;

  // A working copy takes the state read from the archive. For an untagged record it keeps the
  // group's present display and flag, which are then stored back unchanged.
  CTreeInfo info = *group.GetTreeInfo();
  std::string name;
  ar >> name;
  if (tagged) info.ReadState(ar);
  CBox3D box;
  ar >> box;

  CShapeGrpAry children;
  const int32_t childCount = ar.ReadCount(kMinGroupRecordBytes);
  for (int32_t i = 0; i < childCount; ++i) {
    auto child = std::make_unique<CShapeGrp>();
    // Linked to the real target before its record is read, so polygons further down can already
    // reach the part. The link stays right after the swap, which moves only the list entries.
    child->SetParent(&group);
    ReadRecord(ar, *child, depth + 1);
    children.Add(std::move(child));
  }

  const int32_t polygonCount = ar.ReadCount(kMinPolygonRecordBytes);
  std::vector<std::unique_ptr<CPolygon>> polygons;
  polygons.reserve(static_cast<size_t>(polygonCount));
  for (int32_t i = 0; i < polygonCount; ++i) {
    auto polygon = std::make_unique<CPolygon>();
    polygon->m_pOwner = &group;
    CPolygon::Read(ar, *polygon);
    polygons.push_back(std::move(polygon));
  }
  if (tagged) SkipRecordClose(ar);

  // Nothing is read from the archive past this point, so a record that throws has not yet altered
  // the group. The swap hands the old children to the local list, which deletes them on return.
  CTreeInfo* target = group.GetTreeInfo();
  target->SetName(std::move(name));
  target->SetDisplay(info.GetDisplay());
  target->SetFlag(static_cast<char>(info.GetFlag()));
  group.m_box = box;
  group.m_children.Swap(children);
  group.m_polygons.DeleteAll();
  for (std::unique_ptr<CPolygon>& polygon : polygons) group.m_polygons.Add(std::move(polygon));
}
