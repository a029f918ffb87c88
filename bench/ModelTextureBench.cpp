/*
 * Times drawing a textured model into an off-screen GL context, with texture display off and on.
 * The first benchmark run builds the scene: grid walls are turned into rooms, generated striped
 * textures are spread over the wall panels, and a perspective camera is fitted to the whole grid.
 * Later runs reuse that scene, so both settings draw the same model through the same context. The
 * frame loop itself and the fps figure come from TimeModelFrames.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/GridWalls.h"
#include "bench/ModelFrames.h"
#include "core/geometry/primitives/Line.h"
#include "core/scene/element/OrvState.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/SidePlt.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "platform/ui/MessageBox.h"
#include "testing/EngineStart.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Ten by ten rooms of 4 m, their walls on a grid.
constexpr int kRooms = 10;
constexpr double kRoomSize = 4000.0;  // mm
constexpr int kTextures = 200;
constexpr int kTextureSize = 512;
// Keep freed pictures and buffers in the heap between frames, as the
// other render benchmarks do.
constexpr int kMaxMmapThreshold = 32 * 1024 * 1024;
constexpr int kTrimThreshold = 256 * 1024 * 1024;

// A 512 x 512 texture of its own colour and stripes.
std::unique_ptr<CTexture> MakeTexture(int k) {
  auto picture = std::make_unique<CBMP>();
  picture->Create(kTextureSize, kTextureSize);
  for (int y = 0; y < kTextureSize; ++y) {
    // Rows are found through the picture's own stride, not as 3 * width, so padding at the end of
    // a row does no harm.
    uint8_t* row = picture->m_pBits.data() + static_cast<size_t>(y) * picture->m_stride;
    for (int x = 0; x < kTextureSize; ++x) {
      // Diagonal bands 16 pixels wide, shifted by k: for k = 0, x + y from 0 to 15 is a stripe and
      // 16 to 31 is not.
      const bool stripe = ((x + y + k) / 16) % 2 == 0;
      // k stays below kTextures, so 40 + k reaches 239 at most; from k = 216 on it would wrap in
      // the byte.
      row[3 * x] = static_cast<uint8_t>(stripe ? 40 + k : 200);
      row[3 * x + 1] = static_cast<uint8_t>(stripe ? 90 : 255 - k);
      row[3 * x + 2] = static_cast<uint8_t>(stripe ? 160 : k);
    }
  }
  auto texture = std::make_unique<CTexture>();
  texture->SetName("模様-" + std::to_string(k));
  texture->m_pixelWidth = kTextureSize;
  texture->m_pixelHeight = kTextureSize;
  texture->SetPictureWithColor(std::move(picture));
  return texture;
}

// The model with its textures, and an off-screen context looking over it.
struct Scene {
  COrvState settings;
  void* doc = nullptr;
  std::unique_ptr<CRC> rc;
};

Scene* GetScene() {
  // The lambda runs once per process. A null result is kept too, so after a failed setup each
  // later call returns null without another try.
  static std::unique_ptr<Scene> scene = [] {
    // Set before the first context loads the driver.
    setenv("LP_NUM_THREADS", "0", 1);
    mallopt(M_MMAP_THRESHOLD, kMaxMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    orv::SetMessageBoxResponder([](const std::string&, const std::string&, unsigned) { return orv::IDOK; });
    auto made = std::make_unique<Scene>();
    engine_start::StartModel(&made->settings, engine_start::kNoClipFormats);
    COrvModelApp::SetPlaneWizard([](CModelDoc&, std::string&) { return 1; });
    std::string folder;
    std::string imageFolder;
    made->doc = COrvModelApp::New(1, folder, imageFolder);
    CModelDoc* model = COrvModelApp::FindDocHandle(made->doc);
    if (model == nullptr) return std::unique_ptr<Scene>();

    std::vector<CElement*> walls = GridWalls(kRooms, kRoomSize);
    std::vector<CTreeElm*> removed;
    std::vector<CTreeElm*> added;
    model->RebuildStructure(walls, removed, added);
    model->FinishRebuild(1);

    CTextureAry* textures = COrvModelApp::GetTextureAry(made->doc);
    for (int k = 0; k < kTextures; ++k) textures->Append(MakeTexture(k));
    // The counter runs on over both sides of all walls, so neighbouring panels differ and the
    // panel after number 199 takes texture 0 again.
    int next = 0;
    for (CWall* wall : model->m_walls) {
      for (int side : {CWall::kLeftSide, CWall::kRightSide}) {
        for (const auto& panel : wall->GetPlate(side).GetPanels()) {
          panel->m_pTexture = textures->GetAt(next++ % kTextures);
        }
      }
    }

    made->rc = CRC::CreateOffscreen(kWidth, kHeight);
    if (!made->rc) return std::unique_ptr<Scene>();
    CRC& rc = *made->rc;
    rc.InitGL(kViewPerspective);
    rc.EnableSolid(1);
    rc.SetViewport(kWidth, kHeight);
    CBox3D box;
    box.Extend({0.0, 0.0, 0.0});
    // 10 rooms of 4000 mm give a box of 40 m by 40 m, 2.5 m high.
    box.Extend({kRooms * kRoomSize, kRooms * kRoomSize, 2500.0});
    rc.camera.Fit(box);
    rc.SetProjection();
    rc.LookAt();
    return made;
  }();
  return scene.get();
}

// One frame of the model as a view draws it, texture display on or off.
void BM_ModelFrame(benchmark::State& state) {
  Scene* scene = GetScene();
  if (scene == nullptr) {
    state.SkipWithError("no model or no off-screen GL context");
    return;
  }
  CRC& rc = *scene->rc;
  // The context is shared between runs and keeps the last setting, so each run sets its own before
  // the untimed first frame.
  rc.EnableTexture(static_cast<int>(state.range(0)));
  TimeModelFrames(state, rc, scene->doc);
  int rooms = 0;
  for (CRoom* room : COrvModelApp::FindDocHandle(scene->doc)->m_rooms) rooms += room->IsAlive() ? 1 : 0;
  state.counters["rooms"] = rooms;
}
// With real time, fps is frames per second of wall clock, not of the main thread's processor time.
BENCHMARK(BM_ModelFrame)->ArgName("textures")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
