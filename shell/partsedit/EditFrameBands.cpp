// The parts-editor window's toolbar state: recomputed from the window's state
// and its active view after each step, never stored.
#include <QToolBar>

#include "shell/bands/BarControl.h"
#include "shell/partsedit/EditBar.h"
#include "shell/partsedit/EditFrame.h"
#include "views/edit/EditCtrl.h"

namespace {

// Each page's tools from its refresh bound on follow the window's state;
// from its closing bound on (the value tools) they are disabled first.
struct PageBounds {
  // Inclusive lower bound of the tool ids CommonPageStep touches; a tool with a smaller id keeps
  // its state.
  std::int32_t refresh;
  std::int32_t closing;  // 0: the page has none
};

// Indexed by the page constants below, so rows and constants must stay in the same order. On row 1
// a tool with id 42799 follows the window, while 42800 is disabled until the page's own step opens
// it.
constexpr std::array<PageBounds, 6> kPageBounds = {{
    {41000, 41800},
    {42000, 42800},
    {43000, 0},
    {44000, 44800},
    {45000, 45800},
    {46000, 0},
}};

constexpr int kAttachPage = 0;
constexpr int kFixedPage = 1;
constexpr int kSizePage = 2;
constexpr int kPositionPage = 3;
constexpr int kAnglePage = 4;
constexpr int kPolygonPage = 5;
// The attach-area modes of the view's AtcMod.
constexpr std::array<const char*, 3> kAttachModes = {"EdtAtcAut", "EdtAtcFix", "EdtAtcMax"};
constexpr std::array<const char*, 8> kDisplaySwitches = {"DspBox",  "DspPnl", "DspStcX", "DspStcY",
                                                         "DspStcZ", "DspSiz", "DspAtc",  "SavImg"};

}  // namespace

// Null when the band is absent, which the page helpers below pass on or skip, so a refresh does
// nothing for a missing page or tool.
CBarPage* CEditFrame::EditPage(int page) const {
  CBarBand* edit = Bar().Band("Edit");
  return edit != nullptr ? edit->Page(page) : nullptr;
}

CBarTool* CEditFrame::PageTool(int page, const char* name) const {
  CBarPage* found = EditPage(page);
  return found != nullptr ? found->Tool(name) : nullptr;
}

void CEditFrame::SetPageEnabled(int page, const char* name, bool enabled) {
  if (CBarTool* tool = PageTool(page, name)) tool->SetEnabled(enabled);
}

void CEditFrame::SetPageChecked(int page, const char* name, bool checked) {
  if (CBarTool* tool = PageTool(page, name)) tool->SetChecked(checked);
}

// Both flags are cleared first because the page steps derive them anew from the selection. The
// attach page must come before the fixed page, and both before position and angle, since those
// return early once m_atcVal is set. With "StcBY" selected, the fixed page sets it and the
// position and angle fields stay closed.
void CEditFrame::UpdateBands() {
  if (!DrivesBands()) return;
  m_atcVal = false;
  m_posVal = false;
  UpdateStdMenu();
  UpdateCamBand();
  UpdateDspBand();
  UpdateAttachPage();
  UpdateStackPage();
  UpdateSizePage();
  UpdatePositionPage();
  UpdateAnglePage();
  UpdatePolygonPage();
  Bar().Refresh();
  UpdateEditBar();
}

// The lighter refresh: it redraws two bands without running the page steps, so m_atcVal, m_posVal
// and the open fields stay as they were.
void CEditFrame::RefreshStdBands() {
  if (!DrivesBands()) return;
  UpdateStdMenu();
  RedrawBand("Standard");
  RedrawBand("Edit");
}

void CEditFrame::UpdateStdMenu() { RefreshStandardTools(false); }

void CEditFrame::UpdateCamBand() { RefreshCamTools({"CamRotWlk", "CamSav"}); }

void CEditFrame::UpdateDspBand() { RefreshDisplayTools(); }

void CEditFrame::UpdateIcon() { ShowViewTools(); }

void CEditFrame::UpdateEditBar() {
  if (m_activeView == nullptr) return;
  const CEditCtrl& active = ActiveView();
  // One name serves as both the view's property and the bar's button, so a switch must be spelled
  // alike in both.
  for (const char* name : kDisplaySwitches) m_editBar->SetChecked(name, active.property(name).toBool());
  m_editBar->update();
}

