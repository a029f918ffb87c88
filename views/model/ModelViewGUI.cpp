/*
 * Turns the model view's commands and pointer input into calls of the engine's tool exports.
 * Command starts a tool, runs an action at once or hands the name to the base GUI; Input stores
 * the pointer, and Execute passes m_input to the handler for the kind of tool in m_tool. The
 * handlers share the engine's state record: a pick fills the preselection, and previews and drops
 * are decided from it and the cursor. A running tool gets its end input before SetTool begins
 * another, because handlers put back there what they changed at the begin. Engine errors caught in
 * Command, Input and TempSelect go to the document's recovery.
 */
#include "views/model/ModelViewGUI.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/SurfaceShape.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/context/RenderContext.h"
#include "light/app/LightApp.h"
#include "light/calc/LightSetup.h"
#include "model/document/state/ModelState.h"
#include "platform/gl/GlWindow.h"
#include "views/model/ModelEngine.h"
#include "views/model/ModelTools.h"
#include "views/model/ModelViewDoc.h"
#include "views/module/OrvViewApp.h"

namespace {

// Pick filters of the select tools.
constexpr int kFilterAll = 0xEF1F;
constexpr int kFilterWalls = 0x200;
constexpr int kFilterColumns = 0x400;
constexpr int kFilterBeams = 0x801;
constexpr int kFilterAxes = 0x401F;
constexpr int kFilterRooms = 0x3000;
constexpr int kFilterPanels = 0x1F;
// Added for a pick that only highlights.
constexpr int kFilterHighlight = 0x10000;
// kFilterMeasure with the highlight bit added: 0x601F | 0x10000 is 0x1601F. The two have to change
// together, or the measure tool would highlight something other than what a press picks.
constexpr int kFilterMeasureHighlight = 0x1601F;
constexpr int kFilterMeasure = 0x601F;
// This filter and the two below already hold the highlight bit 0x10000, so their callers pass them
// to Pick as they are; kFilterDrop, for instance, is kFilterPanels | kFilterHighlight.
constexpr int kFilterBeamPoint = 0x10001;
constexpr int kFilterDrop = 0x1001F;
constexpr int kFilterPlacedParts = 0x10100;

// Pick context values: which plane tool input lands on.
constexpr uint8_t kPlaneOfSelection = 2;
constexpr uint8_t kPlaneOfDrop = 3;

// Previews are made again only for points this far from the last one.
constexpr double kPreviewDistance = 0.001;

// Sub-kinds of a selection that the typed-value tools look at.
constexpr int kSubKindEdgeLine = 29;
constexpr int kSubKindSectionLine = 63;

enum EditActionKind : int { kActionUnSelect = 1, kActionDelete = 2, kActionUndo = 3, kActionRedo = 4 };

// One dialog for the whole process, built at the first call. It is returned by reference so that
// SetStageDialog can exchange it in place.
CModelViewGUI::StageDialog& StageDialogSlot() {
  static CModelViewGUI::StageDialog dialog;
  return dialog;
}

// The filter of a select tool, and 0 for a tool of another kind. IsSelectTool relies on that 0, so
// a select tool added here needs a filter with at least one bit. kToolMeasureSelect is left out
// because Execute gives it a handler of its own.
int SelectFilter(int tool) {
  switch (tool) {
    case kToolSelect:
    case kToolTargetSelect:
      return kFilterAll;
    case kToolWallSelect:
      return kFilterWalls;
    case kToolColumnSelect:
      return kFilterColumns;
    case kToolBeamSelect:
      return kFilterBeams;
    case kToolAxisSelect:
      return kFilterAxes;
    case kToolRoomSelect:
      return kFilterRooms;
    case kToolDrawSelect:
      return kFilterPanels;
    default:
      return 0;
  }
}

bool IsSelectTool(int tool) { return SelectFilter(tool) != 0; }

bool IsCreateTool(int tool) {
  switch (tool) {
    case kToolWall:
    case kToolWallPoly:
    case kToolWallRect:
    case kToolColumn:
    case kToolBeamHorizontal:
    case kToolBeamVertical:
    case kToolAxisAddX:
    case kToolAxisAddY:
    case kToolAxisAddFree:
    case kToolEdgeAdd:
    case kToolDrawRect:
    case kToolDrawCircle:
    case kToolDrawPoly:
      return true;
    default:
      return false;
  }
}

bool IsMoveTool(int tool) {
  switch (tool) {
    case kToolWallMove:
    case kToolColumnMove:
    case kToolBeamMove:
    case kToolAxisMoveX:
    case kToolAxisMoveY:
    case kToolAxisMoveFree:
    case kToolEdgeMove:
    case kToolPartsMove:
      return true;
    default:
      return false;
  }
}

// The tools that draw walls or columns with the pointer.
bool IsStructureTool(int tool) {
  return tool == kToolWall || tool == kToolWallPoly || tool == kToolWallRect || tool == kToolColumn;
}

// Marks the document's redraws as those of a tracked pointer step while it lives.
class TrackedStep {
 public:
  TrackedStep(CModelViewDoc& doc, bool tracked) : m_doc(doc) { m_doc.m_trackedStep = tracked; }
  // Runs also when the engine throws out of the step, so no later redraw counts as tracked by
  // mistake. It sets the flag to false rather than to its former value, so two of these must not
  // be nested on one document.
  ~TrackedStep() { m_doc.m_trackedStep = false; }
  TrackedStep(const TrackedStep&) = delete;
  TrackedStep& operator=(const TrackedStep&) = delete;

