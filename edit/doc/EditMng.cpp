/*
 * Carries a document through its life: taking in a part, stepping through its undo list, and
 * describing the selection as status text and a box. Create, SetPart and ReplacePart pass a part
 * on to TakePart, which rebuilds the section faces, markers and fixed areas from it. m_undoPos
 * splits the command list: commands below it are done, those from it on can be redone.
 * UpdateStatus and GetSelectionBox read the selection lists in m_state, which hold plain pointers
 * to elements that may have died, so they go through FirstAlive.
 */
#include "edit/doc/EditMng.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/projection/Projection.h"
#include "edit/doc/EditCmd.h"
#include "edit/doc/EditDocs.h"
#include "platform/io/FormatText.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// A projection's selection box is its shape's box grown about its centre.
constexpr double kProjectionBoxScale = 1.5;
// Status sizes are whole millimetres, rounded by adding a half.
constexpr double kRoundHalf = 0.5;

// The kind of selection the face picking makes: faces of the part's shapes.
constexpr int kSelFaces = 9;

constexpr char kInfoFaces[] = "【編集ﾎﾟﾘｺﾞﾝ】 ﾎﾟﾘｺﾞﾝ数=%d ";
constexpr char kInfoAttachPart[] = "【設置部品】 名前=%s : ﾎﾟﾘｺﾞﾝ数=%d ";
constexpr char kInfoAttachLamp[] = "【設置光源】 名前=%s ";
constexpr char kInfoGroup[] = "【形状ｸﾞﾙｰﾌﾟ】 名前=%s : ﾎﾟﾘｺﾞﾝ数=%d ";
constexpr char kInfoShape[] = "【形状】 ﾎﾟﾘｺﾞﾝ数=%d ";
// The three sizes are filled from x, y and z in that order, so a change of the text's order needs
// the same change in UpdateStatus.
constexpr char kInfoPart[] = "【部品】 名前=%s : 幅=%d : 奥行=%d : 高さ=%d : ﾎﾟﾘｺﾞﾝ数=%d ";

std::string NameOf(const CElement* element) {
  const CTreeInfo* info = element->GetTreeInfo();
  return info != nullptr ? info->GetName() : std::string();
}

int RoundedSize(double size) { return static_cast<int>(size + kRoundHalf); }

// The first entry of a list when it is still alive.
CElement* FirstAlive(const std::vector<CElement*>& list) {
  return !list.empty() && list.front() != nullptr && list.front()->IsAlive() ? list.front() : nullptr;
}

}  // namespace

CEditMng::CEditMng(int32_t id, uint8_t figure) : m_id(id), m_state(this), m_figure(figure) {}

// Commands go newest first and before the part. Left to the language, m_parts would be destroyed
// ahead of the undo list, because it is declared after it.
CEditMng::~CEditMng() {
  while (!m_undoList.empty()) m_undoList.pop_back();
  m_parts.reset();
}

CEditMng* CEditMng::Create(std::unique_ptr<CParts> part, const CParts* copyOf, uint8_t figure) {
  CEditMng* doc = EditDocs().Add(std::make_unique<CEditMng>(EditRegistry().nextId++, figure));
  // copyOf wins over a part passed along with it.
  if (copyOf != nullptr) part = std::make_unique<CParts>(*copyOf);
  if (part == nullptr) return doc;
  doc->m_privateCopy = copyOf != nullptr ? 1 : 0;
  // The copy keeps the reference point its source is placed by.
  if (copyOf != nullptr) part->m_reference = copyOf->m_reference;
  doc->TakePart(std::move(part), figure == kFigureUnshare, copyOf == nullptr);
  return doc;
}

void CEditMng::SetPart(std::unique_ptr<CParts> part, bool unshare) {
  if (part != nullptr) TakePart(std::move(part), unshare, true);
}

void CEditMng::ReplacePart(std::unique_ptr<CParts> part) {
  // The commands and the selection are dropped while the old part still exists, since TakePart
  // frees it at once. The new part must not be null, as TakePart uses it without a test.
  ClearUndo();
  m_state.ClearSelection();
  TakePart(std::move(part), false, false);
}

