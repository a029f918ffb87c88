// The modelling window's toolbar state: recomputed from the window's state
// and its active view after each step, never stored.
#include <string>
#include <string_view>

#include <QApplication>
#include <QPointer>
#include <QToolBar>

#include "shell/bands/BarControl.h"
#include "shell/modelling/ModelFrame.h"
#include "views/model/ModelCtrl.h"

namespace {

// The first ToolID of each page of the Model band, and the offset from which
// a page's tools are its value fields, labels and Enter buttons.
constexpr std::int32_t kFirstPageBase = 31000;
constexpr std::int32_t kPageBaseStep = 1000;
// Counted from the page's first ToolID: page 5 starts at 31000 + 5 * 1000 = 36000, so its value
// tools start at 36800.
constexpr std::int32_t kValueToolsFrom = 800;
// The picture the disabled "AxsMov" tool shows.
constexpr int kDisabledPicture = 3;

constexpr int kWallPage = 0;
constexpr int kColumnPage = 1;
constexpr int kBeamPage = 2;
constexpr int kDrawPage = 3;
constexpr int kRoomPage = 4;
constexpr int kAxisPage = 5;
constexpr int kMeasurePage = 6;
constexpr int kSettingsPage = 7;
constexpr int kLightPage = 8;
// longValue("MdlBem", 0) of a vertical beam; longValue("MdlSct", 1) of the
// default floor and ceiling sections.
constexpr int kVerticalBeam = 2;
constexpr int kFloorSection = 1;
constexpr int kCeilingSection = 2;
constexpr int kGroundSection = 3;
// Compared with longValue("MdlSct", 0), the kind of the section, and not with the section numbers
// above.
constexpr int kSectionWithHeights = 2;

std::int32_t PageBase(int page) { return kFirstPageBase + page * kPageBaseStep; }

using S = ValueSlot;

// The hints of the section-shape tools, which the layout words for a
// ceiling, worded for the section they change.
void NameSectionInHints(CBarControl& bar, int which) {
  constexpr std::string_view kCeiling = "天井";
  // A number other than floor or ground keeps the ceiling's wording.
  const std::string_view section = which == kFloorSection ? "床" : which == kGroundSection ? "地面" : kCeiling;
  for (CBarBand* band : bar.Bands()) {
    for (CBarTool* tool : band->Tools()) {
      if (tool->Name() != "MdlRomAtv" && tool->Name().rfind("MdlCel", 0) != 0) continue;
      // Starts from the layout's text and not from the hint now shown, where an earlier call may
      // already have replaced the word searched for.
      std::string hint = tool->LayoutDescription();
      // The search goes on behind the inserted word. For a ceiling the word is replaced by itself,
      // and searching from the same place would never end.
      for (size_t at = hint.find(kCeiling); at != std::string::npos; at = hint.find(kCeiling, at + section.size())) {
        hint.replace(at, kCeiling.size(), section);
      }
      tool->SetDescription(hint);
    }
  }
}

}  // namespace

CBarTool* CModelFrame::PageTool(int page, const char* name) const {
  CBarPage* found = ModelPage(page);
  // A missing page or tool gives null, which the three setters below pass over silently.
  return found != nullptr ? found->Tool(name) : nullptr;
}

void CModelFrame::SetPageEnabled(int page, const char* name, bool enabled) {
  if (CBarTool* tool = PageTool(page, name)) tool->SetEnabled(enabled);
}

void CModelFrame::SetPageChecked(int page, const char* name, bool checked) {
  if (CBarTool* tool = PageTool(page, name)) tool->SetChecked(checked);
}

void CModelFrame::SetPageCaption(int page, const char* name, const char* caption) {
  if (CBarTool* tool = PageTool(page, name)) tool->SetCaption(caption);
}

