/*
 * Turns the parts editor's command names and mouse input into tool changes and engine calls.
 * Command matches a name against direct cases and small tables, and Input stores the event before
 * Execute runs the current tool. Execute tries the selection tools, then the edit tools, then the
 * camera tools of the base. The current tool, the input code and the pointer position are members
 * shared by these methods, so they must be set before Execute is called.
 */
#include "views/edit/EditViewGUI.h"

#include "core/scene/render/context/RenderContext.h"
#include "edit/app/EditApp.h"
#include "edit/pick/SelectPick.h"
#include "edit/state/EditState.h"
#include "views/edit/EditEngine.h"
#include "views/edit/EditViewDoc.h"

namespace {

// Pick filters of the selection tools.
constexpr int kFilterSelect = edt::kPickPanels | edt::kPickAttached | edt::kPickFixed | edt::kPickSize |
                              edt::kPickShapes;
// The same as kFilterSelect without the panels.
constexpr int kFilterTemp = edt::kPickAttached | edt::kPickFixed | edt::kPickSize | edt::kPickShapes;
constexpr int kFilterFaces = edt::kPickFaces | edt::kPickOwnFaces;
// Attachment picks of the move and rotate selections: the area only, or
// the corners and edges only.
constexpr uint8_t kAreaOnly = 0x01;
constexpr uint8_t kCornersOnly = 0x02;

// Being listed in the table is what makes a tool a selection tool: Execute, SelectTool and
// IsSelectTool all go by FilterOf. A new selection tool needs only its entry here.
struct SelectFilter {
  int tool;
  int filter;
  uint8_t attachFlags;
};
// clang-format off
constexpr SelectFilter kSelectFilters[] = {
    {kEditToolSelect, kFilterSelect, 0},      {kEditToolSurfaces, edt::kPickPanels, 0},
    {kEditToolFixed, edt::kPickFixed, 0},     {kEditToolSize, edt::kPickSize, 0},
    {kEditToolMoveSel, edt::kPickAttached, kAreaOnly},
    {kEditToolRotSel, edt::kPickAttached, kCornersOnly},
    {kEditToolShapes, edt::kPickShapes, 0},   {kEditToolFaces, kFilterFaces, 0},
    {kEditToolTemp, kFilterTemp, 0},
};
// clang-format on

const SelectFilter* FilterOf(int tool) {
  for (const SelectFilter& entry : kSelectFilters) {
    if (entry.tool == tool) return &entry;
  }
  return nullptr;
}

}  // namespace

CEditViewGUI::CEditViewGUI(CEditViewDoc* doc) : CCamGUI(doc) {}

CEditViewDoc* CEditViewGUI::Doc() const { return static_cast<CEditViewDoc*>(m_pDoc); }

CEditState* CEditViewGUI::State() const { return Doc()->GetState(); }

void CEditViewGUI::RedrawWithTree() {
  m_pDoc->RedrawAll();
  if (m_pDoc->m_tree) m_pDoc->m_tree->ApplyChanges();
}

// The switches are turned on first, so that what the tool picks is visible when it starts. They
// stay on when the tool ends; EdtDspCan turns them off. Without a state the tool is still started.
int CEditViewGUI::ShowAndSetTool(std::initializer_list<uint8_t CEditState::*> switches, int tool) {
  if (CEditState* state = State()) {
    for (uint8_t CEditState::*on : switches) state->*on = 1;
  }
  return SetTool(tool);
}

