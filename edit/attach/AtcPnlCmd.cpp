/*
 * Undoable commands for moving an attach surface and for switching the part's attach-area mode.
 * The move is carried out while Make builds the command, whereas the mode changes only in Do. Undo
 * and Redo ask the base class first and then write the stored value through Apply, which also
 * refreshes the surface chain and the status.
 */
#include "edit/attach/AtcPnlCmd.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/parts/Parts.h"
#include "edit/doc/EditMng.h"
#include "edit/marker/AtcPnl.h"

namespace {

constexpr char kInfoSurfaceMoveUndo[] = "【設置面の移動の取り消し】";
constexpr char kInfoSurfaceMoveRedo[] = "【設置面の移動のやり直し】";
constexpr char kInfoAttachMode[] = "【設置領域設定の変更】 ";
constexpr char kInfoAttachModeUndo[] = "【設置領域設定の変更の取り消し】";
constexpr char kInfoAttachModeRedo[] = "【設置領域設定の変更のやり直し】";
// The offsets of a surface that is not an embedded extra one are free.
constexpr double kFreeOffsetLimit = 1e10;

}  // namespace

std::unique_ptr<CAtcPnlMovCmd> CAtcPnlMovCmd::Make(CEditMng* doc, CAtcPnl* marker, double v) {
  double lower = -kFreeOffsetLimit;
  double upper = kFreeOffsetLimit;
  if (marker->m_kind == CAtcPnl::kExtraSurface) {
    lower = -marker->m_depth;
    upper = 0.0;
  }
  // With a depth of 30, a linked offset of 10 and a step of 1, the lower limit becomes -30 - (10 -
  // 1) = -39.
  if (marker->m_pLinked != nullptr) lower -= marker->m_pLinked->m_offset - doc->m_state.m_stepLength;
  // The upper limit is applied last, so it wins if the two ever cross.
  v = std::min(std::max(v, lower), upper);
  // Built before SetOffset, because it has to record the old offset.
  auto cmd = std::make_unique<CAtcPnlMovCmd>(marker, marker->m_offset, v);
  marker->SetOffset(v);
  doc->UpdateStatus();
  doc->m_state.m_value.Set(v);
  doc->RefreshSurfaceChain();
  doc->m_state.SetInfo(edt::kInfoSurfaceMove);
  return cmd;
}

bool CAtcPnlMovCmd::Changes() const { return std::fabs(m_oldOffset - m_newOffset) >= kTolerance; }

void CAtcPnlMovCmd::Apply(CEditMng* doc, double offset, const char* text) {
  m_marker->SetOffset(offset);
  doc->RefreshSurfaceChain();
  doc->m_state.m_value.Set(offset);
  doc->UpdateStatus();
  // Written last, so the refreshed status does not replace it.
  doc->m_state.SetInfo(text);
}

int CAtcPnlMovCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  Apply(doc, m_oldOffset, kInfoSurfaceMoveUndo);
  return 1;
}

int CAtcPnlMovCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  Apply(doc, m_newOffset, kInfoSurfaceMoveRedo);
  return 1;
}

CAtcModeCmd::CAtcModeCmd(CEditMng* doc, uint8_t newMode)
    : m_oldMode(doc->GetParts()->m_sizeBoxMode), m_newMode(newMode), m_savedQuad(doc->m_attachSurface.m_panel) {}

void CAtcModeCmd::Apply(CEditMng* doc, uint8_t mode, const char* text) {
  doc->GetParts()->m_sizeBoxMode = mode;
  doc->RefreshSurfaceChain();
  doc->UpdateStatus();
  doc->m_state.SetInfo(text);
}

int CAtcModeCmd::Do(CEditMng* doc) {
  CEditCmd::Do(doc);
  Apply(doc, m_newMode, kInfoAttachMode);
  return 1;
}

// The panel is put back before Apply, so the surface chain is refreshed with the restored
// rectangle.
int CAtcModeCmd::Undo(CEditMng* doc) {
  if (CEditCmd::Undo(doc) == 0) return 0;
  // The fixed rectangle is the user's own: it comes back as it was.
  if (m_oldMode == edt::kAttachModeFixed) doc->m_attachSurface.m_panel = m_savedQuad;
  Apply(doc, m_oldMode, kInfoAttachModeUndo);
  return 1;
}

int CAtcModeCmd::Redo(CEditMng* doc) {
  if (CEditCmd::Redo(doc) == 0) return 0;
  Apply(doc, m_newMode, kInfoAttachModeRedo);
  return 1;
}