 private:
  CModelViewDoc& m_doc;
};

bool IsDropTool(int tool) { return tool == kToolDropPart || tool == kToolDropMaterial || tool == kToolDropTexture; }

// Walls, columns and beams: their tools create, or move with the move byte.
bool UsesMoveByte(int tool) {
  return tool == kToolWall || tool == kToolWallPoly || tool == kToolWallMove || tool == kToolColumn ||
         tool == kToolColumnMove || tool == kToolBeamHorizontal || tool == kToolBeamVertical || tool == kToolBeamMove;
}

// The move tool that takes typed values for the active element; kind 0
// values, 1 a measure, 2 an angle. 0 when there is none.
int TypedValueTool(int activeType, int partType, int kind) {
  // The element type decides first; only types without a case of their own fall to the sub-kind
  // tests at the end. A typed angle for a wall gives 0, for example, while the same request for a
  // column gives kToolColumnMove.
  switch (activeType) {
    case kTypeWal:
      return kind == 2 ? 0 : kToolWallMove;
    case kTypeClm:
      return kToolColumnMove;
    case kTypeBem:
      return kind == 2 ? 0 : kToolBeamMove;
    case kTypeRomPlt:
    case kTypeEvnSlp:
    case kTypeZigSlp:
    case kTypeUneSlp:
      // A picked edit line or face of the section takes typed places and
      // heights, as its fields offer them; the section itself only an angle.
      if (partType == kSubKindEdgeLine && kind != 2) return kToolEdgeMove;
      if (partType == kSubKindSectionLine && kind == 0) return kToolEdgeMove;
      // Reached by an edge line with an angle, by a section line with a measure or an angle, and
      // by every other sub-kind: an angle goes to the edge tool, the rest has no tool.
      return kind == 2 ? kToolEdgeMove : 0;
    case kTypeAxsX:
      return kind == 2 ? 0 : kToolAxisMoveX;
    case kTypeAxsY:
      return kind == 2 ? 0 : kToolAxisMoveY;
    case kTypeAxsFre:
      return kind == 2 ? 0 : kToolAxisMoveFree;
    case kTypePnlAtc:
      // A placed part takes a typed measure or angle, but no plain values.
      return kind == 0 ? 0 : kToolPartsMove;
    default:
      break;
  }
  // For the remaining types the picked line alone decides: an edge line takes values and measures
  // but no angle, a section line takes values only.
  if (partType == kSubKindEdgeLine) return kind == 2 ? 0 : kToolEdgeMove;
  if (partType == kSubKindSectionLine) return kind == 0 ? kToolEdgeMove : 0;
  return 0;
}

}  // namespace

// Hands back the dialog that was set before, so that a caller can put it back afterwards.
CModelViewGUI::StageDialog CModelViewGUI::SetStageDialog(StageDialog dialog) {
  return std::exchange(StageDialogSlot(), std::move(dialog));
}

CModelViewGUI::CModelViewGUI(CModelViewDoc* doc) : CCamGUI(doc) {}

CModelViewDoc* CModelViewGUI::Doc() const { return static_cast<CModelViewDoc*>(m_pDoc); }

void* CModelViewGUI::Engine() const { return m_pDoc->m_engine; }

// Null while there is no engine document, which is why the handlers test it before they read or
// write the record.
CModelState* CModelViewGUI::State() const { return COrvModelApp::GetState(Engine()); }

CModelGUI* CModelViewGUI::EngineGUI() const { return COrvModelApp::GetGUI(Engine()); }

void CModelViewGUI::Redraw() { m_pDoc->RedrawAll(); }

// Redraws first and then brings the tree up to date; a document may have no tree.
void CModelViewGUI::RedrawAndUpdateTree() {
  m_pDoc->RedrawAll();
  if (m_pDoc->m_tree) m_pDoc->m_tree->ApplyChanges();
}

int CModelViewGUI::Tool(int event) { return Tool(m_tool, event); }

// Every event sent through here ends in a redraw when the export answers nonzero, so handlers need
// no Redraw of their own after it. DropTool calls the attach export instead and redraws by itself.
int CModelViewGUI::Tool(int tool, int event) {
  const int result = CallModelTool(tool, Engine(), &m_pc, event);
  if (result) Redraw();
  return result;
}

namespace {

// The flags the views clear before each command and input; the engine sets
// the ones that its call changes.
void ClearEventFlags(CModelState& state) {
  state.m_selectionChanged = 0;
  state.m_valueChanged = 0;
  state.m_measureChanged = 0;
  state.m_menu = 0;
  state.m_treeUpdate = 0;
  state.m_info = 0;
  state.m_openLight = 0;
  // The two pointers are only let go of here, not deleted.
  state.m_pEditAttach = nullptr;
  state.m_pEditParts = nullptr;
}

}  // namespace

// Runs the command under the engine's error guard. After a failure the answer is 0 whatever the
// command had done so far, and recovery is asked for without the throttle that Input passes.
int CModelViewGUI::Command(const std::string& name) {
  int result = 0;
  if (EngineCallFailed([&] { result = DoCommand(name); })) {
    m_pDoc->RecoverFromError(0);
    return 0;
  }
  return result;
}

int CModelViewGUI::Input(unsigned keyFlags, int x, int y, CRC* rc) {
  int result = 0;
  if (EngineCallFailed([&] {
        CModelState* state = State();
        CModelGUI* gui = EngineGUI();
        StoreInput(keyFlags, x, y, rc);
        // The pointer has to be in m_pc and in the engine's GUI before Execute, since the picks
        // and tool exports it calls are given m_pc.
        m_pc.SetPoint(x, y);
        if (gui != nullptr) gui->m_pointerPos.Set(x, y);
        if (state != nullptr) {
          ClearEventFlags(*state);
          // Cleared for input only: DoCommand calls ClearEventFlags too but leaves m_entryChanged
          // as it is.
          state->m_entryChanged = 0;
        }
        result = Execute();
      })) {
    m_pDoc->RecoverFromError(1);
    return 0;
  }
  // An input whose handler answers 0 leaves the tree alone. Select, create and measure handlers
  // answer 1 even when nothing happened, whereas MoveTool mostly passes on the engine's own
  // result.
  if (result == 0) return 0;
  if (m_pDoc->m_tree) m_pDoc->m_tree->ApplyChanges();
  return 1;
}

