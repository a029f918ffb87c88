#include "player/web/WebPlayer.h"

#include <emscripten.h>

#include <numbers>
#include <utility>

#include "core/scene/surface/Bmp.h"
#include "core/scene/viewerfile/KvvImage.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"
#include "platform/os/MessagePump.h"
#include "player/core/doc/LoadPreview.h"
#include "player/core/mode/KeyWalk.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/texture/KvvTextureChange.h"
#include "player/core/walk/camera/CameraSteps.h"
#include "player/web/ArrivingFile.h"
#include "player/web/PageYield.h"
#include "player/web/WebGlContext.h"

namespace kvv {

namespace {

constexpr char kWalkCommand[] = "CamMovGo";
constexpr char kOrbitCommand[] = "CamRotObt";
constexpr int kEventShift = 8;
// A picked shape's number without its volume bit.
constexpr int kShapeIdMask = ~(1 << 30);
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// How long a read runs between its yields to the page, in ms: often enough
// for the progress bar and Escape, seldom enough not to slow the read.
constexpr double kLoadYieldMs = 50.0;

// The picture of a JPEG's bytes, or null when they are no JPEG.
std::unique_ptr<CBMP> DecodeJpeg(const std::vector<uint8_t>& jpeg) {
  try {
    // The picture record of a viewer file: its length (with the length's own bytes), then the JPEG.
    CMemFile file(jpeg.data(), jpeg.size());
    CArchive ar(&file, CArchive::load);
    return ReadImgBlock(ar, static_cast<int32_t>(jpeg.size() + sizeof(int32_t)), KvvImageOrder::kRgb).picture;
  } catch (const CArchiveException&) {
    return nullptr;
  }
}

// What the texture shows at a point of the view: the inverse of the placement
// that moves the picture by -c, turns and scales it, then moves it by s + c.
CMatrix2D TexturePlacement(double sx, double sy, double cx, double cy, double rotate, double scale) {
  CMatrix2D toCentre;
  toCentre.Translate(-cx, -cy);
  CMatrix2D turn;
  turn.Rotate(rotate * kRadiansPerDegree);
  for (size_t i : {0, 1, 3, 4}) turn.m[i] *= scale;
  turn.Translate(sx, sy);
  CMatrix2D back;
  back.Translate(cx, cy);
  CMatrix2D inverse;
  return (toCentre * turn * back).Inverse(inverse);
}

}  // namespace

WebPlayer::WebPlayer() {
  scene = &m_scene;
  mode = &m_mode;
  m_mode.view = this;
  SetView(this);
}

WebPlayer::~WebPlayer() {
  // The controller and the walk world point into the scene: they go first.
  walk = nullptr;
  m_view.reset();
  m_walk.reset();
}

bool WebPlayer::Attach(const std::string& selector, int width, int height) {
  m_view.reset();
  m_rc.reset();
  auto context = orv::WebGlContext::Create(selector);
  if (!context) return false;
  m_rc = std::make_unique<CKvvRC>();
  m_rc->hglrc = std::move(context);
  m_width = width;
  m_height = height;
  return true;
}

KvvLoad WebPlayer::Load(std::span<const uint8_t> bytes, double controlFovy) {
  CMemFile file(bytes.data(), bytes.size());
  return Load(file, controlFovy);
}

void WebPlayer::BeginArrival(const uint8_t* block, size_t length) {
  m_arriving = std::make_unique<ArrivingFile>(block, length, [this] { return m_stopLoad; });
}

void WebPlayer::Arrived(size_t count, bool ended) {
  if (m_arriving) m_arriving->Arrived(count, ended);
}

KvvLoad WebPlayer::LoadArriving(double controlFovy) {
  if (!m_arriving) return KvvLoad{KvvLoadResult::kDamaged, kKvvMessageUnreadable};
  // The page writes in what arrives while the load reads it; the file goes with the load.
  const KvvLoad load = Load(*m_arriving, controlFovy);
  m_arriving.reset();
  return load;
}

KvvLoad WebPlayer::Load(CFile& file, double controlFovy) {
  DropAnimation();
  running = 0;
  walk = nullptr;
  renderers.clear();
  views.clear();
  m_view.reset();
  m_walk.reset();
  // Picks and the active group of the scene that goes.
  pickedPart = nullptr;
  pickedGroup = nullptr;
  SetPickedPart(-1, -1);
  ForgetActive();
  m_scene = CKvvScene();
  m_zoomRect.reset();
  loadState = 0;
  loading = 1;
  KvvLoadHooks hooks;
  // The file's cameras are fitted to the control's view angle, which walk cameras keep.
  fovy = static_cast<int>(controlFovy);
  if (m_rc) hooks.view = KvvViewFit{controlFovy, m_width, m_height};
  m_loadProgress = 0;
  hooks.progress = [this](int position) { m_loadProgress = position; };
  // The meshes read show in the canvas at each pump, and the page sees them at its yields.
  std::optional<CLoadPreview> preview;
  if (m_rc) {
    SceneView::PrepareContext(*m_rc, m_width, m_height);
    preview.emplace(*m_rc, m_scene);
  }
  hooks.shown = [&preview](const CMeshElm& mesh, int detail, CMaterial* material) {
    if (preview) preview->Add(mesh, detail, material);
  };
  double lastYield = emscripten_get_now();
  hooks.pump = [this, &lastYield, &preview] {
    if (preview) preview->Show();
    if (emscripten_get_now() - lastYield >= kLoadYieldMs) {
      const orv::PageYield yielding;
      orv::PumpMessages();
      lastYield = emscripten_get_now();
    }
    return !m_stopLoad;
  };
  m_load = ReadKvvScene(file, m_scene, hooks);
  if (preview) preview->Forget();
  loading = 0;
  // The walk steps follow the scene's size, as on the desktop.
  m_walk = std::make_unique<CWalkWorld>(m_scene, m_scene.ViewDistance(), WalkSettings::kBodyRadius);
  m_walk->TakeSettings(m_walkSettings);
  // The walk world takes over the volumes and fade zones that the reader
  // built: the groups' collision walls and floors stop the walker too.
  AttachScene(m_scene, *m_walk);
  loadState = kReady;
  // Still frames draw every surface at its finest level once the file is read.
  stillDetail = CSceneRenderer::kStillDetail;
  if (m_rc) {
    m_view = std::make_unique<SceneView>(*m_rc, m_scene, m_width, m_height);
    m_view->View().ApplyReflection(reflectionMode);
    // Moving views draw the coarse level unless the high-quality display is on, as on the desktop.
    m_view->View().SetFrameRequest([this] {
      FrameRequest request;
      request.loading = loading != 0;
      request.viewing = viewing != 0;
      request.highQuality = m_highQuality;
      request.stillDetail = stillDetail;
      m_view->View().ApplyReflection(reflectionMode);
      return request;
    });
    AddView(this, &m_view->View());
    m_view->View().ShowRectsWith([this](const CPixelRect* shown) {
      m_zoomRect = shown != nullptr ? std::optional<CPixelRect>(*shown) : std::nullopt;
    });
    CCamera& camera = m_rc->camera;
    if (camera.m_fixedDistance) {
      if (m_walk->floors.FollowFloor(camera)) m_walk->walls.ApplyHeight(camera);
      // The view follows the camera whether or not a floor was found.
      m_rc->SetProjection();
      m_rc->LookAt();
      m_view->View().SortDrawLists();
    }
    m_mode.renderer = &m_view->View();
    m_mode.SetCommand(camera.m_fixedDistance != 0 ? kWalkCommand : kOrbitCommand);
  }
  return m_load;
}

void WebPlayer::TakeDisplaySettings(int reflection, bool highQuality, const CAngleLimits& angleLimits) {
  reflectionMode = reflection;
  m_highQuality = highQuality;
  limits = angleLimits;
  if (m_view) m_view->View().ApplyReflection(reflection);
}

void WebPlayer::TakeWalkSettings(const WalkSettings& settings) {
  m_walkSettings = settings;
  if (!m_walk) return;
  m_walk->TakeSettings(settings);
  // A walking camera stands at the eye height just given.
  if (!m_view || !m_rc->camera.m_fixedDistance) return;
  m_walk->walls.ApplyHeight(m_rc->camera);
  m_rc->SetProjection();
  m_rc->LookAt();
  m_view->View().SortDrawLists();
}

CCamera* WebPlayer::ViewCamera() {
  if (m_view) return &m_rc->camera;
  return m_scene.cameras.empty() ? nullptr : m_scene.cameras.front().get();
}

void WebPlayer::Input(int32_t event, uint32_t flags, int x, int y) {
  if (!m_view) return;
  if (event == CPlayerMode::kPress || event == CPlayerMode::kRightPress || event == CPlayerMode::kDoubleClick) {
    InterruptFrame();
  }
  m_mode.view = this;
  m_mode.event = event;
  m_mode.OnInput(flags, x, y, &m_view->View());
}

bool WebPlayer::Idle() {
  if (!m_view) return false;
  // The movement loops show each step and hear the page's input (a double
  // click stops them): their pumps wait for the browser's next frame.
  if (m_edgeTurn) {
    m_edgeTurn = false;
    const orv::PageYield yielding;
    m_mode.EdgeTurnLoop();
  }
  if (m_goTo) {
    m_goTo = false;
    const orv::PageYield yielding;
    m_mode.GoToLoop();
  }
  if (!m_redraw) return false;
  m_redraw = false;
  return Redraw(&m_view->View()) != 0;
}

bool WebPlayer::DrawNow() { return m_view && m_view->Draw(); }

bool WebPlayer::DrawQuality(int quality) {
  if (!m_view || loadState != kReady) return false;
  if (m_mode.loopState != 0 || frameNesting != 0 || timerWalk != 0) return false;
  if ((quality & kQualityPosted) != 0) {
    PostRedraw();
    return true;
  }
  const int32_t wasViewing = viewing;
  viewing = (quality & kQualityStill) == 0 ? 1 : 0;
  // A still picture shows the mirrors that the reflection mode keeps for still frames.
  CViewRenderer& renderer = m_view->View();
  const uint8_t wasReflecting = renderer.reflection;
  if (viewing == 0 && reflectionMode == kReflectionInStill) renderer.reflection = 1;
  ++frameNesting;
  renderer.DrawFrame((quality & kQualitySmooth) != 0);
  --frameNesting;
  renderer.reflection = wasReflecting;
  viewing = wasViewing;
  return true;
}

bool WebPlayer::TakeCamera(size_t index, bool override, int fovy, int eyeHeight) {
  if (!m_view) return index < m_scene.cameras.size();
  std::optional<ViewOperations> operations = Operations();
  int controlFovy = 0;
  if (!operations || !operations->SetView(static_cast<int>(index), override, fovy, eyeHeight, controlFovy))
    return false;
  m_takenFovy = controlFovy;
  // The move tool follows the camera: walking for a walk camera, orbiting otherwise.
  const int32_t tool = m_mode.mode;
  if (tool == CPlayerMode::kOrbit || tool == CPlayerMode::kWalk) {
    IssueCommand(m_rc->camera.m_fixedDistance != 0 ? kWalkCommand : kOrbitCommand);
  }
  return true;
}

int WebPlayer::IssueCommand(const std::string& command) {
  if (!m_view) return 0;
  InterruptFrame();
  m_mode.view = this;
  m_mode.renderer = &m_view->View();
  return m_mode.SetCommand(command);
}

void WebPlayer::KeyStep(int bits) {
  if (!m_view) return;
  m_mode.AddDragFlags(CPlayerMode::kLoopStop);
  const int collision = StepByKeys(*this, *m_walk, m_view->View(), bits, moveSpeed, rotateSpeed);
  if (collision >= 0) m_events.push_back(kEventCollision << kEventShift | collision);
}

bool WebPlayer::ChangeTexture(int index, const std::vector<uint8_t>& jpeg) {
  if (index < 1 || static_cast<size_t>(index) > m_scene.textures.size()) return false;
  std::unique_ptr<CBMP> picture = DecodeJpeg(jpeg);
  if (!picture || !kvv::ChangeTexture(m_scene, index, *picture)) return false;
  ForgetTexture(index);
  return true;
}

bool WebPlayer::ChangeAlpha(int index, const std::vector<uint8_t>& jpeg) {
  if (index < 1 || static_cast<size_t>(index) > m_scene.textures.size()) return false;
  std::unique_ptr<CBMP> picture = DecodeJpeg(jpeg);
  if (!picture || !kvv::ChangeAlpha(m_scene, index, *picture)) return false;
  ForgetTexture(index);
  return true;
}

bool WebPlayer::TransformTexture(int index, double sx, double sy, double cx, double cy, double rotate, double scale) {
  if (loadState != kReady || frameNesting > 0) return false;
  std::vector<uint8_t> rgba;
  if (!kvv::TransformTexture(m_scene, index, TexturePlacement(sx, sy, cx, cy, rotate, scale), rgba)) return false;
  CTexture& texture = *m_scene.textures[static_cast<size_t>(index) - 1];
  if (m_rc && m_rc->MakeCurrent(1)) {
    // The placed picture goes to GL; the texture keeps its own for later uploads.
    m_rc->DeleteTexture(texture);
    texture.rgba.swap(rgba);
    m_rc->TextureName(texture);
    texture.rgba.swap(rgba);
    m_rc->texture = nullptr;
  }
  PostRedraw();
  return true;
}

void WebPlayer::ForgetTexture(int index) {
  // The context uploads the new picture the next time the texture is bound.
  if (m_rc && m_rc->MakeCurrent(1)) m_rc->DeleteTexture(*m_scene.textures[static_cast<size_t>(index) - 1]);
}

std::optional<ViewOperations> WebPlayer::Operations() {
  if (!m_view) return std::nullopt;
  return ViewOperations(*this, *this, m_view->View(), *m_rc);
}

bool WebPlayer::TransformView(int mode, int axis, double value, double fovy) {
  std::optional<ViewOperations> operations = Operations();
  int collision = ViewOperations::kNoCollision;
  const bool done = operations && operations->TransformView(mode, axis, value, fovy, collision);
  if (collision != ViewOperations::kNoCollision) m_events.push_back(kEventCollision << kEventShift | collision);
  return done;
}

void WebPlayer::EndKeyWalk() {
  viewing = 0;
  PostRedraw();
}

bool WebPlayer::Animate() {
  if (!m_view) return false;
  if (timerWalk) {
    // The button held in the drag-style walk: one step per tick, as the desktop's timer steps it.
    const int collision = StepHeldWalk(*this, *this, m_view->View());
    if (collision >= 0) m_events.push_back(kEventCollision << kEventShift | collision);
    return true;
  }
  if (!running) return false;
  m_mode.view = this;
  m_mode.AdvanceAnimation(&m_view->View(), true);
  return running != 0;
}

bool WebPlayer::AnimationKey(int32_t code, uint32_t flags) {
  if (!m_view || !m_view->View().animation) return false;
  animation.keyCode = code;
  animationInteraction = kInteractionKey;
  Input(CPlayerMode::kKey, flags, 0, 0);
  return true;
}

void WebPlayer::ShiftKey(bool down) {
  if (!m_view) return;
  m_mode.view = this;
  m_mode.renderer = &m_view->View();
  m_mode.OnShiftKey(down);
}

std::string WebPlayer::PickOverlay() {
  if (!m_view || m_scene.ready == 0 || m_scene.pickOverlay == 0) return {};
  return CSceneRenderer::PickText(m_view->Renderer().picked);
}

std::vector<int> WebPlayer::TakeEvents() {
  std::vector<int> events;
  events.swap(m_events);
  return events;
}

void WebPlayer::FireOnPick(int kind) {
  if (kind == kPickShape && clickedId >= 0) clickedId &= kShapeIdMask;
  m_events.push_back(kEventPick << kEventShift | kind);
}

void WebPlayer::SetFOVY(double degrees) {
  if (!m_rc) return;
  const double angle = SetFieldOfView(m_rc->camera, degrees);
  if (m_rc->MakeCurrent(1)) m_rc->SetProjection();
  m_takenFovy = static_cast<int>(angle);
}

void WebPlayer::TakeFovy(int degrees) {
  const int remembered = fovy;
  fovy = degrees;
  if (std::optional<ViewOperations> operations = Operations()) operations->RefreshCameras(remembered);
}

std::optional<int> WebPlayer::TakenFovy() { return std::exchange(m_takenFovy, std::nullopt); }

}  // namespace kvv