void CModelFrame::UpdateBands() {
  if (!DrivesBands()) return;
  // The pages disable their value fields before they enable the ones in use
  // again, and a field that is disabled hands the keyboard focus on: the
  // field the user is typing in takes it back, or the keys and the Enter
  // that follow would go to a button.
  const QPointer<QWidget> typing = QApplication::focusWidget();
  // Both are rebuilt by the page refreshes below. A leftover m_valSel would make the wall, column,
  // beam and axis pages return early, and leftover slots would point at fields of a page no longer
  // in use.
  m_valSel = false;
  m_slots.ClearPageSlots();
  UpdateStdMenu();
  UpdateCamBand();
  UpdateDspBand();
  // The order counts: the page that claims the selection sets m_valSel, and the wall, column, beam
  // and axis pages after it then leave their value fields disabled.
  for (int page = kWallPage; page <= kLightPage; ++page) RefreshPage(page);
  // A field that no page took shows nothing, not what it showed for another
  // document's tool or selection.
  for (int page = kWallPage; page <= kLightPage; ++page) {
    const CBarPage* found = ModelPage(page);
    if (found == nullptr) continue;
    for (CBarTool* tool : found->Tools()) {
      // This must wait until all pages are done, because only then is it settled which fields stay
      // disabled.
      if (tool->Kind() == BarToolKind::Text && !tool->IsEnabled()) tool->SetText({});
    }
  }
  // The pages leave the Enter tools disabled; values typed for the running
  // tool and not yet entered can still be entered.
  if (EntryWaits()) UpdateEnterTools(true);
  Bar().Refresh();
  // The focus goes back only to a field that still exists and is enabled and visible after the
  // refresh. The QPointer turns null if the widget was deleted meanwhile.
  if (typing != nullptr && typing->isEnabled() && typing->isVisible() && QApplication::focusWidget() != typing) {
    // The focus event can reach GotFocus inside the setFocus call. Without the flag it could start
    // the field's command and lead back into UpdateBands.
    m_refocusing = true;
    typing->setFocus(Qt::OtherFocusReason);
    m_refocusing = false;
  }
}

// The smaller refresh for the views' Update event. It does not reset the page slots or run the
// pages with bound value fields, so an entry being typed is not disturbed there.
void CModelFrame::RefreshStdBands() {
  if (!DrivesBands()) return;
  UpdateStdMenu();
  RefreshSettingsPages();
  RedrawBand("Standard");
  RedrawBand("Model");
}

void CModelFrame::UpdateStdMenu() { RefreshStandardTools(true); }

void CModelFrame::UpdateCamBand() { RefreshCamTools({}); }

void CModelFrame::UpdateDspBand() { RefreshDisplayTools(); }

void CModelFrame::UpdateIcon() {
  ShowViewTools();
  FollowWalkMode();
}

void CModelFrame::RefreshPage(int page) {
  switch (page) {
    case kWallPage:
      RefreshWallPage();
      break;
    case kColumnPage:
      RefreshColumnPage();
      break;
    case kBeamPage:
      RefreshBeamPage();
      break;
    case kDrawPage:
      RefreshDrawPage();
      break;
    case kRoomPage:
      RefreshRoomPage();
      break;
    case kAxisPage:
      RefreshAxisPage();
      break;
    case kMeasurePage:
      RefreshMeasurePage();
      break;
    case kSettingsPage:
      // Handles the light page as well, which is why that page falls to the default case.
      RefreshSettingsPages();
      break;
    default:
      break;
  }
}

void CModelFrame::CommonPageStep(int page, bool enable, bool disableValues) {
  CBarPage* found = ModelPage(page);
  if (found == nullptr) return;
  const std::int32_t base = PageBase(page);
  for (CBarTool* tool : found->Tools()) {
    // Tools numbered below the page's own range are left untouched.
    if (tool->ToolId() < base) continue;
    tool->SetEnabled(enable);
    tool->SetChecked(QString::fromStdString(tool->Name()) == m_curCmd);
  }
  // Without this second pass the value tools keep the state set by enable. The pages that pass
  // false either disable everything anyway or want their whole range enabled.
  if (!disableValues) return;
  for (CBarTool* tool : found->Tools()) {
    // On the wall page, tools from 31000 follow enable, and those from 31800 are disabled again
    // until Bind enables the ones in use.
    if (tool->ToolId() >= base + kValueToolsFrom) tool->SetEnabled(false);
  }
}

void CModelFrame::Bind(int page, std::initializer_list<std::pair<const char*, ValueSlot>> binding,
                       std::initializer_list<const char*> enabled) {
  // Slots come first, because the Enter and fill steps below reach the tools only through them.
  // Calls add up: a second call for the same page keeps the fields bound by the first.
  for (const auto& [name, slot] : binding) m_slots.Bind(slot, PageTool(page, name));
  for (const char* name : enabled) SetPageEnabled(page, name, true);
  // Enter is disabled even when an entry waits; UpdateBands enables it again once all pages are
  // done.
  UpdateEnterTools(false);
  FillValueTools();
  RedrawBand("Model");
}