int CModelViewGUI::TempSelect(int tool, unsigned keyFlags, int x, int y, CRC* rc) {
  int result = 0;
  if (EngineCallFailed([&] { result = TempSelectWith(tool, kToolSelect, keyFlags, x, y, rc); })) {
    m_pDoc->RecoverFromError(0);
    return 0;
  }
  return result;
}

// Ends the running tool and begins the one given; giving the running tool again only switches it
// off. With 101 active, SetTool(200) sends the end input to 101 and the begin input to 200, and a
// second SetTool(200) ends 200 and answers kCommandClearsMode.
int CModelViewGUI::SetTool(int code) {
  // The code parameter is a copy, so SetTool(m_previousTool) still goes to the right tool although
  // this line overwrites the member.
  m_previousTool = m_tool;
  const int current = m_tool;
  if (current != 0) {
    m_input = kInputEnd;
    // The end input must reach the old tool while m_tool still names it, because Execute chooses
    // the handler by m_tool.
    Execute();
  }
  if (code == current) return kCommandClearsMode;
  m_tool = code;
  m_input = kInputBegin;
  m_valueEntry = 0;
  if (CModelGUI* gui = EngineGUI()) {
    gui->m_valuesEntry = 0;
    gui->m_measureEntry = 0;
    gui->m_angleEntry = 0;
  }
  // MoveTool answers its begin input with 0, so starting a move tool does not report a mode as
  // set; select and create tools answer 1 and do.
  return Execute() != 0 ? kCommandSetsMode : 0;
}

