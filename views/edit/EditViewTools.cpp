/*
 * Turns the input phase in m_input into engine events for the tool in m_tool. ExecuteEditTool
 * picks one of three handlers: DragTool and AddFixedTool send their events through DragExport,
 * while DropTool first picks what lies under the cursor and then calls the engine for the dragged
 * object. m_previousTool is the tool to return to after a drag or drop, and m_valueEntry is set
 * while numbers are typed. RunWith feeds in a phase by hand, so SetValueTool and FinishToolFor can
 * end a tool without real input.
 */
#include "core/scene/element/ElementType.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "edit/app/EditApp.h"
#include "edit/pick/SelectPick.h"
#include "edit/state/EditState.h"
#include "edit/tool/ToolEvent.h"
#include "views/edit/EditEngine.h"
#include "views/edit/EditViewDoc.h"
#include "views/edit/EditViewGUI.h"

namespace {

// Pick filters of the drops: a part lands on attach surfaces and faces,
// the others on faces.
constexpr int kFilterDropPart = edt::kPickHover | edt::kPickFaces | edt::kPickSurfaces;
constexpr int kFilterDropOther = edt::kPickHover | edt::kPickFaces;

// The range test relies on the order of the tool codes: the size and item tools, dragged and
// typed, lie between these two ends.
bool IsDragTool(int tool) {
  return tool == kEditToolSurfaceMove || tool == kEditToolFixedMove ||
         (tool >= kEditToolSizeDrag && tool <= kEditToolItemTyped);
}

bool IsAddFixedTool(int tool) { return tool >= kEditToolFixedAddX && tool <= kEditToolFixedAddZ; }

bool IsDropTool(int tool) {
  return tool == kEditToolDropPart || (tool >= kEditToolDropLamp && tool <= kEditToolDropTexture);
}

}  // namespace

// Chooses the engine call from m_tool and hands the event on. Without a GUI, or for a tool it does
// not know, the result is 0; the document is redrawn when the engine answers nonzero.
int CEditViewGUI::DragExport(int event) {
  void* engine = m_pDoc->m_engine;
  CEditGUI* gui = COrvEditApp::GetGUI(engine);
  if (gui == nullptr) return 0;
  int result = 0;
  switch (m_tool) {
    case kEditToolSurfaceMove:
      result = COrvEditApp::AttachPanel(engine, &m_pc, event);
      break;
    case kEditToolFixedMove:
      gui->m_mouseMode = 1;
      result = COrvEditApp::StretchBox(engine, &m_pc, event);
      break;
    case kEditToolSizeDrag:
    case kEditToolSizeTyped:
      // The dragged and the typed variant share one engine call, so the mode set ahead of it is
      // what tells them apart.
      gui->m_mouseMode = m_tool == kEditToolSizeDrag ? 1 : 0;
      result = COrvEditApp::SizeBox(engine, &m_pc, event);
      break;
    case kEditToolItemDrag:
    case kEditToolItemTyped:
      gui->m_mouseMode = m_tool == kEditToolItemDrag ? 1 : 0;
      result = COrvEditApp::Parts(engine, &m_pc, event);
      break;
    default:
      if (IsAddFixedTool(m_tool)) {
        gui->m_mouseMode = 0;
        result = COrvEditApp::StretchBox(engine, &m_pc, event);
      }
      break;
  }
  if (result != 0) m_pDoc->RedrawAll();
  return result;
}

void CEditViewGUI::RunWith(int input) {
  m_input = input;
  Execute();
}

// A drag ended by the mouse or Escape goes back to m_previousTool through SetTool; a typed value
// or kInputEnd just clears m_tool.
int CEditViewGUI::DragTool() {
  switch (m_input) {
    case kInputBegin:
      BeginDrag();
      DragExport(edt::kEventBegin);
      // The item tools answer 0 here although their begin event was sent; the other drag tools
      // answer 1.
      return m_tool == kEditToolItemDrag || m_tool == kEditToolItemTyped ? 0 : 1;
    case kInputBeginTyped:
      DragExport(edt::kEventBegin);
      break;
    case kInputMove:
      // While a value is being typed the mouse must not change it, so moves, button releases and
      // Escape are ignored until m_valueEntry is 0.
      if (m_valueEntry == 0 && DragStarted()) DragExport(edt::kEventMove);
      break;
    case kInputLButtonUp:
      if (m_valueEntry == 0) {
        DragExport(edt::kEventCommit);
        SetTool(m_previousTool);
      }
      break;
    case kInputValueTyped:
      DragExport(edt::kEventTyped);
      break;
    case kInputValueEntered:
      DragExport(edt::kEventCommit);
      m_tool = 0;
      break;
    case kInputEnd:
      DragExport(edt::kEventEnd);
      m_tool = 0;
      break;
    case kInputEscape:
      if (m_valueEntry == 0) {
        DragExport(edt::kEventEnd);
        SetTool(m_previousTool);
      }
      break;
    default:
      break;
  }
  return 1;
}

