/*
 * Turns pointer input and named commands into camera changes of the view that gave the last input.
 * Input is stored first and the tool runs afterwards: Execute takes no arguments and reads tool,
 * input code, pointer and render context from members. Beginning, ending and probing a tool take
 * the same path with another input code. A drag step changes the camera, refreshes the projection
 * if it zoomed, then the view, and draws last.
 */
#include "views/doc/CamGUI.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/context/RenderContext.h"
#include "platform/gl/GlWindow.h"
#include "platform/ui/CommonDialogs.h"
#include "views/doc/ViewDoc.h"
#include "views/module/OrvViewApp.h"

namespace {

// A drag starts once the pointer is this many pixels from where it began.
constexpr double kDragDistance = 5.0;

// The go tool turns by this share of the sideways and moves by this share
// of the vertical pointer movement.
constexpr double kGoTurn = -0.75;
constexpr double kGoMove = 1.5;

// Zooming: degrees of view angle per pixel.
constexpr double kZoomDegreesPerPixel = 0.2;
constexpr double kDegrees = 0.017453292519943295;
// Zooming a parallel view: the half height shrinks or grows per pixel.
constexpr double kZoomInFactor = 0.99;
constexpr double kZoomOutFactor = 1.01;
constexpr double kMinHalfHeight = 10.0;
constexpr double kMaxHalfHeight = 1000000.0;

// A local static is built on first use, so a dialog can be installed even while other source files
// initialise their statics.
CCamGUI::CameraDialog& CameraDialogSlot() {
  static CCamGUI::CameraDialog dialog;
  return dialog;
}

// Clamping comes before the cast, since 1.2 x 255 = 306 would wrap to 50 in a byte. Rounding turns
// 0.5 into 128.
COLORREF ToColorRef(const CColor& color) {
  const auto channel = [](float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  };
  return RGB(channel(color.r), channel(color.g), channel(color.b));
}

CColor FromColorRef(COLORREF color) {
  return {GetRValue(color) / 255.0f, GetGValue(color) / 255.0f, GetBValue(color) / 255.0f};
}

// Relies on the camera tools having consecutive codes, 102 to 107.
bool IsCameraTool(int tool) { return tool >= kToolOrbit && tool <= kToolZoomOut; }

}  // namespace

CCamGUI::CameraDialog CCamGUI::SetCameraDialog(CameraDialog dialog) {
  return std::exchange(CameraDialogSlot(), std::move(dialog));
}

int CCamGUI::Command(const std::string& name) {
  static const std::pair<const char*, int> kTools[] = {
      {"CamRotObt", kToolOrbit}, {"CamRotWlk", kToolWalkRotate}, {"CamMovSft", kToolShift},
      {"CamMovGo", kToolGo},     {"CamZomIn", kToolZoomIn},      {"CamZomOut", kToolZoomOut},
  };
  for (const auto& [command, tool] : kTools) {
    if (name == command) return SetTool(tool);
  }
  if (name == "DspBak") {
    COLORREF color = m_pRC != nullptr ? ToColorRef(m_pRC->backColor) : RGB(0, 0, 0);
    if (orv::ChooseColor(color, true)) m_pDoc->SetBackColorAll(FromColorRef(color));
  } else if (name == "CamSel") {
    if (m_pRC != nullptr && m_pDoc->m_camera != nullptr) {
      m_pDoc->m_camera->CopyTo(m_pRC->camera);
      int keep = -1;
      int keepHeight = -1;
      m_pRC->camera.SetSize(&keep, &keepHeight);
      m_pRC->SetProjection();
      m_pRC->LookAt();
      m_pDoc->DrawView(m_pRC, 0);
    }
  } else if (name == "CamPrp") {
    // A copy, so that the function stays alive while it runs even if the slot is given another
    // dialog meanwhile.
    const CameraDialog dialog = CameraDialogSlot();
    if (dialog && m_pRC != nullptr && dialog(*m_pDoc, *m_pRC)) m_pDoc->DrawView(m_pRC, 0);
  }
  // "DspShd" and "DspWir" are accepted: the shell switches shading through
  // the Shade property. Unknown names do nothing.
  return kCommandKeepsMode;
}

void CCamGUI::SetHitOrder() { m_pc.faceFlags = (m_keyFlags & orv::MK_SHIFT) ? CPC::kBackFaces : CPC::kFrontFaces; }

void CCamGUI::StoreInput(unsigned keyFlags, int x, int y, CRC* rc) {
  m_keyFlags = keyFlags;
  m_x = x;
  m_y = y;
  m_pRC = rc;
  m_pc.camera = rc != nullptr ? &rc->camera : nullptr;
}

int CCamGUI::Input(unsigned keyFlags, int x, int y, CRC* rc) {
  StoreInput(keyFlags, x, y, rc);
  return Execute();
}

int CCamGUI::Execute() {
  if (!IsCameraTool(m_tool)) return 0;
  return CameraTool();
}

