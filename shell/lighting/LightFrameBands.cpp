// The lighting window's toolbar state: recomputed from the window's state,
// its views and its calculation after each step, never stored.
#include "shell/bands/BarControl.h"
#include "shell/lighting/LightFrame.h"
#include "views/light/LightCtrl.h"

namespace {

constexpr int kLightPages = 3;
constexpr int kCalcPage = 0;
// The tools that start or step a calculation.
constexpr std::array<const char*, 4> kStartTools = {"ClcClr", "ClcStt", "ClcCnt", "ClcStp"};

}  // namespace

// Null when the toolbar has no Light band; callers must test the result.
CBarPage* CLightFrame::LightPage(int page) const {
  CBarBand* light = Bar().Band("Light");
  return light != nullptr ? light->Page(page) : nullptr;
}

CBarTool* CLightFrame::PageTool(int page, const char* name) const {
  CBarPage* found = LightPage(page);
  return found != nullptr ? found->Tool(name) : nullptr;
}

// Does nothing unless this window drives the bands, so that one window's refresh does not
// overwrite another's tools. The redraw comes last and shows all the changes together.
void CLightFrame::UpdateBands() {
  if (!DrivesBands()) return;
  UpdateStdMenu();
  UpdateCamBand();
  UpdateDspBand();
  UpdateLightPages();
  Bar().Refresh();
}

// The lighter refresh for a view's Update event: only the Standard band is recomputed and redrawn.
void CLightFrame::RefreshStdBands() {
  if (!DrivesBands()) return;
  UpdateStdMenu();
  RedrawBand("Standard");
}

void CLightFrame::UpdateStdMenu() { RefreshStandardTools(false); }

void CLightFrame::UpdateCamBand() { RefreshCamTools({}); }

void CLightFrame::UpdateDspBand() { RefreshDisplayTools(); }

void CLightFrame::UpdateIcon() {
  ShowViewTools();
  FollowWalkMode();
}

void CLightFrame::UpdateLightPages() {
  for (int page = 0; page < kLightPages; ++page) {
    CBarPage* found = LightPage(page);
    if (found == nullptr) continue;
    for (CBarTool* tool : found->Tools()) {
      // Gives every tool of the page the same state first; the calculation tools get their finer
      // state below, so that step has to follow this loop.
      tool->SetEnabled(m_activeFrame);
      // Clears the checks here so that the previous quantity's button does not stay pressed beside
      // the new one.
      if (page == kDisplayPage) tool->SetChecked(false);
    }
  }
  // For a window that is not active the work ends here, with the tools disabled and the display
  // checks cleared.
  if (!m_activeFrame) return;
  const CLightCtrl& first = LightView(0);
  // The calculation is read from view 1, whichever view is active.
  ShowCalcTools(CalcToolsFromView(true, first.calc(), first.stop(), first.calcBreak()));
  if (CBarTool* ambient = PageTool(kDisplayPage, "AmbSwt")) ambient->SetChecked(first.ambient());
  if (CBarTool* chooser = PageTool(kDisplayPage, "DspTyp")) chooser->SetListIndex(m_adjTyp);
  if (CBarTool* chooser = PageTool(kDisplayPage, "ColTyp")) chooser->SetListIndex(m_colRng);
  // The index may come from the chooser, so it is checked before it is used on the button list.
  if (m_adjTyp >= 0 && m_adjTyp < static_cast<int>(kAdjustButtons.size())) {
    if (CBarTool* button = PageTool(kDisplayPage, kAdjustButtons[static_cast<std::size_t>(m_adjTyp)]))
      button->SetChecked(true);
  }
}

void CLightFrame::ShowCalcTools(const CalcTools& tools) {
  // The four start tools change together, which is what lets ShownCalcTools read just one of them.
  for (const char* name : kStartTools) {
    if (CBarTool* tool = PageTool(kCalcPage, name)) tool->SetEnabled(tools.start);
  }
  if (CBarTool* tool = PageTool(kCalcPage, "ClcPas")) tool->SetEnabled(tools.pause);
  if (CBarTool* tool = PageTool(kCalcPage, "ClcBrk")) tool->SetEnabled(tools.abort);
}

// Reads the state back from the toolbar, so no copy has to be kept in step. "ClcStt" speaks for
// the four start tools, and a missing tool counts as disabled.
CalcTools CLightFrame::ShownCalcTools() const {
  const auto enabled = [this](const char* name) {
    const CBarTool* tool = PageTool(kCalcPage, name);
    return tool != nullptr && tool->IsEnabled();
  };
  return {enabled(kStartTools[1]), enabled("ClcPas"), enabled("ClcBrk")};
}

void CLightFrame::OnUpdateCalc(bool calc) {
  // Another window's calculation leaves the active window's tools alone.
  if (!m_activeFrame) return;
  ShowCalcTools(CalcToolsOnCalc(calc));
  RedrawBand("Light");
}

void CLightFrame::OnUpdateStop(bool stop) {
  // Another window's pause or abort leaves the active window's tools alone.
  if (!m_activeFrame) return;
  // A stop only takes tools away from what is shown: while calculating (start off, pause and abort
  // on), a pause request leaves just the abort.
  ShowCalcTools(CalcToolsOnStop(ShownCalcTools(), stop));
}