void CEditMng::TakePart(std::unique_ptr<CParts> part, bool unshare, bool writeSurfaces) {
  m_parts = std::move(part);
  if (unshare) m_parts->SetSmooth(0);
  m_parts->UpdateBox();
  const CLoop3D* stored = m_parts->GetAttachLoopAt(0);
  // Copied by value, because WriteSurfacesToPart clears the part's attach data before the points
  // are used at the end.
  const std::vector<CVector3D> kept = stored != nullptr ? stored->points : std::vector<CVector3D>();
  // The order matters from here. BuildSection reads m_geom, so the faces come first; BuildSurfaces
  // settles how many extra surfaces there are, which ApplySurfaceOffsets compares with the stored
  // offsets; and the offsets are set before the geometry is computed.
  m_geom.Rebuild(m_parts.get());
  BuildSurfaces();
  ApplySurfaceOffsets();
  UpdateSurfaceGeometry();
  if (writeSurfaces) WriteSurfacesToPart();
  RebuildFixedSets();
  m_state.m_size.Set(GetPartSize());
  // The stored outline gives the main surface; a part with a shorter one
  // (or none) keeps the surface its box gives.
  if (kept.size() >= CQuad3D::kCornerCount) {
    m_attachSurface.m_quad.Set(kept[0], kept[1], kept[2], kept[3]);
    m_attachSurface.Enlarge();
  }
}

// With 5 commands and m_undoPos at 3, the last 2 are cut, the new one becomes the fourth, and both
// size and position end at 4. DropDead runs before the cut, while the commands of the redo tail
// still exist.
int CEditMng::PushUndo(std::unique_ptr<CEditCmd> cmd, bool apply) {
  if (m_undoPos < GetUndoSize()) m_state.DropDead();
  m_undoList.resize(static_cast<size_t>(m_undoPos));
  CEditCmd* pushed = cmd.get();
  m_undoList.push_back(std::move(cmd));
  // While a command runs, m_undoPos is its own index. Undo keeps this by lowering the position
  // before the call, Redo by raising it after.
  if (apply) pushed->Redo(this);
  ++m_undoPos;
  m_state.m_canUndo = 1;
  m_state.m_canRedo = 0;
  return 1;
}

int CEditMng::Undo() {
  if (m_undoPos < 1) return 0;
  m_state.BeginTreeStep();
  --m_undoPos;
  m_undoList[static_cast<size_t>(m_undoPos)]->Undo(this);
  m_state.m_canUndo = m_undoPos > 0 ? 1 : 0;
  m_state.m_canRedo = m_undoPos < GetUndoSize() ? 1 : 0;
  return 1;
}

int CEditMng::Redo() {
  if (m_undoPos >= GetUndoSize()) return 0;
  m_state.BeginTreeStep();
  m_undoList[static_cast<size_t>(m_undoPos)]->Redo(this);
  ++m_undoPos;
  m_state.m_canUndo = 1;
  m_state.m_canRedo = m_undoPos < GetUndoSize() ? 1 : 0;
  return 1;
}

void CEditMng::ClearUndo() {
  m_state.DropDead();
  while (!m_undoList.empty()) m_undoList.pop_back();
  m_undoPos = 0;
  m_parkedPending.reset();
  m_state.m_canUndo = 0;
  m_state.m_canRedo = 0;
}