// Tries the name against the tool table, the immediate commands, the single commands and the edit
// actions, in that order, and passes what is left to the base GUI. The flags are cleared first, so
// whatever the command raises can still be read after it returns.
int CModelViewGUI::DoCommand(const std::string& name) {
  CModelState* state = State();
  if (state != nullptr) ClearEventFlags(*state);

  // AxsAddX and AxsAddY cross over on purpose: the command named for one
  // axis begins the tool that adds the lines of the other axis.
  static const std::pair<const char*, int> kToolCommands[] = {
      {"Select", kToolSelect},           {"MdlWalDrw", kToolWall},
      {"MdlWalPly", kToolWallPoly},      {"MdlWalRct", kToolWallRect},
      {"MdlWalSel", kToolWallSelect},    {"MdlWalMov", kToolWallMove},
      {"MdlClm", kToolColumn},           {"MdlClmSel", kToolColumnSelect},
      {"MdlClmMov", kToolColumnMove},    {"MdlBemHor", kToolBeamHorizontal},
      {"MdlBemVer", kToolBeamVertical},  {"MdlBemSel", kToolBeamSelect},
      {"MdlBemMov", kToolBeamMove},      {"MdlAxsSel", kToolAxisSelect},
      {"AxsAddX", kToolAxisAddY},        {"AxsAddY", kToolAxisAddX},
      {"AxsAddFre", kToolAxisAddFree},   {"AxsMovX", kToolAxisMoveX},
      {"AxsMovY", kToolAxisMoveY},       {"AxsMovFre", kToolAxisMoveFree},
      {"MdlRomSel", kToolRoomSelect},    {"MdlEdgAdd", kToolEdgeAdd},
      {"MdlEdgMov", kToolEdgeMove},      {"MdlDrwSel", kToolDrawSelect},
      {"MdlDrwRct", kToolDrawRect},      {"MdlDrwCir", kToolDrawCircle},
      {"MdlDrwPly", kToolDrawPoly},      {"MdlPrtMov", kToolPartsMove},
      {"MsrAxsSel", kToolMeasureSelect}, {"MsrTgtSel", kToolTargetSelect},
  };
  for (const auto& [command, tool] : kToolCommands) {
    if (name == command) return SetTool(tool);
  }

  // Immediate commands that redraw afterwards, and what each does first.
  static const std::pair<const char*, int (*)(CModelViewGUI&)> kRedrawCommands[] = {
      {"MdlEdgDir",
       [](CModelViewGUI& gui) {
         if (CModelState* s = gui.State()) s->m_sectionMode = s->m_sectionMode ? 0 : 1;
         return 0;
       }},
      {"MdlDrwThr", [](CModelViewGUI& gui) { return COrvModelApp::DrawThrough(gui.Engine()); }},
      {"MdlRomFlr", [](CModelViewGUI& gui) { return COrvModelApp::SlopeSelect(gui.Engine(), 0); }},
      {"MdlRomCel", [](CModelViewGUI& gui) { return COrvModelApp::SlopeSelect(gui.Engine(), 1); }},
      {"MdlCelEvn", [](CModelViewGUI&) { return COrvModelApp::SlopeChange(0); }},
      {"MdlCelZig", [](CModelViewGUI&) { return COrvModelApp::SlopeChange(1); }},
      {"MdlCelUne", [](CModelViewGUI&) { return COrvModelApp::SlopeChange(2); }},
      {"MdlCelRof", [](CModelViewGUI&) { return COrvModelApp::SlopeChange(3); }},
      {"MdlCelStp", [](CModelViewGUI&) { return COrvModelApp::SlopeChange(4); }},
      {"MdlCelDom", [](CModelViewGUI&) { return COrvModelApp::SlopeChange(5); }},
      {"MdlEnvDef", [](CModelViewGUI& gui) { return COrvModelApp::OpenEnv(gui.Engine()); }},
      {"MdlWalDef", [](CModelViewGUI& gui) { return COrvModelApp::OpenDef(gui.Engine(), COrvModelApp::kDefWall); }},
      {"MdlClmDef", [](CModelViewGUI& gui) { return COrvModelApp::OpenDef(gui.Engine(), COrvModelApp::kDefColumn); }},
      {"MdlBemDef", [](CModelViewGUI& gui) { return COrvModelApp::OpenDef(gui.Engine(), COrvModelApp::kDefBeam); }},
      {"MdlDrwDef", [](CModelViewGUI& gui) { return COrvModelApp::OpenDef(gui.Engine(), COrvModelApp::kDefHole); }},
      {"MdlRomDef", [](CModelViewGUI& gui) { return COrvModelApp::OpenDef(gui.Engine(), COrvModelApp::kDefRoom); }},
      {"MdlWalAtv", [](CModelViewGUI& gui) { return COrvModelApp::OpenPrp(gui.Engine(), nullptr, nullptr); }},
      {"MdlClmAtv", [](CModelViewGUI& gui) { return COrvModelApp::OpenPrp(gui.Engine(), nullptr, nullptr); }},
      {"MdlBemAtv", [](CModelViewGUI& gui) { return COrvModelApp::OpenPrp(gui.Engine(), nullptr, nullptr); }},
      {"MdlRomAtv", [](CModelViewGUI& gui) { return COrvModelApp::OpenPrp(gui.Engine(), nullptr, nullptr); }},
      {"MsrAxsDel", [](CModelViewGUI& gui) { return COrvModelApp::MsrAxisSelect(gui.Engine(), nullptr); }},
  };
  for (const auto& [command, action] : kRedrawCommands) {
    if (name == command) {
      // The action's own result is dropped: these commands redraw and answer 0 whether or not the
      // engine changed something.
      action(*this);
      RedrawAndUpdateTree();
      return 0;
    }
  }

  if (name == "MdlValBgn") return BeginTypedValue(0);
  if (name == "MdlMsrBgn") return BeginTypedValue(1);
  if (name == "MdlAglBgn") return BeginTypedValue(2);
  // Without a render context this test and the one for CamSav fail, and the name travels on to the
  // base GUI.
  if (name == "CamSnp" && m_pRC != nullptr) {
    const CBox3D box = COrvModelApp::GetActiveBB(Engine());
    if (!box.IsValid()) return 0;
    m_pRC->camera.Fit(box);
    m_pRC->SetProjection();
    m_pRC->LookAt();
    RedrawAndUpdateTree();
    return 0;
  }
  if (name == "CamSav" && m_pRC != nullptr) {
    COrvModelApp::AddCamera(Engine(), &m_pRC->camera);
    RedrawAndUpdateTree();
    return 0;
  }
  if (name == "MdlLgtWiz") {
    if (state == nullptr) return 0;
    // The wizard works on a copy. Only a confirmed wizard writes it back to the state, so a
    // cancelled one leaves every setting as it was.
    CLightSetup setup;
    setup.quality = state->m_lightQuality;
    setup.useDaylight = state->m_lightSwitch1;
    setup.useDimming = state->m_lightSwitch2;
    setup.dateTime = state->m_lightTime;
    setup.northAngle = state->m_lightNorth;
    setup.windowMode = state->m_lightWindow;
    if (COrvLightApp::OpenLgtWiz(&setup)) {
      state->m_lightQuality = setup.quality;
      state->m_lightSwitch1 = setup.useDaylight;
      state->m_lightSwitch2 = setup.useDimming;
      state->m_lightTime = setup.dateTime;
      state->m_lightNorth = setup.northAngle;
      state->m_lightWindow = setup.windowMode;
      theApp.m_state.m_time = setup.dateTime;
      // Raised after ClearEventFlags has run for this command; it stays up until the next command
      // or input clears it.
      if (setup.windowMode != CLightSetup::kNoWindow) state->m_openLight = 1;
    }
    return 0;
  }
  if (name == "MdlSavStg") {
    // The dialog is copied out of the slot, so exchanging the slot while it is open does not touch
    // the one that runs. Without a dialog the command does nothing.
    if (const StageDialog dialog = StageDialogSlot()) dialog(*Doc());
    return 0;
  }
  static const std::pair<const char*, int> kEditActions[] = {
      {"UnSelect", kActionUnSelect}, {"Delete", kActionDelete}, {"Undo", kActionUndo}, {"Redo", kActionRedo}};
  for (const auto& [command, action] : kEditActions) {
    if (name == command) {
      EditAction(action);
      RedrawAndUpdateTree();
      return 0;
    }
  }
  return CCamGUI::Command(name);
}

