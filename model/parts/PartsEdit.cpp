#include "model/parts/PartsEdit.h"

#include <algorithm>
#include <cmath>

#include "core/scene/attach/Attach.h"
#include "core/scene/attach/Container.h"
#include "core/scene/parts/Parts.h"
#include "model/app/ExportGuard.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/StatusText.h"
#include "model/parts/PlaceOnPanel.h"
#include "model/tools/common/PanelPlacement.h"
#include "platform/os/Time.h"

namespace {

constexpr char kScaleOperation[] = "設置部品の拡大/縮小";
constexpr char kEditOperation[] = "設置部品の編集";
constexpr char kEditDoesNotFit[] = "編集した部品は置いた場所に収まりません";
constexpr double kMinScale = 0.001;
constexpr double kMaxScale = 1000.0;
constexpr double kScaleTolerance = 0.001;

// On a panel the placement's links are set up again where it stands, as
// reading the file sets them up, so that what it covers and cuts follows its
// size; false when its links no longer hold there.
bool LinksHold(CModelDoc* doc, CAttach* attach) {
  if (dynamic_cast<CContainer*>(attach->GetCarrier()) == nullptr) return true;
  const int accepted = attach->m_pElm->SetupAttach(attach, 0);
  attach->UpdatePanels(1);
  doc->UpdateRooms(0);
  return accepted != 0 && attach->CheckLinks() != 0;
}

// Gives the placement the scale; false when it did not take it, its links
// no longer hold or the floor's or ceiling's outline reaches into the grown
// footprint, as a move there is refused.
bool ScaleHolds(CModelDoc* doc, CAttach* attach, double scale) {
  if (!attach->SetScale(scale) || !LinksHold(doc, attach)) return false;
  auto* panel = dynamic_cast<CContainer*>(attach->GetCarrier());
  return panel == nullptr || KeepsOutlineOut(*attach, *panel);
}

// Puts a kept stance back and sets the links up there again.
void PutBack(CModelDoc* doc, CAttach* attach, const PartStance& stance) {
  attach->m_placement = stance.placement;
  attach->m_offset = stance.offset;
  attach->m_position = stance.position;
  attach->m_depth = stance.depth;
  attach->m_scale = stance.scale;
  LinksHold(doc, attach);
}

}  // namespace

PartStance::PartStance(const CAttach& attach)
    : placement(attach.m_placement),
      offset(attach.m_offset),
      position(attach.m_position),
      depth(attach.m_depth),
      scale(attach.m_scale) {}

CPrtSclRec::CPrtSclRec(CAttach* attach, const PartStance& before, const PartStance& after)
    : m_pAttach(attach), m_old(before), m_new(after) {}

int CPrtSclRec::Undo(CModelDoc* doc) {
  if (!CUndoRec::Undo(doc)) return 0;
  PutBack(doc, m_pAttach, m_old);
  SetToolText(doc, kScaleOperation, kToolTextUndone);
  return 1;
}

int CPrtSclRec::Redo(CModelDoc* doc) {
  if (!CUndoRec::Redo(doc)) return 0;
  PutBack(doc, m_pAttach, m_new);
  SetToolText(doc, kScaleOperation, kToolTextRedone);
  return 1;
}

int COrvModelApp::PartsScale(void* doc, double value, int relative) {
  return mdl::Exports().Run(0, [&] {
    CModelDoc* found = mdl::IdleDoc(doc);
    if (found == nullptr) return 0;
    const std::vector<CElement*>& selection = found->m_state.m_selection;
    if (selection.empty() || selection.front() == nullptr || selection.front()->m_type != kTypePnlAtc) return 0;
    auto* attach = static_cast<CAttach*>(selection.front());
    const double before = attach->m_scale;
    double scale = relative ? value * before : value;
    // NaN falls to the smallest scale as well.
    scale = std::isnan(scale) ? kMinScale : std::clamp(scale, kMinScale, kMaxScale);
    if (std::abs(before - scale) < kScaleTolerance) return 0;
    // Only a placement that takes the scale gets a record. A size that its
    // panel no longer holds, which reading the file would drop, is refused
    // as a move off the panel is.
    const PartStance kept(*attach);
    if (!ScaleHolds(found, attach, scale)) {
      PutBack(found, attach, kept);
      return 0;
    }
    found->Commit(std::make_unique<CPrtSclRec>(attach, kept, PartStance(*attach)));
    return 1;
  });
}