void CEditMng::UpdateStatus() {
  CEditState& s = m_state;
  // A list counts as stale when its first entry is null or dead, and either stale list clears the
  // selection before anything below reads it.
  if (!s.m_selList.empty() && FirstAlive(s.m_selList) == nullptr) s.ClearSelection();
  if (!s.m_hoverList.empty() && FirstAlive(s.m_hoverList) == nullptr) s.ClearSelection();
  s.m_infoChanged = 1;
  CElement* selected = FirstAlive(s.m_selList);
  std::string text;
  if (s.m_selKind == kSelFaces) {
    text = FormatText(kInfoFaces, static_cast<int>(s.m_selPolys.size()));
  } else if ((s.m_selKind == kTypePnlAtc || s.m_selKind == kTypePrtAtc) && selected != nullptr) {
    auto* attach = static_cast<CAttach*>(selected);
    s.m_position.Set(attach->GetPosition());
    CLoop3D outline;
    attach->GetOutline(outline);
    const CVector3D& n = outline.normal;
    // The first two angles are the normal's direction in the xy plane and its rise above that
    // plane, the third is the attachment's own turn. A normal of (0, -1, 0) gives -90 and 0, and
    // (0, 0, 1) gives 0 and 90.
    s.m_angles.Set(CVector3D(std::atan2(n.y, n.x) * kDegreesPerRadian,
                             std::atan2(n.z, std::hypot(n.x, n.y)) * kDegreesPerRadian,
                             attach->m_angle * kDegreesPerRadian));
    // The cast tells a part from other attached elements, which get the lamp text. An attachment
    // without an element leaves the text empty.
    if (auto* part = dynamic_cast<CParts*>(attach->m_pElm)) {
      text = FormatText(kInfoAttachPart, NameOf(part).c_str(), part->CountPolygon(1));
    } else if (attach->m_pElm != nullptr) {
      text = FormatText(kInfoAttachLamp, NameOf(attach->m_pElm).c_str());
    }
  } else if (s.m_selKind == kTypeGrp && selected != nullptr) {
    auto* group = static_cast<CShapeGrp*>(selected);
    text = FormatText(kInfoGroup, NameOf(group).c_str(), group->GetFaceCount(1));
  } else if (s.m_selKind == kTypePgn && selected != nullptr) {
    text = FormatText(kInfoShape, static_cast<int>(static_cast<CPolygon*>(selected)->m_nFace));
  } else {
    if (m_parts == nullptr) return;
    // The whole part has no placement to show, so both values are marked unset.
    s.m_position.kind = COptVector3D::kUnset;
    s.m_angles.kind = COptVector3D::kUnset;
    const CVector3D size = GetPartSize();
    text = FormatText(kInfoPart, NameOf(m_parts.get()).c_str(), RoundedSize(size.x), RoundedSize(size.y),
                      RoundedSize(size.z), m_parts->CountPolygon(1));
  }
  s.m_info = std::move(text);
  s.m_valueChanged = 1;
}

CVector3D CEditMng::GetPartSize() const {
  const CBox3D box = m_parts != nullptr ? m_parts->GetBox() : CBox3D();
  return box.IsValid() ? box.max - box.min : CVector3D();
}

CBox3D CEditMng::GetSelectionBox() const {
  CBox3D box;
  CElement* selected = FirstAlive(m_state.m_selList);
  if (selected != nullptr) {
    switch (selected->m_type) {
      case kTypePnlAtc:
      case kTypePrtAtc: {
        auto* attach = static_cast<CAttach*>(selected);
        // The part's box is taken through the attachment's placement into the edited part's space.
        // A lamp adds nothing here, so the result falls back to the whole part's box below.
        if (auto* part = dynamic_cast<CParts*>(attach->m_pElm)) box.Extend(part->GetBox(), &attach->m_placement);
        break;
      }
      case kTypeGrp: {
        auto* group = static_cast<CShapeGrp*>(selected);
        group->UpdateBox();
        box = group->m_box;
        break;
      }
      case kTypePgn:
        box = static_cast<CPolygon*>(selected)->GetBox();
        break;
      case kTypePrj: {
        static_cast<CProjection*>(selected)->GetBox(box.min, box.max);
        if (box.IsValid()) {
          const CVector3D centre = box.GetCenter();
          // Half the grown size on either side of the centre: a side from 0 to 100 has its centre
          // at 50 and a half of 75, giving -25 to 125.
          const CVector3D half = (box.max - box.min) * (kProjectionBoxScale / 2);
          box.min = centre - half;
          box.max = centre + half;
        }
        break;
      }
      default:
        break;
    }
  }
  // Also reached when the selected element's own box is empty. Without a part the result can still
  // be invalid, so callers must test it.
  if (!box.IsValid() && m_parts != nullptr) box = m_parts->GetBox();
  return box;
}
