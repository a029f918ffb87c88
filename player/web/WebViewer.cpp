// The viewer core as the page control's script calls it: one viewer per
// module instance, loaded from bytes, drawn into its canvas, driven by the
// canvas's input, with the control's queries.
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/scene/surface/Bmp.h"
#include "player/core/reader/KvvIcons.h"
#include "player/core/reader/KvvReader.h"
#include "player/core/reader/KvvSummary.h"
#include "player/core/render/RenderContext.h"
#include "player/core/scene/KvvViewpoints.h"
#include "player/core/walk/camera/CameraSteps.h"
#include "player/web/WebPlayer.h"

namespace {

constexpr double kFullTurn = 360.0;
constexpr size_t kRgbBytes = 3;
constexpr size_t kRgbaBytes = 4;
constexpr uint8_t kOpaque = 255;

// A view icon as the page draws it: RGBA rows, top row first.
struct WebIcon {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

struct WebViewer {
  kvv::WebPlayer player;
  std::string text;
  std::vector<int> events;
  std::vector<WebIcon> icons;  // one a camera
  kvv::KvvViewpoints viewpoints;
};

WebViewer& Viewer() {
  static WebViewer viewer;
  return viewer;
}

const CCamera* Camera() { return Viewer().player.ViewCamera(); }

// Halves away from zero, as the control's integer answers round.
int32_t Round(double value) { return static_cast<int32_t>(std::lround(value)); }

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// A bottom-up blue, green, red picture as the page's RGBA rows.
WebIcon ToWebIcon(const CBMP& picture) {
  WebIcon icon{picture.m_width, picture.m_height, {}};
  icon.rgba.resize(static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height) * kRgbaBytes);
  uint8_t* out = icon.rgba.data();
  for (int y = 0; y < icon.height; ++y) {
    const uint8_t* row = picture.m_pBits.data() + static_cast<size_t>(icon.height - 1 - y) * picture.m_stride;
    for (int x = 0; x < icon.width; ++x, row += kRgbBytes, out += kRgbaBytes) {
      out[0] = row[2];
      out[1] = row[1];
      out[2] = row[0];
      out[3] = kOpaque;
    }
  }
  return icon;
}

const WebIcon* Icon(int index) {
  const auto& icons = Viewer().icons;
  return index >= 0 && static_cast<size_t>(index) < icons.size() ? &icons[static_cast<size_t>(index)] : nullptr;
}

const char* Text(std::string text) {
  Viewer().text = std::move(text);
  return Viewer().text.c_str();
}

}  // namespace