CPrtEdtRec::CPrtEdtRec(CAttach* attach, CParts* oldPart, std::unique_ptr<CParts> newPart)
    : m_pAttach(attach), m_pOld(oldPart), m_pNew(newPart.get()), m_owned(std::move(newPart)) {}

CPrtEdtRec::~CPrtEdtRec() {
  if (m_pAttach != nullptr && m_pDoc != nullptr && m_owned == nullptr && !m_pNew->IsAlive()) {
    m_pDoc->m_parts.DeletePtr(m_pNew);
  }
}

std::vector<CAttach*> CPrtEdtRec::Targets(CModelDoc* doc, const CParts* part) const {
  std::vector<CAttach*> targets;
  if (m_pAttach != nullptr) {
    targets.push_back(m_pAttach);
  } else {
    doc->CollectAttachmentsOfPart(part, targets);
  }
  return targets;
}

void CPrtEdtRec::Do(CModelDoc* doc) {
  CUndoRec::Do(doc);
  m_pDoc = doc;
  m_pNew->m_pDoc = doc;
  m_pNew->UpdateStretchBox();
  const std::vector<CAttach*> targets = Targets(doc, m_pOld);
  if (m_owned != nullptr) doc->m_parts.Append(std::move(m_owned));
  for (CAttach* attach : targets) ApplyPart(doc, attach, m_pNew);
  doc->UpdateActive(0);
}

int CPrtEdtRec::Undo(CModelDoc* doc) {
  if (!CUndoRec::Undo(doc)) return 0;
  const std::vector<CAttach*> targets = Targets(doc, m_pNew);
  m_pNew->SetAlive(false);
  for (CAttach* attach : targets) ApplyPart(doc, attach, m_pOld);
  doc->UpdateActive(0);
  SetToolText(doc, kEditOperation, kToolTextUndone);
  return 1;
}

int CPrtEdtRec::Redo(CModelDoc* doc) {
  if (!CUndoRec::Redo(doc)) return 0;
  const std::vector<CAttach*> targets = Targets(doc, m_pOld);
  m_pNew->SetAlive(true);
  for (CAttach* attach : targets) ApplyPart(doc, attach, m_pNew);
  doc->UpdateActive(0);
  SetToolText(doc, kEditOperation, kToolTextRedone);
  return 1;
}

int ApplyPart(CModelDoc* doc, CAttach* attach, CParts* part) {
  attach->DeleteLinkMeshes();
  attach->m_pElm = part;
  // A placement on a part keeps its place and only sets the new part up.
  if (dynamic_cast<CContainer*>(attach->GetCarrier()) != nullptr) return PlaceOnPanel(doc, attach);
  return part->SetupAttach(attach, 0);
}

int ApplyEditedPart(CModelDoc* doc, CAttach* attach, CParts* oldPart, const CParts& editedPart) {
  auto copy = std::make_unique<CParts>(editedPart);
  copy->m_time = CTime::GetCurrentTime();
  // The copy is drawn and measured afresh.
  copy->SetDirty(1);
  copy->UpdateBox();
  copy->m_pDoc = doc;
  copy->UpdateStretchBox();
  // Tried on every placement first, as its undo would put the old part back:
  // a size that a panel no longer holds is refused as a scale is, and so is
  // a part that cannot stand on its panel at all (a footprint without area),
  // which would keep the old part's frame and be moved off it by the next
  // drag, refused or not, and a footprint that a floor's or ceiling's
  // outline reaches into (a wall drawn into the room), as a move there is.
  std::vector<CAttach*> targets;
  if (attach != nullptr) {
    targets.push_back(attach);
  } else {
    doc->CollectAttachmentsOfPart(oldPart, targets);
  }
  bool holds = true;
  for (CAttach* target : targets) {
    const int placed = ApplyPart(doc, target, copy.get());
    auto* panel = dynamic_cast<CContainer*>(target->GetCarrier());
    if (panel != nullptr && (placed == 0 || target->CheckLinks() == 0 || !KeepsOutlineOut(*target, *panel))) {
      holds = false;
    }
  }
  for (CAttach* target : targets) ApplyPart(doc, target, oldPart);
  if (!holds) {
    SetToolText(doc, kEditOperation, kToolTextFailed, kEditDoesNotFit);
    doc->m_state.m_redraw = 1;
    return 0;
  }
  doc->Commit(std::make_unique<CPrtEdtRec>(attach, oldPart, std::move(copy)));
  doc->m_state.m_redraw = 1;
  return 1;
}