void CModelFrame::RefreshWallPage() {
  CommonPageStep(kWallPage, m_activeFrame);
  SetPageEnabled(kWallPage, "MdlWalAtv", false);
  if (!m_activeFrame || m_valSel) return;
  // The selected wall claims the value fields. GotFocus reads the same flag to begin changing the
  // selected element when one of them gets the focus.
  if (m_selType == "Wal") m_valSel = true;
  SetPageEnabled(kWallPage, "MdlWalAtv", m_valSel);
  // The fields serve two uses, the ends of a wall being drawn and those of the selected wall. In
  // both, Val0 and Val1 are the first point and Val2 and Val3 the second.
  if (OneOf(m_curCmd, {"MdlWalDrw", "MdlWalPly", "MdlWalRct"}) || m_valSel) {
    Bind(kWallPage,
         {{"Val0", S::ValueX0}, {"Val1", S::ValueY0}, {"Val2", S::ValueX1}, {"Val3", S::ValueY1}, {"Ent", S::Ent}},
         {"Lbl0", "Lbl1", "Val0", "Val1", "Val2", "Val3"});
  }
}

void CModelFrame::RefreshColumnPage() {
  CommonPageStep(kColumnPage, m_activeFrame);
  SetPageEnabled(kColumnPage, "MdlClmAtv", false);
  if (!m_activeFrame || m_valSel) return;
  if (m_selType == "Clm") m_valSel = true;
  SetPageEnabled(kColumnPage, "MdlClmAtv", m_valSel);
  if (m_curCmd == "MdlClm" || m_valSel) {
    // A column has a single point, so Val2 and Val3 stay disabled and unbound.
    Bind(kColumnPage, {{"Val0", S::ValueX0}, {"Val1", S::ValueY0}, {"Ent", S::Ent}}, {"Lbl0", "Val0", "Val1"});
  }
}

void CModelFrame::RefreshBeamPage() {
  CommonPageStep(kBeamPage, m_activeFrame);
  SetPageEnabled(kBeamPage, "MdlBemAtv", false);
  if (!m_activeFrame || m_valSel) return;
  if (m_selType == "Bem") m_valSel = true;
  SetPageEnabled(kBeamPage, "MdlBemAtv", m_valSel);
  const int kind = static_cast<const CModelCtrl&>(CommandView()).longValue("MdlBem", 0);
  if (!OneOf(m_curCmd, {"MdlBemHor", "MdlBemVer"}) && !m_valSel) return;
  Bind(kBeamPage, {{"Val1", S::ValueY0}, {"Ent", S::Ent}}, {"Lbl1", "Val1"});
  // Other beams offer Val1 alone. A vertical one also gets Val0, and Val1 stays bound from the
  // call above.
  if (kind == kVerticalBeam || m_curCmd == "MdlBemVer") {
    Bind(kBeamPage, {{"Val0", S::ValueX0}, {"Ent", S::Ent}}, {"Lbl0", "Val0"});
  }
}

void CModelFrame::RefreshDrawPage() {
  // Disables the value tools too, since enable is false; the steps below then enable only what the
  // selection allows.
  CommonPageStep(kDrawPage, false, false);
  if (!m_activeFrame) return;
  SetPageEnabled(kDrawPage, "MdlDrwSel", true);
  SetPageEnabled(kDrawPage, "MdlDrwDef", true);
  if (!OneOf(m_selType, {"WalPln", "RomPln"})) {
    // The common step may have checked the running tool, so the mark is removed while no wall or
    // room plane is selected.
    for (const char* name : {"MdlDrwRct", "MdlDrwCir", "MdlDrwPly"}) SetPageChecked(kDrawPage, name, false);
    SetPageEnabled(kDrawPage, "MdlDrwThr", false);
    return;
  }
  for (const char* name : {"MdlDrwRct", "MdlDrwCir", "MdlDrwPly", "MdlDrwThr"}) SetPageEnabled(kDrawPage, name, true);
  if (OneOf(m_curCmd, {"MdlDrwRct", "MdlDrwCir"})) {
    // The label serves both kinds of drawing and keeps its last caption, so each branch sets its
    // own.
    SetPageCaption(kDrawPage, "Lbl0", "開始点");
    Bind(kDrawPage,
         {{"Val0", S::ValueX0}, {"Val1", S::ValueY0}, {"Val2", S::ValueX1}, {"Val3", S::ValueY1}, {"Ent", S::Ent}},
         {"Lbl0", "Lbl1", "Val0", "Val1", "Val2", "Val3"});
  } else if (m_curCmd == "MdlDrwPly") {
    SetPageCaption(kDrawPage, "Lbl0", "　頂点");
    Bind(kDrawPage, {{"Val0", S::ValueX0}, {"Val1", S::ValueY0}, {"Ent", S::Ent}}, {"Lbl0", "Val0", "Val1"});
  }
}