// Starts the move tool that takes typed input for the active element. Unlike SetTool it sends
// kInputBeginTyped and sets m_valueEntry, which makes MoveTool ignore drags, releases and escape
// until another tool is set.
int CModelViewGUI::BeginTypedValue(int kind) {
  const CModelState* state = State();
  if (state == nullptr) return 0;
  m_previousTool = m_tool;
  const int chosen = TypedValueTool(state->m_selType, state->m_selSubKind, kind);
  // Plain values for a tool that already runs go on in it, with no end and no new begin. A measure
  // or an angle asked for twice switches the tool off instead, a few lines below.
  if (kind == 0 && chosen == m_tool) return 1;
  const int current = m_tool;
  if (current != 0) {
    m_input = kInputEnd;
    Execute();
  }
  if (kind != 0 && chosen == current) return kCommandClearsMode;
  // May be 0, as for the angle of a wall: the old tool has ended by then and the input goes to the
  // base GUI.
  m_tool = chosen;
  m_input = kInputBeginTyped;
  m_valueEntry = kind == 0 ? 1 : 2;
  if (CModelGUI* gui = EngineGUI()) {
    // One of the three flags is set for kinds 0 to 2, while m_valueEntry only tells plain values
    // (1) from a measure or an angle (2).
    gui->m_valuesEntry = kind == 0 ? 1 : 0;
    gui->m_measureEntry = kind == 1 ? 1 : 0;
    gui->m_angleEntry = kind == 2 ? 1 : 0;
  }
  return Execute() != 0 ? 1 : 0;
}

// First lets the running tool take back or finish what it shows, then acts on the document unless
// that was already the whole effect. With a wall begun, Undo only drops the begun wall; a second
// Undo reaches the engine's history.
void CModelViewGUI::EditAction(int action) {
  // Both are read before anything is sent, because send overwrites m_input and the tool's answer
  // may clear the start point.
  const int lastInput = m_input;
  const CModelGUI* gui = EngineGUI();
  const bool started = gui != nullptr && gui->m_started;
  const auto send = [this](int input) {
    m_input = input;
    Execute();
  };
  bool done = true;
  // While a tool holds a start point, the action only takes it back with the
  // shape it shows, whether the pointer last moved or let go of a drag: a
  // start point kept through an undo would begin the next shape where the
  // undone one began.
  switch (m_tool) {
    case kToolWall:
    case kToolWallPoly:
    case kToolWallRect:
    case kToolColumn:
      if (started) {
        send(kInputEscape);
        done = false;
      } else if (lastInput == kInputValueTyped) {
        // A typed value with no start point held ends the tool altogether, which CreateTool
        // answers by setting m_tool to 0.
        send(kInputEnd);
        done = false;
      }
      break;
    case kToolBeamHorizontal:
    case kToolBeamVertical:
    case kToolAxisAddX:
    case kToolAxisAddY:
    case kToolAxisAddFree:
    case kToolEdgeAdd:
    case kToolDrawRect:
    case kToolDrawCircle:
      // Unselect drops the begun shape and still goes on to clear the selection; the other actions
      // stop once the shape is taken back.
      if (action == kActionUnSelect) {
        send(kInputEscape);
      } else if (started || lastInput == kInputValueTyped) {
        send(kInputEscape);
        done = false;
      }
      break;
    case kToolWallMove:
    case kToolColumnMove:
    case kToolBeamMove:
    case kToolAxisMoveX:
    case kToolAxisMoveY:
    case kToolAxisMoveFree:
    case kToolEdgeMove:
    case kToolPartsMove:
      if (lastInput == kInputMove) send(kInputEscape);
      if (lastInput == kInputValueTyped) send(kInputEnd);
      // Undo and redo do not reach the engine while a move tool runs: at most they take back the
      // drag or the typed value. Unselect and delete go on after that.
      done = action == kActionUnSelect || action == kActionDelete;
      break;
    case kToolDrawPoly:
      if (action == kActionUnSelect) send(kInputEscape);
      break;
    default:
      break;
  }
  if (!done) return;
  switch (action) {
    case kActionUnSelect:
      COrvModelApp::UnSelect(Engine());
      break;
    case kActionDelete:
      COrvModelApp::DeleteElm(Engine());
      break;
    case kActionUndo:
      COrvModelApp::Undo(Engine());
      break;
    case kActionRedo:
      COrvModelApp::Redo(Engine());
      break;
    default:
      break;
  }
}

// The groups of tools share no code, so the order of the tests does not matter. A tool code in
// none of them, 0 included, belongs to the camera GUI.
int CModelViewGUI::Execute() {
  if (IsSelectTool(m_tool)) return SelectTool();
  if (IsCreateTool(m_tool)) return CreateTool();
  if (IsMoveTool(m_tool)) return MoveTool();
  if (m_tool == kToolMeasureSelect) return MeasureSelectTool();
  if (IsDropTool(m_tool)) return DropTool();
  return CCamGUI::Execute();
}

// Type and list are cleared together, because some readers test m_preType and others whether the
// list is empty.
void CModelViewGUI::ClearPointerPick() {
  if (CModelState* state = State()) {
    state->m_preType = 0;
    state->m_preselection.clear();
  }
}

// The engine reads the filter from the state record, so it is set before the call. The result
// comes back the same way, in m_preType, m_preselection and m_prePoint, and replaces that of the
// pick before.
void CModelViewGUI::Pick(int filter) {
  if (CModelState* state = State()) state->m_pickFilter = filter;
  ModelTools().select(Engine(), &m_pc);
}

