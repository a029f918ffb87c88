// The viewer core as the page control's script calls it: one scene per
// module instance, loaded from bytes, with the camera queries of the control.
#include <emscripten.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "player/core/KvvReader.h"
#include "player/core/KvvSummary.h"
#include "player/core/render/RenderContext.h"
#include "player/web/SceneView.h"
#include "player/web/WebGlContext.h"

namespace {

constexpr double kFullTurn = 360.0;

struct WebViewer {
  kvv::CKvvScene scene;
  kvv::KvvLoad load;
  std::string text;
  size_t camera = 0;
  // The canvas's context and the scene shown in it, once both are there.
  std::unique_ptr<kvv::CRC> rc;
  std::unique_ptr<kvv::SceneView> view;
  int width = 0;
  int height = 0;
};

WebViewer& Viewer() {
  static WebViewer viewer;
  return viewer;
}

const CCamera* Camera() {
  const WebViewer& viewer = Viewer();
  return viewer.camera < viewer.scene.cameras.size() ? viewer.scene.cameras[viewer.camera].get() : nullptr;
}

// Halves away from zero, as the control's integer answers round.
int32_t Round(double value) { return static_cast<int32_t>(std::lround(value)); }

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

}  // namespace

extern "C" {

// Reads the viewer file of `size` bytes at `data`: 0 loaded, 1 refused, 2
// stopped, 3 damaged; the message is then VsrMessage's.
EMSCRIPTEN_KEEPALIVE int VsrLoad(const uint8_t* data, int size) {
  WebViewer& viewer = Viewer();
  viewer.view.reset();
  viewer.scene = kvv::CKvvScene();
  viewer.camera = 0;
  const std::vector<uint8_t> bytes(data, data + size);
  viewer.load = kvv::ReadKvvScene(bytes, viewer.scene);
  if (viewer.rc) viewer.view = std::make_unique<kvv::SceneView>(*viewer.rc, viewer.scene, viewer.width, viewer.height);
  return static_cast<int>(viewer.load.result);
}

// Draws into the canvas the CSS selector names, of width x height pixels,
// from the next load on; false when the browser gives no WebGL 2 context.
EMSCRIPTEN_KEEPALIVE int VsrAttach(const char* selector, int width, int height) {
  WebViewer& viewer = Viewer();
  viewer.view.reset();
  viewer.rc.reset();
  auto context = orv::WebGlContext::Create(selector);
  if (!context) return 0;
  viewer.rc = std::make_unique<kvv::CRC>();
  viewer.rc->hglrc = std::move(context);
  viewer.width = width;
  viewer.height = height;
  return 1;
}

// Draws one frame of the scene; false without a scene or a canvas.
EMSCRIPTEN_KEEPALIVE int VsrDraw() {
  WebViewer& viewer = Viewer();
  return viewer.view && viewer.view->Draw() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* VsrMessage() { return Viewer().load.message.c_str(); }

EMSCRIPTEN_KEEPALIVE const char* VsrSummary() {
  WebViewer& viewer = Viewer();
  viewer.text = kvv::SummaryText(viewer.scene);
  return viewer.text.c_str();
}

// The name of camera `index`, empty outside the list.
EMSCRIPTEN_KEEPALIVE const char* VsrCameraName(int index) {
  WebViewer& viewer = Viewer();
  viewer.text = index >= 0 && static_cast<size_t>(index) < viewer.scene.cameras.size()
                    ? viewer.scene.cameras[static_cast<size_t>(index)]->GetTreeInfo()->GetName()
                    : std::string();
  return viewer.text.c_str();
}

EMSCRIPTEN_KEEPALIVE int VsrCameraCount() { return static_cast<int>(Viewer().scene.cameras.size()); }

// Makes camera `index` (0-based) the current one; false outside the list.
EMSCRIPTEN_KEEPALIVE int VsrSetView(int index) {
  if (index < 0 || static_cast<size_t>(index) >= Viewer().scene.cameras.size()) return 0;
  Viewer().camera = static_cast<size_t>(index);
  if (Viewer().view) Viewer().view->TakeCamera(static_cast<size_t>(index));
  return 1;
}

// The target point's coordinate `axis` (0 x, 1 y, 2 z); 0 without a camera.
EMSCRIPTEN_KEEPALIVE int VsrViewCoordinate(int axis) {
  const CCamera* camera = Camera();
  if (!camera) return 0;
  const CVector3D& target = camera->m_target;
  return Round(axis == 0 ? target.x : axis == 1 ? target.y : target.z);
}

// Azimuth of eye minus target in [0, 360), plus a half and truncated.
EMSCRIPTEN_KEEPALIVE int VsrViewAngle() {
  const CCamera* camera = Camera();
  if (!camera) return 0;
  const CVector3D d = camera->m_eye - camera->m_target;
  double angle = Degrees(std::atan2(d.y, d.x));
  if (angle < 0.0) angle += kFullTurn;
  return static_cast<int32_t>(angle + 0.5) % static_cast<int32_t>(kFullTurn);
}

// Elevation of eye minus target in degrees, to the nearest integer.
EMSCRIPTEN_KEEPALIVE int VsrViewPitch() {
  const CCamera* camera = Camera();
  if (!camera) return 0;
  const CVector3D d = camera->m_eye - camera->m_target;
  const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return length > 0.0 ? Round(Degrees(std::asin(d.z / length))) : 0;
}

}  // extern "C"