void CModelFrame::RefreshRoomPage() {
  CommonPageStep(kRoomPage, false, false);
  if (!m_activeFrame) return;
  const auto& active = static_cast<const CModelCtrl&>(CommandView());
  const int kind = active.longValue("MdlSct", 0);
  const int which = active.longValue("MdlSct", 1);
  for (const char* name : {"MdlRomSel", "MdlRomFlr", "MdlRomCel", "MdlRomDef"}) SetPageEnabled(kRoomPage, name, true);
  SetPageChecked(kRoomPage, "MdlRomFlr", which == kFloorSection);
  SetPageChecked(kRoomPage, "MdlRomCel", which == kCeilingSection);
  NameSectionInHints(Bar(), which);
  SetPageChecked(kRoomPage, "MdlEdgDir", active.longValue("MdlSct", 2) != 0);
  // A negative kind stands for no shape: no shape tool is marked, and the edge and shape tools
  // stay disabled.
  if (kind >= 0) {
    if (CBarBand* shapes = Bar().Band("MdlCel")) {
      const std::vector<CBarTool*> tools = shapes->Tools();
      for (CBarTool* tool : tools) tool->SetChecked(false);
      // The kind is the index of its tool in the band, so kind 2 checks the third tool. A kind
      // beyond the last tool checks none.
      if (kind < static_cast<int>(tools.size())) tools[static_cast<std::size_t>(kind)]->SetChecked(true);
    }
    if (kind > 0) SetPageEnabled(kRoomPage, "MdlEdgAdd", true);
    SetPageEnabled(kRoomPage, "MdlRomAtv", true);
  }
  QString mode;
  // The running add tool goes before the selected part: with "MdlEdgAdd" running and a "SlpEdg"
  // selected, the fields serve the new edge.
  if (m_curCmd == "MdlEdgAdd") {
    mode = "MdlEdgAdd";
  } else if (m_selPart == "SlpEdg") {
    mode = "MdlEdgMov";
  } else if (m_selPart == "SlpLin") {
    mode = "MdlEdgHig";
  }
  // Label, first field and Enter are common to adding and moving. They are set here and are
  // missing from the Bind lists below; Ent must be bound before Bind, which disables it through
  // its slot.
  if (mode == "MdlEdgAdd" || mode == "MdlEdgMov") {
    SetPageEnabled(kRoomPage, "Lbl0", true);
    SetPageEnabled(kRoomPage, "Val0", true);
    m_slots.Bind(S::Ent, PageTool(kRoomPage, "Ent"));
  }
  // Only this case uses three fields, and Val2 then means z. In the other cases Val2 is bound to
  // y.
  if (mode == "MdlEdgAdd" && kind == kSectionWithHeights) {
    SetPageCaption(kRoomPage, "Lbl0", "横の位置");
    Bind(kRoomPage, {{"Val0", S::ValueX0}, {"Val1", S::ValueY0}, {"Val2", S::ValueZ0}},
         {"Lbl1", "Val1", "Val2", "Lbl2"});
  } else if (mode == "MdlEdgAdd") {
    SetPageCaption(kRoomPage, "Lbl0", "　　位置");
    Bind(kRoomPage, {{"Val0", S::ValueX0}, {"Val2", S::ValueY0}}, {"Lbl2", "Val2"});
  } else if (mode == "MdlEdgMov") {
    // Claims the value fields for the selected edge, so the axis page, refreshed later, leaves its
    // own disabled.
    m_valSel = true;
    SetPageEnabled(kRoomPage, "MdlEdgDir", true);
    SetPageCaption(kRoomPage, "Lbl0", "　　位置");
    Bind(kRoomPage, {{"Val0", S::ValueX0}, {"Val2", S::ValueY0}}, {"Lbl2", "Val2"});
  } else if (mode == "MdlEdgHig") {
    m_valSel = true;
    // The height uses Val2 alone, and Ent is bound here because the common step above was skipped
    // for this mode.
    Bind(kRoomPage, {{"Val2", S::ValueY0}, {"Ent", S::Ent}}, {"Lbl2", "Val2"});
  }
}