// Leaves its result in the preselection for DropTool. The drop source is cast without a check, so
// this may run only for kToolDropPart, whose source is a CParts.
void CModelViewGUI::PickPartTarget() {
  // A part that stands on floors may stand on a placed part; one for walls
  // or ceilings, and a part equal to the placed one, go where they went
  // before: onto the surface under the pointer.
  const auto* dragged = static_cast<const CParts*>(m_dropSource);
  if (dragged->m_carrierKind == CParts::kCarrierFloor) {
    const uint8_t mode = m_pc.pickMode;
    // The extra bit must hold for this one pick only; the saved mode goes back straight after it,
    // so later picks do not hit placed parts.
    m_pc.pickMode |= CPC::kPickAttachedParts;
    Pick(kFilterPlacedParts);
    m_pc.pickMode = mode;
    // A placed part is kept when its shapes were hit: the engine then has
    // their face (a lamp is hit by its box and holds nothing).
    const CModelState* state = State();
    const auto* placed = state != nullptr && state->m_preType == kTypePnlAtc && state->m_preselection.size() > 1
                             ? static_cast<const CAttach*>(state->m_preselection.front())
                             : nullptr;
    const auto* carrier = placed != nullptr ? dynamic_cast<const CParts*>(placed->m_pElm) : nullptr;
    // Returning here keeps the placed part as the target. Otherwise its pick is cleared, so that
    // it cannot pass for a surface under the pointer.
    if (carrier != nullptr && carrier->IsEqual(*dragged) == 0) return;
    ClearPointerPick();
  }
  Pick(kFilterDrop);
}

// Picks up to three times: the panel, then a placed part, then the panel again when the part is no
// surface shape or lies too far behind. The third pick is needed because the second replaced the
// result of the first.
void CModelViewGUI::PickMaterialTarget() {
  // A surface shape (加工面) stands before its panel, whose outline goes on
  // behind it: a shape hit in front of every panel is the target, so that
  // the material goes on its faces rather than on the panel behind. Placed
  // parts are picked through the walls, so a shape behind a nearer panel
  // (inside a closed room seen from outside) leaves the panel the target.
  Pick(kFilterDrop);
  const CModelState* state = State();
  if (state == nullptr || m_pc.camera == nullptr) return;
  const CVector3D eye = m_pc.camera->m_eye;
  const CVector3D view = (m_pc.camera->m_target - eye).GetUnit();
  // Taken before the second pick overwrites m_preType and m_prePoint. With no panel hit the depth
  // means nothing, and the comparison below tests panelHit first.
  const bool panelHit = state->m_preType != 0;
  const double panelDepth = (state->m_prePoint - eye).Dot(view);
  const uint8_t mode = m_pc.pickMode;
  m_pc.pickMode |= CPC::kPickAttachedParts;
  Pick(kFilterPlacedParts);
  m_pc.pickMode = mode;
  const auto* placed = state->m_preType == kTypePnlAtc && !state->m_preselection.empty()
                           ? static_cast<const CAttach*>(state->m_preselection.front())
                           : nullptr;
  const auto* shape = placed != nullptr && IsSurfaceShape(placed->m_pElm) ? static_cast<const CParts*>(placed->m_pElm)
                                                                          : nullptr;
  if (shape != nullptr) {
    // A recess lies behind the panel's face, which is hit across the cut:
    // the shape counts as the nearer within its own size.
    const CBox3D& box = shape->m_box;
    const double size = box.IsValid() ? (box.max - box.min).Length() : 0.0;
    // Depths are measured along the view direction. With the panel at 5.0 and a box diagonal of
    // 0.3, a shape hit at 5.2 is below 5.3 and stays the target; one hit at 6.0 gives way to the
    // panel.
    if (!panelHit || (state->m_prePoint - eye).Dot(view) < panelDepth + size) return;
  }
  ClearPointerPick();
  Pick(kFilterDrop);
}

// Switches snapping to the chosen axes off and remembers the setting for RestoreAxisSnap. A second
// hold before the restore would remember the 0 written here and lose the user's setting.
void CModelViewGUI::HoldAxisSnap(bool x, bool y) {
  CModelState* state = State();
  if (state == nullptr) return;
  if (x) {
    m_savedGridX = state->m_snapAxisX;
    state->m_snapAxisX = 0;
  }
  if (y) {
    m_savedGridY = state->m_snapAxisY;
    state->m_snapAxisY = 0;
  }
}

// May run twice in a row, as it does when a released axis drag restores and SetTool then ends the
// tool: the saved value is not used up.
void CModelViewGUI::RestoreAxisSnap(bool x, bool y) {
  CModelState* state = State();
  if (state == nullptr) return;
  if (x) state->m_snapAxisX = m_savedGridX;
  if (y) state->m_snapAxisY = m_savedGridY;
}

// True when the picked element, the plane, the set state or the place differs from the last
// preview taken, and always on the first call after m_lastPreview was reset. It remembers the new
// place only when it answers true.
bool CModelViewGUI::TakePreviewPoint() {
  const CModelState* state = State();
  if (state == nullptr) return false;
  PreviewPlace now;
  now.element = state->m_preselection.empty() ? nullptr : state->m_preselection.front();
  now.plane = state->m_pSnapPlane;
  now.set = state->m_cursor.IsSet();
  // The cursor lies in its plane's own frame, where the middles of all
  // floors and ceilings are one point: it is compared in the world, and
  // only when it is set.
  if (now.set) now.point = now.plane != nullptr ? now.plane->Transform(state->m_cursor.point) : state->m_cursor.point;
  if (m_lastPreview.has_value()) {
    const PreviewPlace& last = *m_lastPreview;
    // The distance runs from the last preview, not from the last pointer position, so slow
    // movement adds up: steps of 0.0004 give nothing at 0.0004 and 0.0008, and a new preview at
    // 0.0012.
    if (last.element == now.element && last.plane == now.plane && last.set == now.set &&
        (!now.set || (now.point - last.point).Length() < kPreviewDistance)) {
      return false;
    }
  }
  m_lastPreview = now;
  return true;
}

// Beams pick their point here instead of leaving it to the export: the old pick is cleared, the
// new one made, the cursor computed from it, and the move event sent only when TakePreviewPoint
// sees a change.
void CModelViewGUI::PreviewBeamPoint() {
  SetHitOrder();
  ClearPointerPick();
  Pick(kFilterBeamPoint);
  COrvModelApp::GetPoint(Engine(), &m_pc);
  if (TakePreviewPoint()) Tool(kEventMove);
}

