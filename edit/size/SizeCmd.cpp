#include "edit/size/SizeCmd.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/parts/Parts.h"
#include "edit/doc/EditMng.h"
#include "edit/marker/SizBox.h"
#include "edit/size/PartStretch.h"
#include "edit/undo/PendingCmd.h"

namespace {

constexpr std::array<const char*, 3> kInfoSizeAxis = {"【幅の寸法の変更】 ", "【奥行の寸法の変更】 ",
                                                      "【高さの寸法の変更】 "};
constexpr char kInfoSizeUndo[] = "【寸法の変更の取り消し】";
constexpr char kInfoSizeRedo[] = "【寸法の変更のやり直し】";
// The shortest length, and the shortest free length beside the fixed areas.
constexpr double kShortestSize = 1.0;

// Resizes the part along the arrow's axis to `length`, its fixed areas
// keeping their length; the box follows. 0 for a length below 1, the
// arrow's current length, one that leaves less than 1 beside the fixed
// areas, or one the stretch map refuses.
int SetArrowLength(CEditMng* doc, const CSizArw& arrow, double length) {
  if (arrow.m_pDoc == nullptr || doc->GetParts() == nullptr) return 0;
  const double current = arrow.GetLength();
  const int axis = arrow.GetAxis();
  if (length < kShortestSize || std::fabs(length - current) < kTolerance) return 0;
  if (doc->GetParts()->CanStretch(axis, current, length) == 0) return 0;
  if (edt::StretchTest(*doc, axis, current, length) == 0 || edt::StretchAxis(*doc, axis, length) == 0) return 0;
  doc->m_geom.Rebuild(doc->GetParts());
  if (const CFixedRangeList* ranges = doc->GetParts()->GetFixedRanges(axis)) {
    doc->FixedSet(axis).CopyIntervals(*ranges);
  }
  doc->m_sizeBox.Update();
  return 1;
}

}  // namespace

namespace edt {

const char* SizeHeader(int axis) { return kInfoSizeAxis.at(static_cast<size_t>(axis)); }

}  // namespace edt

std::shared_ptr<const CPartGeometry> CResizeCmd::BeforeOf(CEditMng* doc) {
  const auto* pending = dynamic_cast<const CResizeCmd*>(edt::PendingOf(doc).get());
  return pending != nullptr ? pending->m_before : CPartGeometry::Take(*doc);
}

namespace {

// The part after a resize or its undo: the markers, the size box and the
// state's size follow it.
void AfterResize(CEditMng* doc) {
  doc->RefreshSurfaceChain();
  doc->m_sizeBox.Update();
  doc->m_state.m_size.Set(doc->GetPartSize());
}

}  // namespace

std::unique_ptr<CSizCmd> CSizCmd::Make(CEditMng* doc, CSizArw* arrow, double length) {
  const char* header = edt::SizeHeader(arrow->GetAxis());
  const double old = arrow->GetLength();
  std::shared_ptr<const CPartGeometry> before = BeforeOf(doc);
  if (SetArrowLength(doc, *arrow, length) == 0) {
    doc->m_state.SetInfo(std::string(header) + edt::kInfoSizeRefused);
    return nullptr;
  }
  AfterResize(doc);
  doc->UpdateStatus();
  doc->m_state.SetInfo(header);
  return std::make_unique<CSizCmd>(std::move(before), arrow, old, length);
}

bool CSizCmd::Changes() const { return std::fabs(m_oldLength - m_newLength) >= kTolerance; }

int CSizCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  m_before->Restore(*doc);
  AfterResize(doc);
  if (IsDone()) doc->m_state.SetInfo(kInfoSizeUndo);
  return 1;
}

int CSizCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  // From the same geometry the same stretch gives the same bytes.
  m_before->Restore(*doc);
  SetArrowLength(doc, *m_arrow, m_newLength);
  AfterResize(doc);
  if (IsDone()) doc->m_state.SetInfo(kInfoSizeRedo);
  return 1;
}

std::unique_ptr<CSizAllCmd> CSizAllCmd::Make(CEditMng* doc, const CVector3D& size) {
  const CVector3D old = doc->GetPartSize();
  std::shared_ptr<const CPartGeometry> before = BeforeOf(doc);
  if (edt::Resize(*doc, size) == 0) {
    doc->m_state.SetInfo(std::string(edt::kInfoSizeTyped) + edt::kInfoSizeRefused);
    return nullptr;
  }
  AfterResize(doc);
  doc->m_state.SetInfo(edt::kInfoSizeTyped);
  return std::make_unique<CSizAllCmd>(std::move(before), old, doc->GetPartSize());
}

bool CSizAllCmd::Changes() const { return !m_oldSize.IsEqual(m_newSize); }

int CSizAllCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  m_before->Restore(*doc);
  AfterResize(doc);
  if (IsDone()) doc->m_state.SetInfo(kInfoSizeUndo);
  return 1;
}

int CSizAllCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  m_before->Restore(*doc);
  edt::Resize(*doc, m_newSize);
  AfterResize(doc);
  if (IsDone()) doc->m_state.SetInfo(kInfoSizeRedo);
  return 1;
}