// Unlike DragTool, a commit or Escape leaves m_tool set, so the next move goes to the same tool;
// kInputEnd clears it.
int CEditViewGUI::AddFixedTool() {
  CEditGUI* gui = COrvEditApp::GetGUI(m_pDoc->m_engine);
  if (gui == nullptr) return 1;
  switch (m_input) {
    case kInputBegin:
      // The offset from kEditToolFixedAddX is added to kTypeStcBX, so the X tool gives kTypeStcBX
      // itself and the Z tool a code further on. Both enums must keep the same axis order.
      gui->m_axisCode = static_cast<uint8_t>(kTypeStcBX + (m_tool - kEditToolFixedAddX));
      DragExport(edt::kEventBegin);
      break;
    case kInputMove:
      DragExport(edt::kEventMove);
      break;
    case kInputLButtonDown:
      DragExport(edt::kEventPress);
      break;
    case kInputLButtonUp:
    case kInputValueEntered:
      DragExport(edt::kEventCommit);
      break;
    case kInputValueTyped:
      DragExport(edt::kEventTyped);
      break;
    case kInputEnd:
      DragExport(edt::kEventEnd);
      m_tool = 0;
      break;
    case kInputEscape:
      DragExport(edt::kEventEnd);
      break;
    default:
      break;
  }
  return 1;
}

int CEditViewGUI::DropTool() {
  CEditState* state = State();
  void* engine = m_pDoc->m_engine;
  if (m_dropSource == nullptr || state == nullptr) return 0;
  const int tool = m_tool;
  // m_dropSource is an untyped pointer, so the tool code alone decides the cast. The source must
  // be set to match the tool; the default case is the texture.
  const auto call = [&](int event) {
    switch (tool) {
      case kEditToolDropPart:
        return COrvEditApp::Attach(engine, static_cast<CParts*>(m_dropSource), event);
      case kEditToolDropLamp:
        return COrvEditApp::AttachLamp(engine, static_cast<CLamp*>(m_dropSource), event);
      case kEditToolDropMaterial:
        return COrvEditApp::AttachMtl(engine, static_cast<CMaterial*>(m_dropSource), event);
      default:
        return COrvEditApp::AttachTxt(engine, static_cast<CTexture*>(m_dropSource), event);
    }
  };
  const auto clear = [&] {
    state->m_dropPoint.kind = COptVector3D::kUnset;
    state->m_hoverKind = 0;
    state->m_hoverList.clear();
  };
  // The hover state is cleared before the engine gets the last event, and m_tool is already 0 when
  // SetTool restores the previous tool.
  const auto finish = [&](int event) {
    clear();
    call(event);
    m_pDoc->RedrawAll();
    m_tool = 0;
    SetTool(m_previousTool);
  };
  switch (m_input) {
    case kInputBegin:
      state->m_toolCode = tool;
      call(edt::kEventBegin);
      // Material and texture drops compare with m_lastHovered, so a value left from an earlier
      // drop would hide the first change.
      if (tool != kEditToolDropPart) m_lastHovered = nullptr;
      break;
    case kInputMove: {
      clear();
      m_pc.SetPoint(m_x, m_y);
      SetHitOrder();
      state->m_pickMask = tool == kEditToolDropPart ? kFilterDropPart : kFilterDropOther;
      COrvEditApp::Select(engine, &m_pc);
      CElement* hovered = state->m_hoverList.empty() ? nullptr : state->m_hoverList.front();
      // A part or lamp follows the cursor, so each move is sent with the new drop point. A
      // material or texture depends on the element alone and is sent when that element changes.
      if (tool == kEditToolDropPart || tool == kEditToolDropLamp) {
        if (CEditGUI* gui = COrvEditApp::GetGUI(engine)) gui->m_dropPoint = state->m_dropPoint;
        call(edt::kEventDrag);
        m_pDoc->RedrawAll();
        m_lastHovered = hovered;
      } else if (hovered != m_lastHovered) {
        call(edt::kEventDrag);
        m_pDoc->RedrawAll();
        m_lastHovered = hovered;
      }
      break;
    }
    case kInputLButtonUp:
      finish(edt::kEventCommit);
      break;
    case kInputEnd:
    case kInputEscape:
      finish(edt::kEventEnd);
      break;
    default:
      break;
  }
  return 1;
}

int CEditViewGUI::SetValueTool(int code) {
  m_previousTool = m_tool;
  if (m_tool == code) return 1;
  // The old tool gets its end event while m_tool still names it; after the assignment below it
  // would go to the new tool.
  if (m_tool != 0) RunWith(kInputEnd);
  m_tool = code;
  m_input = kInputBeginTyped;
  const int begun = Execute();
  m_valueEntry = 1;
  return begun != 0 ? 1 : 0;
}

// Ends unfinished input before another operation; false tells the caller not to go on with it.
bool CEditViewGUI::FinishToolFor(int operation) {
  if (IsDragTool(m_tool)) {
    // DragTool ignores Escape while m_valueEntry is set, so typed input is ended with kInputEnd,
    // which it handles in either case.
    if (m_input == kInputMove) RunWith(kInputEscape);
    if (m_input == kInputValueTyped) RunWith(kInputEnd);
    // Under a drag tool undo and redo get false even when no drag was under way.
    return operation != kActionUndo && operation != kActionRedo;
  }
  if (IsAddFixedTool(m_tool)) {
    const CEditGUI* gui = COrvEditApp::GetGUI(m_pDoc->m_engine);
    // Moving the cursor alone does not count as adding; the engine's GUI must also report a drag.
    const bool adding = m_input == kInputMove && gui != nullptr && gui->m_dragging != 0;
    if (adding || m_input == kInputValueTyped) {
      RunWith(kInputEscape);
      return false;
    }
  }
  return true;
}

int CEditViewGUI::ExecuteEditTool() {
  if (IsDragTool(m_tool)) return DragTool();
  if (IsAddFixedTool(m_tool)) return AddFixedTool();
  if (IsDropTool(m_tool)) return DropTool();
  return kNotAnEditTool;
}
