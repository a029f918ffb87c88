#include "player/desktop/doc/KvvDoc.h"

#include "core/geometry/primitives/Box.h"
#include "player/core/doc/LoadPreview.h"
#include "player/core/doc/SceneDisplay.h"
#include "player/core/doc/ViewRenderer.h"
#include "player/core/reader/KvvReader.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/walk/world/WalkWorld.h"
#include "player/desktop/doc/DownloadPicture.h"

namespace kvv {

namespace {

constexpr char kWalkCommand[] = "CamMovGo";
constexpr char kOrbitCommand[] = "CamRotObt";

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
    ReleaseDisplay(m_view->Context(), *m_scene);
  }
  sceneRenderer.reset();
}

void CKvvDoc::Attach(CViewRenderer& renderer) {
  m_view = &renderer;
  AddView(view, &renderer);
  kvvMode.renderer = &renderer;
  renderer.SetScene(sceneRenderer.get());
}

void CKvvDoc::Detach() {
  if (m_view != nullptr) ReleaseDisplay(m_view->Context(), *m_scene);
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
  // The file's background picture shows as soon as its head is there, while
  // the rest arrives and is read.
  CDownloadPicture picture;
  const auto showPicture = [&](std::span<const uint8_t> received) {
    if (document->m_view != nullptr) picture.Arriving(received, document->m_view->Context());
  };
  const auto arriving = [&](std::span<const uint8_t> received, int64_t announced) {
    if (hooks.arriving) hooks.arriving(received, announced);
    showPicture(received);
    return pump();
  };
  FetchedFile file;
  if (document->fetched) {
    file = std::move(*document->fetched);
    document->fetched.reset();
  } else {
    file = FetchFile(document->source, arriving, hooks.fetch);
    // The last chunk ends the transfer without a pump between chunks after it:
    // the owner hears of the whole file here.
    if (file.result == FetchResult::kDone && hooks.arriving)
      hooks.arriving(file.bytes, static_cast<int64_t>(file.bytes.size()));
  }
  if (!alive()) return 0;
  if (document->abort) return 0;
  document->downloadLength = file.DownloadLength();
  if (file.result == FetchResult::kFailed && !file.url) report(kKvvMessageUnreadable);
  if (file.result == FetchResult::kDone) {
    showPicture(file.bytes);
    KvvLoadHooks load;
    load.progress = hooks.progress;
    load.view = hooks.view;
    const std::shared_ptr<CKvvScene> reading = document->m_scene;
    // The meshes read show in the view at each pump, before the messages run
    // (the view may go inside them: a pump that returned 1 left it there).
    std::optional<CLoadPreview> preview;
    if (document->m_view != nullptr) preview.emplace(document->m_view->Context(), *reading);
    load.shown = [&preview](const CMeshElm& mesh, int detail, CMaterial* material) {
      if (preview) preview->Add(mesh, detail, material);
    };
    load.pump = [&] {
      if (preview && document->m_view != nullptr) preview->Show();
      return pump();
    };
    const KvvLoad result = ReadKvvScene(file.bytes, *reading, load);
    if (preview) preview->Forget();
    if (!alive() || document->abort) return 0;
    report(result.message);
  }
  // The scene's own picture takes the place of the one shown meanwhile.
  if (document->m_view != nullptr) picture.Release(document->m_view->Context());
  CKvvScene& scene = *document->m_scene;
  document->loading = 0;
  document->kvvMode.SetBusyCursor(false);
  document->sceneRenderer = std::make_unique<CSceneRenderer>(scene);
  document->sceneRenderer->walkIndicator = &document->walkIndicator;
  document->walkWorld = std::make_unique<CWalkWorld>(scene, scene.ViewDistance(), WalkSettings::kBodyRadius);
  document->walkWorld->TakeSettings(hooks.walk);
  document->AttachScene(scene, *document->walkWorld);
  document->loadState = kReady;
  CViewRenderer* view = document->m_view;
  if (view == nullptr) return 1;
  view->SetScene(document->sceneRenderer.get());
  CKvvRC& rc = view->Context();
  TakeDisplay(rc, scene);
  if (!scene.cameras.empty()) CViewRenderer::TakeCamera(rc.camera, *scene.cameras.front(), scene.bounds);
  if (!rc.MakeCurrent(1)) return 1;
  document->sceneRenderer->BuildEdgeFlags(rc);
  rc.SetProjection();
  rc.LookAt();
  if (!scene.keepCamera && rc.camera.m_fixedDistance) {
    if (document->walkWorld->floors.FollowFloor(rc.camera)) document->walkWorld->walls.ApplyHeight(rc.camera);
    // The view follows the camera whether or not a floor was found.
    rc.SetProjection();
    rc.LookAt();
  }
  // The lists follow the opening camera wherever it stands.
  view->SortDrawLists();
  return 1;
}

}  // namespace kvv