void CEditFrame::CommonPageStep(int page) {
  CBarPage* found = EditPage(page);
  if (found == nullptr) return;
  const PageBounds& bounds = kPageBounds[static_cast<std::size_t>(page)];
  for (CBarTool* tool : found->Tools()) {
    if (tool->ToolId() < bounds.refresh) continue;
    tool->SetEnabled(m_activeFrame);
    // Assigning the result of the comparison also clears the check of the command that ran before.
    tool->SetChecked(QString::fromStdString(tool->Name()) == m_curCmd);
    // Comes after the enabling above, so value tools end up closed even in an active window;
    // OpenFields has to run after this step.
    if (bounds.closing != 0 && tool->ToolId() >= bounds.closing) tool->SetEnabled(false);
  }
}

void CEditFrame::OpenFields(int page, std::initializer_list<const char*> enabled, const char* enter) {
  for (const char* name : enabled) SetPageEnabled(page, name, true);
  SetPageEnabled(page, enter, false);
  UpdateEnterTools(false);
  UpdateValueTools(false);
}

void CEditFrame::UpdateAttachPage() {
  CommonPageStep(kAttachPage);
  if (!m_activeFrame) return;
  // The wizard stays closed while view 1 edits a copy of a placed part.
  if (EditView(0).ModelEdit()) SetPageEnabled(kAttachPage, "EdtAtcWiz", false);
  if (m_selType == "AtcPnl") {
    m_atcVal = true;
    OpenFields(kAttachPage, {"Lbl0", "ValAtc"}, "EntAtc");
  }
  // Adds a check to those set for the running command and clears none. Mode 1 checks EdtAtcFix; a
  // mode outside 0 to 2 checks no button.
  const int mode = ActiveView().AtcMod();
  for (std::size_t k = 0; k < kAttachModes.size(); ++k) {
    if (static_cast<int>(k) == mode) SetPageChecked(kAttachPage, kAttachModes[k], true);
  }
}

void CEditFrame::UpdateStackPage() {
  CommonPageStep(kFixedPage);
  if (!m_activeFrame || m_atcVal) return;
  if (OneOf(m_selType, {"StcBX", "StcBY", "StcBZ"})) m_atcVal = true;
  // Adding a fixed area opens the field too but leaves m_atcVal false, so the position and angle
  // pages can still open.
  if (m_atcVal || FixedAreaAdding()) OpenFields(kFixedPage, {"Lbl0", "ValStc"}, "EntStc");
}

void CEditFrame::UpdateSizePage() {
  CommonPageStep(kSizePage);
  if (!m_activeFrame) return;
  // The texts come from view 1, whichever view is active, and replace what the fields held at each
  // refresh. No selection is needed for these fields to open.
  for (const char* name : {"ValSX", "ValSY", "ValSZ"}) {
    if (CBarTool* tool = PageTool(kSizePage, name)) tool->SetText(EditView(0).Value(name).toStdString());
  }
  OpenFields(kSizePage, {"Lbl0", "Lbl1", "Lbl2", "ValSX", "ValSY", "ValSZ"}, "EntSiz");
}

void CEditFrame::UpdatePositionPage() {
  CommonPageStep(kPositionPage);
  if (!m_activeFrame || m_atcVal) return;
  if (!OneOf(m_selType, {"PnlAtc", "PrtAtc"})) return;
  m_posVal = true;
  OpenFields(kPositionPage, {"Lbl0", "Lbl1", "Lbl2", "ValPX", "ValPY", "ValPZ"}, "EntPos");
}

void CEditFrame::UpdateAnglePage() {
  CommonPageStep(kAnglePage);
  if (!m_activeFrame || m_atcVal) return;
  if (!OneOf(m_selType, {"PnlAtc", "PrtAtc"})) return;
  // The same selection opens the position page, so both sets of fields are open together.
  m_posVal = true;
  OpenFields(kAnglePage, {"Lbl0", "Lbl1", "Lbl2", "ValHor", "ValVer", "ValRot"}, "EntAgl");
}

void CEditFrame::UpdatePolygonPage() {
  CommonPageStep(kPolygonPage);
  if (!m_activeFrame) return;
  SetPageEnabled(kPolygonPage, "EdtSrfPrp", m_selType == "Pgn");
  for (const char* name : {"EdtPgnRvs", "EdtPgnSmt", "EdtPgnFlt"}) {
    SetPageEnabled(kPolygonPage, name, m_selType == "TrmPnl");
  }
}