void CModelFrame::RefreshAxisPage() {
  CommonPageStep(kAxisPage, m_activeFrame);
  if (!m_activeFrame || m_valSel) return;
  // Derived anew from the selection, and empty when no line is selected.
  m_axsMovCmd.clear();
  QString mode = OneOf(m_curCmd, {"AxsAddX", "AxsAddY", "AxsAddFre"}) ? m_curCmd : QString();
  if (m_selType == "AxsX") {
    m_axsMovCmd = "AxsMovX";
  } else if (m_selType == "AxsY") {
    m_axsMovCmd = "AxsMovY";
  } else if (m_selType == "AxsFre") {
    m_axsMovCmd = "AxsMovFre";
  }
  const bool plane = OneOf(m_selType, {"BasPln", "WalPln", "RomPln"});
  for (const char* name : {"AxsAddX", "AxsAddY", "AxsAddFre"}) SetPageEnabled(kAxisPage, name, plane);
  if (CBarTool* move = PageTool(kAxisPage, "AxsMov")) {
    // This tool stays disabled and only shows, through its disabled picture, which kind of line
    // would move. Without a selected line the picture is empty.
    move->SetEnabled(false);
    CBarTool* shown = m_axsMovCmd.isEmpty() ? nullptr : BandTool("AxsMov", m_axsMovCmd.toUtf8().constData());
    move->SetPicture(kDisabledPicture, shown != nullptr ? shown->Picture(0) : QIcon());
  }
  // A selected line goes before a running add command, so the fields then show the line to be
  // moved.
  if (!m_axsMovCmd.isEmpty()) mode = m_axsMovCmd;
  if (OneOf(mode, {"AxsAddX", "AxsAddY", "AxsMovX", "AxsMovY"})) {
    SetPageCaption(kAxisPage, "Lbl0", "　位置");
    Bind(kAxisPage, {{"Val0", S::Value}, {"Ent", S::Ent}}, {"Lbl0", "Val0"});
    // Only moving sets the flag. While a line is added, GotFocus must not start a change of a
    // selected element.
    if (mode == "AxsMovX" || mode == "AxsMovY") m_valSel = true;
  } else if (OneOf(mode, {"AxsAddFre", "AxsMovFre"})) {
    SetPageCaption(kAxisPage, "Lbl0", "開始点");
    Bind(kAxisPage,
         {{"Val0", S::ValueX0}, {"Val1", S::ValueY0}, {"Val2", S::ValueX1}, {"Val3", S::ValueY1}, {"Ent", S::Ent}},
         {"Lbl0", "Lbl1", "Val0", "Val1", "Val2", "Val3"});
    if (mode == "AxsMovFre") m_valSel = true;
  }
}

void CModelFrame::RefreshMeasurePage() {
  CBarPage* page = ModelPage(kMeasurePage);
  if (page == nullptr) return;
  const std::int32_t base = PageBase(kMeasurePage);
  const auto& active = static_cast<const CModelCtrl&>(CommandView());
  const bool measure = m_activeFrame && active.Measure();
  const bool angle = m_activeFrame && active.Angle();
  // Each value tool is enabled or not once: a field disabled on the way
  // would lose the keyboard focus it holds while a measure is typed.
  for (CBarTool* tool : page->Tools()) {
    if (tool->ToolId() < base) continue;
    const QString name = QString::fromStdString(tool->Name());
    tool->SetChecked(name == m_curCmd);
    if (tool->ToolId() < base + kValueToolsFrom) continue;
    // The two labels and fields follow their own measure; the other tools of the value range,
    // among them the Enter buttons, end up disabled. UpdateEnterTools enables those buttons when
    // values are ready.
    tool->SetEnabled(OneOf(name, {"LblMsr", "ValMsr"}) ? measure : OneOf(name, {"LblAgl", "ValAgl"}) && angle);
  }
  for (const char* name : {"MsrAxsDel", "MsrAxsSel", "MsrTgtSel"}) SetPageEnabled(kMeasurePage, name, m_activeFrame);
}

void CModelFrame::RefreshSettingsPages() {
  CommonPageStep(kSettingsPage, m_activeFrame, false);
  CommonPageStep(kLightPage, m_activeFrame, false);
  if (!m_activeFrame) return;
  const auto& active = static_cast<const CModelCtrl&>(CommandView());
  // These marks must follow the common step, which checks a tool only when its name is the running
  // command and so clears the marks of the switches.
  SetPageChecked(kSettingsPage, "GrdX", active.GridX());
  SetPageChecked(kSettingsPage, "GrdY", active.GridY());
  SetPageChecked(kSettingsPage, "GrdFre", active.GridFree());
  SetPageChecked(kSettingsPage, "GrdWal", active.GridWall());
  SetPageChecked(kSettingsPage, "GrdPol", active.GridPole());
  if (active.IWP()) {
    SetPageChecked(kSettingsPage, "DspImg", active.DspIWP());
  } else {
    // The common step has enabled the whole page, so only the case without IWP needs a change.
    SetPageEnabled(kSettingsPage, "DspImg", false);
  }
  SetPageChecked(kSettingsPage, "FlrTrn", active.FlrTrn());
}