extern "C" {

// Reads the viewer file of `size` bytes at `data`, its cameras fitted to the
// canvas and the control's view angle `fovy`: 0 loaded, 1 refused, 2
// stopped, 3 damaged; the message is then VsrMessage's.
EMSCRIPTEN_KEEPALIVE int VsrLoad(const uint8_t* data, int size, int fovy) {
  return static_cast<int>(Viewer().player.Load(std::span(data, static_cast<size_t>(size)), fovy).result);
}

// The page writes a viewer file of `size` bytes into its block at `data` as
// they arrive: VsrArrived tells how many came, VsrLoadArriving reads them as
// they come (call it asynchronously); the block stays until it ends.
EMSCRIPTEN_KEEPALIVE void VsrBeginArrival(const uint8_t* data, int size) {
  Viewer().player.BeginArrival(data, static_cast<size_t>(size));
}

// The first `count` bytes of the arriving file came; with `ended` (1) no more come.
EMSCRIPTEN_KEEPALIVE void VsrArrived(int count, int ended) {
  Viewer().player.Arrived(static_cast<size_t>(count), ended != 0);
}

// Loads the arriving file as VsrLoad loads its bytes, the canvas showing
// what was read while the rest arrives; the same results.
EMSCRIPTEN_KEEPALIVE int VsrLoadArriving(int fovy) {
  return static_cast<int>(Viewer().player.LoadArriving(fovy).result);
}

// 1: the load under way (or the next one) stops at its next record, as
// Escape asks; 0: the next load reads the whole file.
EMSCRIPTEN_KEEPALIVE void VsrStopLoad(int stop) { Viewer().player.StopLoad(stop != 0); }

// How far the load has read, 0 to 256.
EMSCRIPTEN_KEEPALIVE int VsrLoadProgress() { return Viewer().player.LoadProgress(); }

EMSCRIPTEN_KEEPALIVE const char* VsrMessage() { return Viewer().player.LastLoad().message.c_str(); }

EMSCRIPTEN_KEEPALIVE const char* VsrSummary() { return Text(kvv::SummaryText(Viewer().player.Scene())); }

// Draws into the canvas the CSS selector names, of width x height pixels,
// from the next load on; false when the browser gives no WebGL 2 context.
EMSCRIPTEN_KEEPALIVE int VsrAttach(const char* selector, int width, int height) {
  return Viewer().player.Attach(selector, width, height) ? 1 : 0;
}

// Draws one frame of the scene; false without a scene or a canvas.
EMSCRIPTEN_KEEPALIVE int VsrDraw() { return Viewer().player.DrawNow() ? 1 : 0; }

// The control's Draw(quality): 1 when it drew or posted the still frame, 0 when it may not now.
EMSCRIPTEN_KEEPALIVE int VsrDrawQuality(int quality) { return Viewer().player.DrawQuality(quality) ? 1 : 0; }

// One mouse event of the canvas (the mode controller's event and flags), in canvas pixels.
EMSCRIPTEN_KEEPALIVE void VsrInput(int event, int flags, int x, int y) {
  Viewer().player.Input(event, static_cast<uint32_t>(flags), x, y);
}

// Runs what the viewer posted (the still frame, movement loops); 1 when it
// drew. A movement loop waits for the browser's frames between its steps:
// call it asynchronously, and call nothing else that waits meanwhile.
EMSCRIPTEN_KEEPALIVE int VsrIdle() { return Viewer().player.Idle() ? 1 : 0; }

// Asks a movement loop under way to stop at its next step.
EMSCRIPTEN_KEEPALIVE void VsrStopLoop() { Viewer().player.Mode().StopLoop(); }

// 1 while the zoom window's rectangle is dragged; VsrZoomRect(side) gives
// its side (0 left, 1 top, 2 right, 3 bottom) in canvas pixels.
EMSCRIPTEN_KEEPALIVE int VsrZoomShown() { return Viewer().player.ZoomRect() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int VsrZoomRect(int side) {
  const std::optional<kvv::CPixelRect>& rect = Viewer().player.ZoomRect();
  if (!rect) return 0;
  return side == 0 ? rect->left : side == 1 ? rect->top : side == 2 ? rect->right : rect->bottom;
}

// The control's settings that the view reads: navigation style, Pick,
// anti-aliasing, the move and rotate speed levels.
EMSCRIPTEN_KEEPALIVE void VsrSettings(int navigation, int pick, int antiAlias, int moveSpeed, int rotateSpeed) {
  kvv::WebPlayer& p = Viewer().player;
  p.walkStyle = navigation != 0 ? kvv::CPlayerView::kNavigationStyle : kvv::CPlayerView::kDragStyle;
  p.pickOn = pick != 0;
  p.antiAlias = antiAlias != 0;
  p.moveSpeed = moveSpeed;
  p.rotateSpeed = rotateSpeed;
}

// The reflection mode (0 off, 1 always, 2 only in still frames), the
// high-quality display and the orbit's horizontal and vertical angle limits (degrees).
EMSCRIPTEN_KEEPALIVE void VsrDisplaySettings(int reflection, int highQuality, int hStart, int hStop, int vStart,
                                             int vStop) {
  Viewer().player.TakeDisplaySettings(reflection, highQuality != 0,
                                      kvv::CAngleLimits{static_cast<double>(hStart), static_cast<double>(hStop),
                                                        static_cast<double>(vStart), static_cast<double>(vStop)});
}

// The walker's high and low eye heights and body radius in mm, each -1 for
// the value derived from the scene's bounds.
EMSCRIPTEN_KEEPALIVE void VsrWalkSettings(int highEye, int lowEye, int bodyRadius) {
  Viewer().player.TakeWalkSettings(kvv::WalkSettings{highEye, lowEye, bodyRadius});
}

// One step of the arrow keys held (bits 1 up, 2 down, 4 left, 8 right, 64 Ctrl, 128 Shift).
EMSCRIPTEN_KEEPALIVE void VsrKeys(int bits) { Viewer().player.KeyStep(bits); }

// The arrow keys were let go.
EMSCRIPTEN_KEEPALIVE void VsrEndKeys() { Viewer().player.EndKeyWalk(); }

// Texture `index` (1-based) takes the JPEG of `size` bytes at `data` (decoded
// by the browser: call it asynchronously); false when it cannot.
EMSCRIPTEN_KEEPALIVE int VsrChangeTexture(int index, const uint8_t* data, int size) {
  return Viewer().player.ChangeTexture(index, std::vector<uint8_t>(data, data + size)) ? 1 : 0;
}

// Texture `index` (1-based) takes the first channel of the JPEG as its alpha; false when it cannot.
EMSCRIPTEN_KEEPALIVE int VsrChangeAlpha(int index, const uint8_t* data, int size) {
  return Viewer().player.ChangeAlpha(index, std::vector<uint8_t>(data, data + size)) ? 1 : 0;
}

// Texture `index` (1-based) shown shifted, turned (degrees) and scaled about a centre.
EMSCRIPTEN_KEEPALIVE int VsrTransformTexture(int index, float sx, float sy, float cx, float cy, float rotate,
                                             float scale) {
  return Viewer().player.TransformTexture(index, sx, sy, cx, cy, rotate, scale) ? 1 : 0;
}

// Moves (mode 1), turns (2) or zooms (3) the camera by one step along an axis
// (1 Z, 2 X, 3 Y, signed); `fovy` is the control's view angle. Nothing is drawn.
EMSCRIPTEN_KEEPALIVE int VsrTransformView(int mode, int axis, float value, int fovy) {
  return Viewer().player.TransformView(mode, axis, value, fovy) ? 1 : 0;
}

// Turns the eye about the target to an azimuth (which 0) or an elevation
// (which 1) of `degrees` modulo 360. Nothing is drawn.
EMSCRIPTEN_KEEPALIVE int VsrTurnView(int which, int degrees) {
  std::optional<kvv::ViewOperations> operations = Viewer().player.Operations();
  const double angle = which == kvv::ViewOperations::kAzimuth ? kvv::AzimuthOf(degrees) : kvv::ElevationOf(degrees);
  return operations && operations->TurnView(which, angle) ? 1 : 0;
}

// Group `gid` of part `pid` (both from 0) becomes the active group,
// highlighted when asked; false without the part.
EMSCRIPTEN_KEEPALIVE int VsrSetActiveGroup(int pid, int gid, int highlight) {
  std::optional<kvv::ViewOperations> operations = Viewer().player.Operations();
  return operations && operations->SetActiveGroup(pid, gid, highlight != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void VsrClearActive() {
  if (std::optional<kvv::ViewOperations> operations = Viewer().player.Operations()) operations->ClearActive();
}

// Shows the active group alone (active) or every part; nothing is drawn.
EMSCRIPTEN_KEEPALIVE int VsrSetActiveDisplay(int active) {
  std::optional<kvv::ViewOperations> operations = Viewer().player.Operations();
  return operations && operations->SetActiveDisplay(active != 0) ? 1 : 0;
}

// Fits an orbit camera to the active group (active) or to the scene.
EMSCRIPTEN_KEEPALIVE int VsrSnapCamera(int active) {
  std::optional<kvv::ViewOperations> operations = Viewer().player.Operations();
  return operations && operations->SnapCamera(active != 0) ? 1 : 0;
}

// The picked part's and group's numbers + 1; 0 when nothing is picked.
EMSCRIPTEN_KEEPALIVE int VsrPickPart() { return Viewer().player.pickedPartNumber + 1; }
EMSCRIPTEN_KEEPALIVE int VsrPickGroup() { return Viewer().player.pickedGroupNumber + 1; }

// "select", "play", "pause" or empty.
EMSCRIPTEN_KEEPALIVE const char* VsrModeStatus() {
  kvv::WebPlayer& p = Viewer().player;
  return p.loadState == kvv::CPlayerDoc::kReady ? kvv::ViewOperations::ModeStatus(p, p) : "";
}

// 1 when the scene can draw the composite frame (the popup menu's rendering item).
EMSCRIPTEN_KEEPALIVE int VsrCanComposite() {
  kvv::WebPlayer& p = Viewer().player;
  const kvv::CKvvRC* rc = p.Context();
  return rc != nullptr && rc->CanComposite(p.Scene()) ? 1 : 0;
}

// The next frame drawn is the composite one, when the scene can draw it.
EMSCRIPTEN_KEEPALIVE void VsrComposite() {
  if (VsrCanComposite() == 1) Viewer().player.Context()->frameWord = kvv::kFrameComposite;
}

// Posts the still frame, drawn by the next VsrIdle.
EMSCRIPTEN_KEEPALIVE void VsrPostRedraw() { Viewer().player.PostRedraw(); }

// The pick-identifier overlay's text while the scene shows it ("DspPID",
// the P key), else empty: the page draws it over the canvas.
EMSCRIPTEN_KEEPALIVE const char* VsrPickOverlay() { return Text(Viewer().player.PickOverlay()); }

// The mode controller's cursor resource.
EMSCRIPTEN_KEEPALIVE int VsrCursor() { return Viewer().player.Cursor(); }

// One tick of the page's frame timer while an animation runs or the held
// button walks; 1 while it runs on.
// 1 when the scene holds animations (the popup menu's animation items).
EMSCRIPTEN_KEEPALIVE int VsrAnimated() { return Viewer().player.Scene().animations.Empty() ? 0 : 1; }

EMSCRIPTEN_KEEPALIVE int VsrAnimate() { return Viewer().player.Animate() ? 1 : 0; }

// 1 while an animation runs (playing or selecting) or the held button walks:
// the page's frame timer then calls VsrAnimate.
EMSCRIPTEN_KEEPALIVE int VsrRunning() {
  const kvv::WebPlayer& p = Viewer().player;
  return p.running != 0 || p.timerWalk != 0 ? 1 : 0;
}

// Posts the id for the triggers listening for it; 0 before playback started.
EMSCRIPTEN_KEEPALIVE int VsrExecuteAnimation(int id) { return Viewer().player.ExecuteAnimation(id); }

// A key pressed while an animation plays, by its virtual-key code; 0 when none plays.
EMSCRIPTEN_KEEPALIVE int VsrAnimationKey(int code, int flags) {
  return Viewer().player.AnimationKey(code, static_cast<uint32_t>(flags)) ? 1 : 0;
}

// The Shift key pressed (1) or let go (0): the cursor follows it.
EMSCRIPTEN_KEEPALIVE void VsrShiftKey(int down) { Viewer().player.ShiftKey(down != 0); }

// The number of pending events, taken from the viewer; VsrEvent(i) reads them.
EMSCRIPTEN_KEEPALIVE int VsrTakeEvents() {
  Viewer().events = Viewer().player.TakeEvents();
  return static_cast<int>(Viewer().events.size());
}

EMSCRIPTEN_KEEPALIVE int VsrEvent(int index) {
  const auto& events = Viewer().events;
  return index >= 0 && static_cast<size_t>(index) < events.size() ? events[static_cast<size_t>(index)] : 0;
}

// Hands a mode-controller command to the viewer: 1 when a mode command was taken.
EMSCRIPTEN_KEEPALIVE int VsrCommand(const char* name) { return Viewer().player.IssueCommand(name); }

// The mode controller's mode (kvv::CPlayerMode::kOrbit, ...).
EMSCRIPTEN_KEEPALIVE int VsrMode() { return Viewer().player.Mode().mode; }

// The walk flag of the current camera, the eye-height flag of the scene.
EMSCRIPTEN_KEEPALIVE int VsrWalk() {
  const CCamera* camera = Camera();
  return camera != nullptr && camera->m_fixedDistance != 0 ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int VsrHeight() { return Viewer().player.Scene().eyeHigh != 0 ? 1 : 0; }

// The clicked (drag 0, then reset) or hovered shape number and sub-number;
// the sub-number 255 answers -1.
EMSCRIPTEN_KEEPALIVE int VsrPickId(int drag) {
  kvv::WebPlayer& p = Viewer().player;
  if (drag != 0) return p.hoverId;
  const int32_t id = p.clickedId;
  p.clickedId = -1;
  return id;
}
EMSCRIPTEN_KEEPALIVE int VsrPickSubId(int drag) {
  kvv::WebPlayer& p = Viewer().player;
  uint8_t sub = p.hoverSub;
  if (drag == 0) {
    sub = p.clickedSub;
    p.clickedSub = UINT8_MAX;
  }
  return sub == UINT8_MAX ? -1 : sub;
}

// Reads the view icons of the viewer file of `size` bytes at `data` (call it
// asynchronously: the pictures decode in the browser): their count, or -1
// when the file is refused or an icon does not decode, which leaves none.
EMSCRIPTEN_KEEPALIVE int VsrReadIcons(const uint8_t* data, int size) {
  auto& icons = Viewer().icons;
  icons.clear();
  const std::span bytes(data, static_cast<size_t>(size));
  // The viewpoints are the cameras', with icons or without.
  const auto cameras = kvv::ReadKvvCameras(bytes);
  Viewer().viewpoints = cameras ? kvv::ListViewpoints(*cameras) : kvv::KvvViewpoints();
  // A block of length 0 holds no icons, not even their count: read on, the
  // scene's first bytes would be taken for icons.
  if (kvv::ViewIconBlockLength(bytes) == 0) return 0;
  const std::optional<kvv::KvvIcons> read = kvv::ReadViewIcons(bytes);
  if (!read) return -1;
  for (const auto& picture : read->pictures) icons.push_back(ToWebIcon(*picture));
  return static_cast<int>(icons.size());
}

// The viewpoints the page lists, read with the icons: their count, the camera
// and the label of entry `index` (-1 and empty outside the list), and the
// entry the file opens on.
EMSCRIPTEN_KEEPALIVE int VsrViewpointCount() { return Viewer().viewpoints.Count(); }
EMSCRIPTEN_KEEPALIVE int VsrViewpointCamera(int index) { return Viewer().viewpoints.CameraOf(index); }
EMSCRIPTEN_KEEPALIVE const char* VsrViewpointLabel(int index) {
  const kvv::KvvViewpoints& list = Viewer().viewpoints;
  return Text(index >= 0 && index < list.Count() ? list.labels[static_cast<size_t>(index)] : std::string());
}
EMSCRIPTEN_KEEPALIVE int VsrViewpointOpening() { return Viewer().viewpoints.opening; }

// Icon `index`'s size and its RGBA rows, top row first; 0 and none outside the list.
EMSCRIPTEN_KEEPALIVE int VsrIconWidth(int index) { return Icon(index) != nullptr ? Icon(index)->width : 0; }
EMSCRIPTEN_KEEPALIVE int VsrIconHeight(int index) { return Icon(index) != nullptr ? Icon(index)->height : 0; }
EMSCRIPTEN_KEEPALIVE const uint8_t* VsrIconPixels(int index) {
  return Icon(index) != nullptr ? Icon(index)->rgba.data() : nullptr;
}

// The control's view angle set anew (script or the property dialog), after
// its eye heights: the cameras take it. Nothing is drawn.
EMSCRIPTEN_KEEPALIVE void VsrTakeFovy(int fovy) { Viewer().player.TakeFovy(fovy); }

// The control's FOVY that a zoom or a camera switch gave since the last call, -1 when none.
EMSCRIPTEN_KEEPALIVE int VsrTakenFovy() { return Viewer().player.TakenFovy().value_or(-1); }

// Makes camera `index` (0-based) the current one; false outside the list.
EMSCRIPTEN_KEEPALIVE int VsrSetView(int index) {
  return index >= 0 && Viewer().player.TakeCamera(static_cast<size_t>(index)) ? 1 : 0;
}

// Makes camera `index` (0-based) the current one with the view angle and eye
// height given (a walk camera's); false outside the list.
EMSCRIPTEN_KEEPALIVE int VsrChangeView(int index, int fovy, int eyeHeight) {
  return index >= 0 && Viewer().player.TakeCamera(static_cast<size_t>(index), true, fovy, eyeHeight) ? 1 : 0;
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