int CEditViewGUI::Command(const std::string& name) {
  CEditState* state = State();
  if (state != nullptr) {
    // Cleared before the name is matched, so whatever is set afterwards comes from this command
    // and not from an earlier one.
    state->m_selChanged = 0;
    state->m_valueChanged = 0;
    state->m_menuChanged = 0;
    state->m_treeValid = 0;
    state->m_infoChanged = 0;
  }
  void* engine = m_pDoc->m_engine;
  if (name == "Select") return SetTool(kEditToolSelect);
  if (name == "EdtSrfSel") return SetTool(kEditToolShapes);
  if (name == "EdtPgnSel") return SetTool(kEditToolFaces);
  if (name == "EdtAtcSel") return ShowAndSetTool({&CEditState::m_dspPnl}, kEditToolSurfaces);
  if (name == "EdtStcSel") {
    return ShowAndSetTool({&CEditState::m_dspStcX, &CEditState::m_dspStcY, &CEditState::m_dspStcZ}, kEditToolFixed);
  }
  if (name == "EdtSizSel") return ShowAndSetTool({&CEditState::m_dspSiz}, kEditToolSize);
  if (name == "EdtMovSel") return ShowAndSetTool({&CEditState::m_dspAtc}, kEditToolMoveSel);
  if (name == "EdtRotSel") return ShowAndSetTool({&CEditState::m_dspAtc}, kEditToolRotSel);
  if (name == "EdtDspCan") {
    if (state != nullptr) {
      for (uint8_t CEditState::*off :
           {&CEditState::m_dspBox, &CEditState::m_dspPnl, &CEditState::m_dspStcX, &CEditState::m_dspStcY,
            &CEditState::m_dspStcZ, &CEditState::m_dspSiz, &CEditState::m_dspAtc}) {
        state->*off = 0;
      }
    }
    RedrawWithTree();
    return 0;
  }
  // Without a rendering context the name falls through the tables to the base class.
  if (name == "CamSnp" && m_pRC != nullptr) {
    const CBox3D box = COrvEditApp::GetActiveBB(engine);
    if (!box.IsValid()) return 0;
    m_pRC->camera.Fit(box);
    if (m_pRC->MakeCurrent(1)) {
      m_pRC->SetProjection();
      m_pRC->LookAt();
    }
    RedrawWithTree();
    return 0;
  }
  const struct {
    const char* name;
    int tool;
  } tools[] = {{"EdtAtcMov", kEditToolSurfaceMove},    {"EdtStcAddX", kEditToolFixedAddX},
               {"EdtStcAddY", kEditToolFixedAddX + 1}, {"EdtStcAddZ", kEditToolFixedAddZ},
               {"EdtStcMov", kEditToolFixedMove},      {"EdtSizMov", kEditToolSizeDrag},
               {"EdtPrtMov", kEditToolItemDrag},       {"EdtPrtRot", kEditToolItemDrag}};
  // Y has no constant of its own: kEditToolFixedAddX + 1 is 303 + 1 = 304, between X and Z, so
  // these three values must stay consecutive.
  for (const auto& tool : tools) {
    if (name == tool.name) return SetTool(tool.tool);
  }
  const struct {
    const char* name;
    int tool;
  } valueTools[] = {{"ValAtc", kEditToolSurfaceMove}, {"ValStc", kEditToolFixedMove}, {"ValSiz", kEditToolSizeTyped}};
  for (const auto& tool : valueTools) {
    if (name == tool.name) return SetValueTool(tool.tool);
  }
  if (name == "ValMov" || name == "ValRot") {
    // Moving and turning share one typed tool, and this flag tells them apart, so it is set before
    // the tool begins.
    if (CEditGUI* gui = COrvEditApp::GetGUI(engine)) gui->m_rotate = name == "ValRot" ? 1 : 0;
    return SetValueTool(kEditToolItemTyped);
  }
  if (name == "EdtAtcWiz") {
    // The running tool gets its end input first, so it can finish its work before the wizard
    // changes the part.
    if (m_tool != 0) {
      m_input = kInputEnd;
      Execute();
    }
    COrvEditApp::OpenAtcWiz(engine);
    RedrawWithTree();
    return 0;
  }
  const struct {
    const char* name;
    int (*call)(void*);
  } faceCommands[] = {{"EdtPgnRvs", &COrvEditApp::Reverse},
                      {"EdtPgnSmt", [](void* doc) { return COrvEditApp::Smooth(doc, 1); }},
                      {"EdtPgnFlt", [](void* doc) { return COrvEditApp::Smooth(doc, 0); }}};
  for (const auto& command : faceCommands) {
    if (name != command.name) continue;
    // Redraws only when the engine answers nonzero; the command counts as handled either way.
    if (command.call(engine) != 0) RedrawWithTree();
    return 0;
  }
  const struct {
    const char* name;
    int mode;
  } attachModes[] = {{"EdtAtcAut", 0}, {"EdtAtcFix", 1}, {"EdtAtcMax", 2}};
  for (const auto& attachMode : attachModes) {
    if (name != attachMode.name) continue;
    COrvEditApp::SetAttachMode(engine, attachMode.mode);
    RedrawWithTree();
    return 0;
  }
  if (name == "EdtSrfPrp") {
    COrvEditApp::OpenPrp(engine, nullptr, nullptr);
    RedrawWithTree();
    return 0;
  }
  const struct {
    const char* name;
    int operation;
  } actions[] = {
      {"UnSelect", kActionUnselect}, {"Delete", kActionDelete}, {"Undo", kActionUndo}, {"Redo", kActionRedo}};
  for (const auto& action : actions) {
    if (name != action.name) continue;
    // The result is not looked at: the views and the tree are refreshed even when the running tool
    // held the action back.
    EditAction(action.operation);
    RedrawWithTree();
    return 0;
  }
  return CCamGUI::Command(name);
}

int CEditViewGUI::EditAction(int operation) {
  void* engine = m_pDoc->m_engine;
  // Comes before the engine is touched, since an undo or delete in the middle of a drag would
  // change the part under the tool. A refusal returns 0 with nothing done.
  if (!FinishToolFor(operation)) return 0;
  switch (operation) {
    case kActionUnselect:
      COrvEditApp::UnSelect(engine);
      return 1;
    case kActionDelete:
      COrvEditApp::DeleteElm(engine);
      return 1;
    case kActionUndo:
      COrvEditApp::Undo(engine);
      return 1;
    case kActionRedo:
      COrvEditApp::Redo(engine);
      return 1;
    default:
      return 0;
  }
}

