#include "player/desktop/doc/KvvDoc.h"

#include "core/geometry/primitives/Box.h"
#include "player/core/KvvReader.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/walk/world/WalkWorld.h"
#include "player/desktop/doc/ViewRenderer.h"

namespace kvv {

namespace {

constexpr char kWalkCommand[] = "CamMovGo";
constexpr char kOrbitCommand[] = "CamRotObt";
constexpr double kUnknownSceneSize = -1.0;

// Renderer switches of the file's display style.
constexpr uint8_t kStyleSolid = 0x01;
constexpr uint8_t kStyleTexture = 0x02;
constexpr uint8_t kStyleTransparency = 0x04;
constexpr uint8_t kStyleQuality = 0x10;
constexpr uint8_t kStyleQuality2 = 0x20;

int Switch(uint8_t switches, uint8_t bit) { return (switches & bit) != 0 ? 1 : 0; }

// The ramp scale of the style's banded shading: the part of the ramp that
// whole bands fill (twice the steps when the file's light is computed).
void UpdateScale(COpenGLInfo& style, const CRC& rc) {
  const int32_t bands = (rc.optionBits & kOptionComputedLight) != 0 ? style.steps * 2 : style.steps;
  if (bands > 0 && style.rampSize > 0)
    style.rampScale = static_cast<float>(bands * (style.rampSize / bands)) / static_cast<float>(style.rampSize);
}

}  // namespace

CKvvDoc::CKvvDoc(const std::string& path) {
  source = path;
  scene = m_scene.get();
  mode = &kvvMode;
  ReadPageSettings(page);
}

CKvvDoc::~CKvvDoc() {
  // The mode controller and the walk world point into the scene: they go first.
  walk = nullptr;
  walkWorld.reset();
  if (m_view != nullptr) {
    m_view->SetScene(nullptr);
    ReleaseDisplay(m_view->Context());
  }
  sceneRenderer.reset();
}

void CKvvDoc::TakeDisplay(CRC& rc, CKvvScene& scene) {
  rc.optionBits = scene.displayFlags;
  rc.SetBackColor(scene.backColor);
  if (scene.hasStyle) {
    const uint8_t switches = scene.style.switches;
    rc.EnableSolid(Switch(switches, kStyleSolid));
    rc.EnableTexture(Switch(switches, kStyleTexture));
    rc.EnableTransparency(Switch(switches, kStyleTransparency));
    rc.SetQuality(Switch(switches, kStyleQuality));
    rc.SetQuality2(Switch(switches, kStyleQuality2));
    rc.style = &scene.style;
    UpdateScale(*rc.style, rc);
  }
  rc.SetBackImage(scene.background.get());
  rc.UpdateDrawGlobals();
}

void CKvvDoc::ReleaseDisplay(CRC& rc) {
  if (rc.style == &m_scene->style) rc.style = rc.ownStyle.get();
  if (rc.backImage == m_scene->background.get()) rc.backImage = nullptr;
}

void CKvvDoc::Attach(CViewRenderer& renderer) {
  m_view = &renderer;
  AddView(view, &renderer);
  kvvMode.renderer = &renderer;
  renderer.SetScene(sceneRenderer.get());
}

void CKvvDoc::Detach() {
  if (m_view != nullptr) ReleaseDisplay(m_view->Context());
  m_view = nullptr;
  view = nullptr;
  views.clear();
  renderers.clear();
  kvvMode.view = nullptr;
  kvvMode.renderer = nullptr;
}

void CKvvDoc::ReleaseGL() {
  if (m_view != nullptr && sceneRenderer != nullptr && m_view->Context().MakeCurrent(1)) {
    sceneRenderer->ReleaseTextures(m_view->Context());
  }
}

std::string CKvvDoc::OpeningCommand() const {
  const CCamera* camera = m_view != nullptr          ? &m_view->Context().camera
                          : m_scene->cameras.empty() ? nullptr
                                                     : m_scene->cameras.front().get();
  return camera != nullptr && camera->m_fixedDistance != 0 ? kWalkCommand : kOrbitCommand;
}

int CKvvDoc::Open(CKvvDoc* document, const Hooks& hooks) {
  if (document->readingIcons) return 1;
  const int32_t serial = document->serial;
  auto alive = [document, serial] { return IsPlayerAlive(document, serial) != 0; };
  // The pump runs the pending messages; the document may go inside it.
  auto pump = [&] { return document->PumpMessages() != 0 && !(hooks.stopped && hooks.stopped()); };
  auto report = [&hooks](const std::string& message) {
    if (hooks.message && !message.empty()) hooks.message(message);
  };
  document->loading = 1;
  document->kvvMode.SetBusyCursor(true);
  const FetchedFile file = FetchFile(
      document->source, [&](int64_t, int64_t) { return pump(); }, hooks.fetch);
  if (!alive()) return 0;
  if (document->abort) return 0;
  document->downloadLength = file.DownloadLength();
  if (file.result == FetchResult::kFailed && !file.url) report(kKvvMessageUnreadable);
  if (file.result == FetchResult::kDone) {
    KvvLoadHooks load;
    load.progress = hooks.progress;
    load.pump = pump;
    const std::shared_ptr<CKvvScene> reading = document->m_scene;
    const KvvLoad result = ReadKvvScene(file.bytes, *reading, load);
    if (!alive() || document->abort) return 0;
    report(result.message);
  }
  CKvvScene& scene = *document->m_scene;
  document->loading = 0;
  document->kvvMode.SetBusyCursor(false);
  document->sceneRenderer = std::make_unique<CSceneRenderer>(scene);
  document->sceneRenderer->walkIndicator = &document->walkIndicator;
  document->walkWorld = std::make_unique<CWalkWorld>(scene, kUnknownSceneSize, kBodyRadius);
  document->AttachScene(scene, *document->walkWorld);
  document->loadState = kReady;
  CViewRenderer* view = document->m_view;
  if (view == nullptr) return 1;
  view->SetScene(document->sceneRenderer.get());
  CRC& rc = view->Context();
  TakeDisplay(rc, scene);
  if (!scene.cameras.empty()) CViewRenderer::TakeCamera(rc.camera, *scene.cameras.front(), scene.bounds);
  if (!rc.MakeCurrent(1)) return 1;
  document->sceneRenderer->BuildEdgeFlags(rc);
  rc.SetProjection();
  rc.LookAt();
  if (!scene.keepCamera && document->walkWorld->floors.FollowFloor(rc.camera)) {
    document->walkWorld->walls.ApplyHeight(rc.camera);
    rc.SetProjection();
    rc.LookAt();
  }
  // The lists follow the opening camera wherever it stands.
  view->SortDrawLists();
  return 1;
}

}  // namespace kvv
