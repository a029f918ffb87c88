/*
 * Runs the selection tool and the material and texture drops, each as a switch over the input
 * event in m_input. Both pick by setting a filter in the document's state and calling the engine's
 * Select, which works at the point stored in m_pc. A drop also reports its stages to the engine,
 * and at its end gives way to the tool used before it.
 */
#include "light/app/LightApp.h"
#include "light/doc/LgtDragTool.h"
#include "light/doc/LightState.h"
#include "platform/gl/GlWindow.h"
#include "views/light/LightViewDoc.h"
#include "views/light/LightViewGUI.h"

namespace {

// Pick filters: select, or only highlight what lies under the pointer.
constexpr int32_t kFilterSelect = 0x1;
// Holds the select bit too (0x10000 plus 0x1), so testing bit 0x1 alone does not tell the filters
// apart.
constexpr int32_t kFilterHighlight = 0x10001;

}  // namespace

void CLightViewGUI::SelectWith(int32_t filter) {
  CLightState* state = State();
  if (state == nullptr) return;
  SetHitOrder();
  // The filter reaches the engine through the state, not as an argument, so it is set before
  // Select.
  state->pickFlags = filter;
  COrvLightApp::Select(m_pDoc->m_engine, &m_pc);
  m_pDoc->RedrawAll();
}

int CLightViewGUI::SelectTool() {
  CLightState* state = State();
  switch (m_input) {
    case kInputBegin:
      m_selecting = 0;
      if (state != nullptr) {
        state->selectType = 0;
        state->selection.clear();
      }
      m_previousTool = kLightToolSelect;
      break;
    case kInputMove:
      // While the button is held, moves pick nothing and the pressed selection stays.
      if (m_selecting == 0) SelectWith(kFilterHighlight);
      break;
    case kInputLButtonDown:
    case kInputTempSelect:
      m_selecting = 1;
      SelectWith(kFilterSelect);
      break;
    case kInputLButtonUp:
    case kInputEscape:
      m_selecting = 0;
      break;
    case kInputEnd:
      m_tool = 0;
      if (state != nullptr) {
        state->selectType = 0;
        state->selection.clear();
      }
      break;
    default:
      break;
  }
  return 1;
}

int CLightViewGUI::DropTool() {
  CLightState* state = State();
  void* engine = m_pDoc->m_engine;
  if (m_dropSource == nullptr || state == nullptr) return 0;
  // Copied because finish zeroes m_tool before comparing against it.
  const int tool = m_tool;
  const auto attach = [&](int event) {
    if (tool == kLightToolDropMaterial) {
      return COrvLightApp::AttachMtl(engine, static_cast<CMaterial*>(m_dropSource), nullptr, event);
    }
    return COrvLightApp::AttachTxt(engine, static_cast<CTexture*>(m_dropSource), nullptr, event);
  };
  const auto clear = [&] {
    state->highlightType = 0;
    state->highlight.clear();
    state->selectType = 0;
    state->selection.clear();
  };
  const auto finish = [&] {
    m_pDoc->RedrawAll();
    // With m_tool zeroed first, SetTool records 0 as the previous tool, not the finished drop.
    state->toolId = 0;
    m_tool = 0;
    // Ended by a change of tool, the drop restores none: the new tool follows.
    SetTool(m_previousTool == tool ? 0 : m_previousTool);
  };
  switch (m_input) {
    case kInputBegin:
      m_lastHovered = nullptr;
      state->toolId = tool;
      attach(kDragStart);
      break;
    case kInputMove: {
      SetHitOrder();
      clear();
      state->pickFlags = kFilterHighlight;
      COrvLightApp::Select(engine, &m_pc);
      CElement* hovered = state->highlight.empty() ? nullptr : state->highlight.front();
      // Moves within one element neither report nor redraw; moving off to empty space does, as
      // hovered becomes null.
      if (hovered != m_lastHovered) {
        attach(kDragOver);
        m_pDoc->RedrawAll();
        m_lastHovered = hovered;
      }
      break;
    }
    case kInputLButtonUp:
      // Attached before clear, while the highlight list still holds the element under the pointer;
      // an ended or escaped drop clears first.
      attach(kDragDrop);
      clear();
      finish();
      break;
    case kInputEnd:
    case kInputEscape:
      clear();
      attach(kDragEnd);
      finish();
      break;
    default:
      break;
  }
  return 1;
}