int CCamGUI::SetTool(int code) {
  // Ending a camera tool clears m_tool, so the old code is kept for the comparison. Choosing 104
  // while 104 runs ends it and leaves no tool; choosing 105 ends 104 and begins 105.
  const int current = m_tool;
  if (current != 0) {
    m_input = kInputEnd;
    Execute();
  }
  if (code == current) return kCommandClearsMode;
  m_tool = code;
  m_input = kInputBegin;
  return Execute() != 0 ? kCommandSetsMode : 0;
}

int CCamGUI::TempSelectWith(int tool, int keep, unsigned keyFlags, int x, int y, CRC* rc) {
  StoreInput(keyFlags, x, y, rc);
  m_pc.SetPoint(x, y);
  m_input = kInputProbe;
  // The qualified call skips overrides, so only camera tools answer non-zero, and the probe itself
  // changes nothing.
  const bool kept = CCamGUI::Execute() != 0 || m_tool == keep;
  if (!kept && m_tool != 0) {
    m_input = kInputEnd;
    Execute();
  }
  const int previous = m_tool;
  m_tool = tool;
  m_input = kInputTempSelect;
  const int result = Execute();
  // The selecting tool was current only for the one call: a kept 102 is back afterwards, anything
  // else leaves 0.
  m_tool = kept ? previous : 0;
  return result;
}

void CCamGUI::BeginDrag() {
  m_dragX = m_x;
  m_dragY = m_y;
  m_dragStarted = 0;
}

bool CCamGUI::DragStarted() {
  if (m_dragStarted) return true;
  // Moves of 3 and 4 pixels give exactly 5 and start the drag. The flag then holds, even if the
  // pointer returns, until BeginDrag.
  if (std::hypot(m_x - m_dragX, m_y - m_dragY) >= kDragDistance) {
    m_dragStarted = 1;
    return true;
  }
  return false;
}

int CCamGUI::CameraTool() {
  switch (m_input) {
    case kInputBegin:
      if ((m_tool == kToolOrbit || m_tool == kToolWalkRotate) && m_pRC != nullptr) {
        m_pRC->camera.SetWalk(m_tool == kToolWalkRotate);
        m_pRC->LookAt();
        m_pDoc->DrawView(m_pRC, 0);
      }
      break;
    case kInputLButtonDown:
      m_dragX = m_x;
      m_dragY = m_y;
      break;
    case kInputMove:
      if ((m_keyFlags & orv::MK_LBUTTON) && m_pRC != nullptr) {
        m_lastDx = m_x - m_dragX;
        m_lastDy = m_y - m_dragY;
        MoveCamera(m_lastDx, m_lastDy);
        // The origin follows the pointer, so each step gets only the new movement: from 100 to 104
        // to 110 gives 4, then 6.
        m_dragX = m_x;
        m_dragY = m_y;
      }
      break;
    case kInputEnd:
      m_tool = 0;
      break;
    default:
      break;
  }
  // Says that a camera tool took the input, not that the camera moved.
  return 1;
}

void CCamGUI::MoveCamera(int dx, int dy) {
  CCamera& camera = m_pRC->camera;
  switch (m_tool) {
    case kToolOrbit:
    case kToolWalkRotate:
      camera.Orbit(dx, dy);
      break;
    case kToolShift:
      camera.Pan(dx, dy, 0);
      break;
    case kToolGo:
      if (theApp.m_state.m_fixWalkHeight) {
        // Truncation drops fractions: 10 pixels sideways give -7.5, passed as -7.
        camera.Walk(std::trunc(dx * kGoTurn), std::trunc(dy * kGoMove));
      } else {
        camera.Pan(-dx, 0, dy);
      }
      break;
    case kToolZoomIn:
    case kToolZoomOut:
      // The sign of dy sets the direction for both tools, so either zooms in and out.
      Zoom(dy);
      m_pRC->SetProjection();
      break;
    default:
      return;
  }
  m_pRC->LookAt();
  m_pDoc->DrawView(m_pRC, 0);
}

void CCamGUI::Zoom(int dy) {
  CCamera& camera = m_pRC->camera;
  if (camera.m_perspective) {
    // 50 pixels change the angle by 10 degrees, so dy = -50 takes 60 to 50. The limit keeps the
    // half angle at 67.5 or less, well short of 90, where the tangent has no bound.
    camera.m_viewAngle = std::clamp(camera.m_viewAngle + kZoomDegreesPerPixel * dy, kMinViewAngle, kMaxViewAngle);
    const double t = std::tan(camera.m_viewAngle / 2.0 * kDegrees);
    camera.m_halfHeight = t * camera.m_near;
    camera.m_halfWidth = camera.m_halfHeight * camera.m_aspect;
    camera.m_targetExtent = t * (camera.m_eye - camera.m_target).Length();
  } else {
    // dy = -10 scales by 0.99^10, about 0.904, so 1000 becomes 904; dy = 0 gives a factor of 1.
    const double factor = dy < 0 ? kZoomInFactor : kZoomOutFactor;
    camera.m_halfHeight =
        std::clamp(camera.m_halfHeight * std::pow(factor, std::abs(dy)), kMinHalfHeight, kMaxHalfHeight);
    camera.m_halfWidth = camera.m_aspect * camera.m_halfHeight;
    camera.m_targetExtent = camera.m_halfWidth;
  }
}