int CEditViewGUI::Input(unsigned keyFlags, int x, int y, CRC* rc) {
  // Must precede Execute, which takes no arguments and reads the event from the members stored
  // here.
  StoreInput(keyFlags, x, y, rc);
  if (CEditState* state = State()) {
    state->m_selChanged = 0;
    state->m_valueChanged = 0;
    state->m_valueEnter = 0;
    state->m_treeValid = 0;
    state->m_infoChanged = 0;
  }
  if (CEditGUI* gui = COrvEditApp::GetGUI(m_pDoc->m_engine)) gui->m_cursor = CVector2D(x, y);
  return Execute();
}

int CEditViewGUI::Execute() {
  if (FilterOf(m_tool) != nullptr) return SelectTool();
  // The marker is -1, so 0 and 1 remain real answers of an edit tool and are returned as they are.
  if (const int answer = ExecuteEditTool(); answer != kNotAnEditTool) return answer;
  return CCamGUI::Execute();
}

int CEditViewGUI::SetTool(int code) {
  // Taken before the base call, which may replace m_tool.
  m_previousTool = m_tool;
  const int result = CCamGUI::SetTool(code);
  // The base may not take the new tool; then the old one stays current and keeps its typed values.
  if (m_tool == code) m_valueEntry = 0;
  return result;
}

int CEditViewGUI::TempSelect(int tool, unsigned keyFlags, int x, int y, CRC* rc) {
  int result = 0;
  // An error in the pick ends as a 0 after recovery is offered, and does not travel up into the
  // window's event handling.
  if (EditCallFailed([&] { result = TempSelectWith(tool, kEditToolSelect, keyFlags, x, y, rc); })) {
    m_pDoc->RecoverFromError(0);
    return 0;
  }
  return result;
}

void CEditViewGUI::SelectWith(int filter) {
  CEditState* state = State();
  if (state == nullptr) return;
  const SelectFilter* entry = FilterOf(m_tool);
  // Looked up by the current tool and set again for each pick, so the area-only or corners-only
  // restriction of a move or rotate selection doesn't leak into the next tool.
  m_pc.attachFlags = entry != nullptr ? entry->attachFlags : 0;
  m_pc.SetPoint(m_x, m_y);
  SetHitOrder();
  // The point, the hit order and the mask are all inputs of Select, so they are set before the
  // call.
  state->m_pickMask = filter;
  COrvEditApp::Select(m_pDoc->m_engine, &m_pc);
  m_pDoc->RedrawAll();
}

bool CEditViewGUI::IsSelectTool() const { return FilterOf(m_tool) != nullptr; }

// Handles one input code for the current selection tool. Codes it doesn't know are ignored, and
// the answer is 1 throughout.
int CEditViewGUI::SelectTool() {
  CEditState* state = State();
  const SelectFilter* entry = FilterOf(m_tool);
  if (state == nullptr || entry == nullptr) return 1;
  CEditGUI* gui = COrvEditApp::GetGUI(m_pDoc->m_engine);
  switch (m_input) {
    case kInputBegin:
      m_selecting = 0;
      // Drops the hover marks and the drop point of the tool before, which would otherwise stay
      // drawn in the views.
      state->m_hoverKind = 0;
      state->m_hoverList.clear();
      state->m_dropPoint.kind = COptVector3D::kUnset;
      if (gui != nullptr) gui->m_dragging = 0;
      m_previousTool = m_tool;
      m_pDoc->RedrawAll();
      break;
    case kInputMove:
      // Only the hover follows the pointer while no button is held.
      if (m_selecting == 0) SelectWith(entry->filter | edt::kPickHover);
      break;
    case kInputLButtonDown:
    case kInputTempSelect:
      // Set before the pick; from here until the button is released, moves no longer change the
      // hover.
      m_selecting = 1;
      SelectWith(entry->filter);
      if (gui != nullptr) gui->m_dragging = 0;
      state->m_selChanged = 1;
      break;
    case kInputLButtonUp:
    case kInputEscape:
      // Escape ends only the held button; the tool stays current and hovering resumes.
      m_selecting = 0;
      break;
    case kInputDoubleClick:
      COrvEditApp::OpenPrp(m_pDoc->m_engine, nullptr, nullptr);
      break;
    case kInputEnd:
      // With tool 0, Execute no longer comes here and later input goes on to the other tools. The
      // hover is cleared with it, as no move would update it any more.
      m_tool = 0;
      state->m_hoverKind = 0;
      state->m_hoverList.clear();
      break;
    default:
      break;
  }
  return 1;
}