int CModelViewGUI::SelectTool() {
  CModelState* state = State();
  if (state == nullptr) return 1;
  const int filter = SelectFilter(m_tool);
  switch (m_input) {
    case kInputBegin:
      m_selecting = false;
      ClearPointerPick();
      m_pickReset = 0;
      m_pc.refSnap = 0;
      // SetTool stored the tool before this one here. Replacing it with the select tool itself
      // means that a later SetTool(m_previousTool) comes back to selecting.
      m_previousTool = m_tool;
      break;
    case kInputMove:
      // While a temporary selection is held, moving the pointer must not replace its pick with a
      // highlight.
      if (m_selecting) break;
      SetHitOrder();
      Pick(filter | kFilterHighlight);
      state->m_cursor.kind &= static_cast<uint8_t>(~kMarkDraw);
      Redraw();
      break;
    case kInputTempSelect:
      // Differs from a plain press only in these two settings, then picks like one. m_selecting
      // stays set until the button is released or escape comes.
      m_selecting = true;
      m_pc.refSnap = 1;
      [[fallthrough]];
    case kInputLButtonDown:
      SetHitOrder();
      Pick(filter);
      m_pc.planeSource = kPlaneOfSelection;
      COrvModelApp::GetPoint(Engine(), &m_pc);
      state->m_cursor.kind &= static_cast<uint8_t>(~kMarkDraw);
      m_pickReset = 0;
      Redraw();
      // Input cleared this flag before the handler ran, so it tells of this press alone.
      state->m_selectionChanged = 1;
      break;
    case kInputLButtonUp:
    case kInputEscape:
      if (m_selecting) {
        m_selecting = false;
        state->m_pickedHandle = 0;
      }
      break;
    case kInputDoubleClick:
      COrvModelApp::OpenPrp(Engine(), nullptr, nullptr);
      break;
    case kInputEnd:
      m_tool = 0;
      ClearPointerPick();
      break;
    default:
      break;
  }
  return 1;
}

int CModelViewGUI::CreateTool() {
  CModelState* state = State();
  CModelGUI* gui = EngineGUI();
  if (state == nullptr || gui == nullptr) return 1;
  const int tool = m_tool;
  const bool beam = tool == kToolBeamHorizontal || tool == kToolBeamVertical;
  switch (m_input) {
    case kInputBegin:
      // The engine's wall, column and beam tools serve both for creating and moving; 0 makes them
      // create, and MoveTool sets 1.
      if (UsesMoveByte(tool)) gui->m_moveMode = 0;
      if (tool == kToolWallPoly) gui->m_continuous = 1;
      if (beam) state->m_command = tool;
      HoldAxisSnap(tool == kToolAxisAddX, tool == kToolAxisAddY);
      m_previousTool = tool;
      // Makes the first beam preview of this run count as new even over the place where the last
      // run stopped.
      m_lastPreview.reset();
      Tool(kEventBegin);
      break;
    case kInputMove:
      if (beam) {
        PreviewBeamPoint();
      } else {
        // Wall and column tools change only walls, columns and the rooms they
        // close, which the engine's change tracking bounds.
        const TrackedStep step(*Doc(), IsStructureTool(tool));
        Tool(kEventMove);
      }
      break;
    case kInputLButtonDown:
      // Shift held or let go over a still pointer brings no move, yet picks
      // the wall's other face: the press picks again under its own keys.
      if (beam) PreviewBeamPoint();
      Tool(kEventClick);
      break;
    case kInputLButtonUp:
      // These tools commit when the button is let go. The wall, free axis and drawing tools send
      // nothing on release; their clicks reach the export one by one.
      if (tool == kToolColumn || beam || tool == kToolAxisAddX || tool == kToolAxisAddY || tool == kToolEdgeAdd) {
        Tool(kEventCommit);
      }
      break;
    case kInputRButtonDown:
    case kInputDoubleClick:
      if (tool == kToolWallPoly || tool == kToolDrawPoly) Tool(kEventCommitStop);
      break;
    case kInputValueTyped:
      Tool(kEventRebuild);
      break;
    case kInputValueEntered:
      Tool(kEventCommit);
      break;
    case kInputEnd:
      // Sent before m_tool is cleared, because Tool(event) takes the tool from m_tool. The lines
      // after it use the local copy to undo what the begin input set.
      Tool(kEventCancel);
      m_tool = 0;
      if (tool == kToolWallPoly) gui->m_continuous = 0;
      if (beam) state->m_command = 0;
      RestoreAxisSnap(tool == kToolAxisAddX, tool == kToolAxisAddY);
      break;
    case kInputEscape:
      // Drops the shape in progress but leaves the tool chosen: m_tool and the held snapping stay
      // until the end input.
      Tool(kEventEnd);
      break;
    default:
      break;
  }
  return 1;
}

// A drag begins, moves once DragStarted agrees, and on release or escape gives way to the previous
// tool. Typed input takes its own cases and is kept apart by m_valueEntry.
int CModelViewGUI::MoveTool() {
  CModelState* state = State();
  CModelGUI* gui = EngineGUI();
  if (state == nullptr || gui == nullptr) return 0;
  const int tool = m_tool;
  const auto restoreGrid = [&] { RestoreAxisSnap(tool == kToolAxisMoveX, tool == kToolAxisMoveY); };
  const auto backToPrevious = [&] {
    // m_tool still names the move tool here, so SetTool first sends it the end input. A wall drag
    // begun from Select thus sends commit, then end, which also resets m_moveMode, and then begins
    // tool 101 again.
    SetTool(m_previousTool);
    if (tool == kToolEdgeMove) state->m_pickedHandle = 0;
  };
  switch (m_input) {
    case kInputBegin:
      BeginDrag();
      if (UsesMoveByte(tool)) gui->m_moveMode = 1;
      HoldAxisSnap(tool == kToolAxisMoveX, tool == kToolAxisMoveY);
      Tool(kEventBegin);
      return 0;
    case kInputMove:
      if (m_valueEntry == 0 && DragStarted()) {
        // What a drag moves, and the walls and rooms that follow it, the
        // engine's change tracking bounds; an edge of a floor or ceiling may
        // reshape the common section under every room, which it does not.
        const TrackedStep step(*Doc(), tool != kToolEdgeMove);
        return Tool(kEventMove);
      }
      return 0;
    case kInputLButtonUp: {
      if (m_valueEntry != 0) return 0;
      const int result = Tool(kEventCommit);
      restoreGrid();
      backToPrevious();
      return result;
    }
    case kInputBeginTyped:
      if (UsesMoveByte(tool)) gui->m_moveMode = 1;
      return Tool(kEventBegin);
    case kInputValueTyped:
      return Tool(kEventRebuild);
    case kInputValueEntered: {
      const int result = Tool(kEventCommit);
      m_tool = 0;
      return result;
    }
    case kInputEnd: {
      const int result = Tool(kEventEnd);
      restoreGrid();
      if (UsesMoveByte(tool)) gui->m_moveMode = 0;
      m_tool = 0;
      return result;
    }
    case kInputEscape: {
      if (m_valueEntry != 0) return 0;
      const int result = Tool(kEventEnd);
      restoreGrid();
      backToPrevious();
      return result;
    }
    default:
      return 0;
  }
}

// Highlights measure lines under the pointer and picks one on a press. It hands m_pc straight to
// MsrAxisSelect, which the MsrAxsDel command calls with null instead, and redraws after each pick.
int CModelViewGUI::MeasureSelectTool() {
  CModelState* state = State();
  if (state == nullptr) return 1;
  const auto select = [&](int filter) {
    state->m_pickFilter = filter;
    COrvModelApp::MsrAxisSelect(Engine(), &m_pc);
    Redraw();
  };
  switch (m_input) {
    case kInputBegin:
      m_selecting = false;
      ClearPointerPick();
      m_pc.refSnap = 0;
      break;
    case kInputMove:
      if (m_selecting) break;
      SetHitOrder();
      select(kFilterMeasureHighlight);
      break;
    case kInputLButtonDown:
      // Set before the pick so that moves with the button down leave it alone; release or escape
      // lets highlighting go on.
      m_selecting = true;
      m_pc.faceFlags = CPC::kFrontFaces;
      select(kFilterMeasure);
      break;
    case kInputLButtonUp:
    case kInputEscape:
      m_selecting = false;
      break;
    case kInputEnd:
      m_tool = 0;
      ClearPointerPick();
      break;
    default:
      break;
  }
  return 1;
}

// Drives a drag from the GUI's drop source: previews while it moves, then commits or ends and
// returns to the previous tool. Without a drop source it answers 0 and does nothing.
int CModelViewGUI::DropTool() {
  CModelState* state = State();
  if (m_dropSource == nullptr || state == nullptr) return 0;
  const int tool = m_tool;
  const auto call = [&](int event) { return ModelTools().attach(tool, Engine(), m_dropSource, event); };
  const auto finish = [&](int event) {
    state->m_cursor.kind = 0;
    state->m_preselection.clear();
    call(event);
    // What the drop did, or why it was refused, stays in the status bar:
    // the tool that comes back (the wall tool) would show its own heading.
    const std::string told = state->m_statusText;
    Redraw();
    // Cleared before SetTool, which would otherwise send the end input to this tool and run finish
    // a second time.
    m_tool = 0;
    state->m_command = 0;
    SetTool(m_previousTool);
    if (event == kEventCommit) state->m_statusText = told;
  };
  switch (m_input) {
    case kInputBegin:
      state->m_command = tool;
      if (tool != kToolDropPart) m_lastDropTarget = nullptr;
      m_lastPreview.reset();
      call(kEventBegin);
      m_pc.planeSource = kPlaneOfDrop;
      if (tool == kToolDropPart) m_pc.refSnap = 1;
      break;
    case kInputMove: {
      SetHitOrder();
      ClearPointerPick();
      if (tool == kToolDropPart) {
        PickPartTarget();
        state->m_switch = 0;
        COrvModelApp::GetPoint(Engine(), &m_pc);
        state->m_switch = 1;
        // The place of a part matters, so its preview follows the cursor. Material and texture go
        // onto an element as a whole, and their preview is made again only when the element under
        // the pointer changes.
        if (TakePreviewPoint()) {
          call(kEventPreview);
          Redraw();
        }
      } else {
        if (tool == kToolDropMaterial) {
          PickMaterialTarget();
        } else {
          Pick(kFilterDrop);
        }
        CElement* hit = state->m_preselection.empty() ? nullptr : state->m_preselection.front();
        // Leaving an element for empty space counts as a change too, since hit is then null, so
        // the export is called once more. A drag that starts over nothing calls no preview until
        // it meets an element.
        if (hit != m_lastDropTarget) {
          call(kEventPreview);
          Redraw();
          m_lastDropTarget = hit;
        }
      }
      break;
    }
    case kInputLButtonUp:
      finish(kEventCommit);
      break;
    case kInputEnd:
    case kInputEscape:
      finish(kEventEnd);
      break;
    default:
      break;
  }
  return 1;
}
