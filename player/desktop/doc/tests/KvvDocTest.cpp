#include "player/desktop/doc/KvvDoc.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/viewerfile/KvvImage.h"
#include "platform/gl/GlContext.h"
#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"
#include "platform/os/MessagePump.h"
#include "player/core/doc/ViewRenderer.h"
#include "player/core/mode/KeyWalk.h"
#include "player/core/reader/tests/KvvAnimatedFile.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/walk/nav/Navigator.h"
#include "player/core/walk/world/WalkWorld.h"
#include "player/desktop/doc/DownloadPicture.h"
#include "player/desktop/tests/TestWebServer.h"
#include "player/desktop/tests/ViewerFileFixture.h"
#include "testing/SkipWithoutGl.h"
#include "testing/TempFolder.h"

namespace {

using kvv::CKvvDoc;

const std::string kRoom =
    (std::filesystem::path(ORV_TEST_DATA) / "../../../../core/reader/tests/data/room.kvv").lexically_normal().string();
const std::string kScene13 = (std::filesystem::path(ORV_TEST_DATA) / "../../../../core/reader/tests/data/scene13.kvv")
                                 .lexically_normal()
                                 .string();
// The animated fixture: a camera flight, a material fade and a group move.
const std::string kAnimated = (std::filesystem::path(ORV_TEST_DATA) / "../../../../core/reader/tests/data/animated.kvv")
                                  .lexically_normal()
                                  .string();
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr float kByteMax = 255.0f;
constexpr int kColourTolerance = 2;
constexpr double kDirectionTolerance = 1e-9;
constexpr double kLoadFovy = 75.0;  // the view angle a load fits walk cameras to
constexpr int kShownShare = 10;     // the room covers at least a tenth of the view
// The viewer shows a computed room this close to the lighting window's brightness (a share of it).
constexpr double kBrightnessTolerance = 0.05;
constexpr double kDarkRoom = 20.0;  // the mean channel value of an unlit room is below

// A document opened in an off-screen view, with the messages it showed.
struct OpenedView {
  explicit OpenedView(const std::string& path) : document(new CKvvDoc(path)) {
    rc = kvv::CKvvRC::CreateOffscreen(kWidth, kHeight);
    if (rc == nullptr) return;
    rc->InitGL(0);
    renderer = std::make_unique<kvv::CViewRenderer>(*rc);
    document->Attach(*renderer);
  }
  ~OpenedView() {
    // A document deleted by the test is no longer alive.
    if (kvv::CPlayerDoc::IsPlayerAlive(document, kvv::CPlayerDoc::kAnySerial)) delete document;
  }
  // The display switches and the viewport that the view window gives its renderer.
  bool SetUpAsTheViewWindow() {
    rc->EnableSolid(1);
    rc->EnableTexture(1);
    rc->EnableTransparency(1);
    return rc->SetViewport(kWidth, kHeight) == 1;
  }
  int Open(CKvvDoc::Hooks hooks = {}) {
    hooks.message = [this](const std::string& text) { messages.push_back(text); };
    return CKvvDoc::Open(document, hooks);
  }

  CKvvDoc* document;
  std::unique_ptr<kvv::CKvvRC> rc;
  std::unique_ptr<kvv::CViewRenderer> renderer;
  std::vector<std::string> messages;
};

// The pixels of the view's last frame that differ from the clear colour.
int DrawnPixels(const kvv::CKvvRC& rc) {
  std::array<GLfloat, 4> clear{};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
  const std::vector<uint8_t> pixels = rc.hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  int drawn = 0;
  for (size_t at = 0; at + 2 < pixels.size(); at += 3) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(pixels[at + c] - std::lround(clear[c] * kByteMax)) > kColourTolerance) {
        ++drawn;
        break;
      }
    }
  }
  return drawn;
}

TEST(KvvDocTest, OpeningTheRoomReadsItsSceneAndTakesItsOpeningCameraInTheView) {
  OpenedView view(kRoom);
  if (view.rc == nullptr) ORV_SKIP_WITHOUT_GL("no off-screen context");
  int progress = -1;
  CKvvDoc::Hooks hooks;
  hooks.progress = [&progress](int position) { progress = position; };
  std::vector<std::string> texts;
  view.renderer->SetTextDrawer([&texts](int, int, const std::string& text) { texts.push_back(text); });
  ASSERT_EQ(view.Open(hooks), 1);
  const CKvvDoc& document = *view.document;
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(document.loadState, kvv::CPlayerDoc::kReady);
  EXPECT_EQ(document.loading, 0);
  EXPECT_EQ(document.Scene().cameras.size(), 3u);
  EXPECT_EQ(document.Scene().polygonCount, 5);
  EXPECT_GT(document.downloadLength, 1);
  EXPECT_GT(progress, 0);
  ASSERT_NE(view.renderer->Scene(), nullptr);
  // The frame draws the document's walk indicator, which the mode controller switches.
  EXPECT_EQ(view.renderer->Scene()->walkIndicator, &document.walkIndicator);
  // The scene's overlay draws its texts with the view's font.
  ASSERT_TRUE(view.renderer->Scene()->drawText);
  view.renderer->Scene()->drawText(0, 0, "ID=1");
  EXPECT_EQ(texts, std::vector<std::string>{"ID=1"});
  // The opening camera, fitted to the room along its own direction.
  const CCamera& camera = view.rc->camera;
  const CVector3D look = (camera.m_eye - camera.m_target).GetUnit();
  const CVector3D recorded = CVector3D(1, 2, 3).GetUnit();
  EXPECT_NEAR(look.x, recorded.x, kDirectionTolerance);
  EXPECT_NEAR(look.y, recorded.y, kDirectionTolerance);
  EXPECT_NEAR(look.z, recorded.z, kDirectionTolerance);
  EXPECT_GT(camera.m_near, 0.0);
  EXPECT_TRUE(view.renderer->DrawFrame(true));
}

// The view's angle and size given to the load fit the file's cameras, whose
// clip planes then follow the scene box; the walker's steps take its scale.
TEST(KvvDocTest, TheViewGivenToTheLoadFitsTheFilesCamerasToTheSceneBox) {
  OpenedView view(kRoom);
  CKvvDoc::Hooks hooks;
  hooks.view = kvv::KvvViewFit{kLoadFovy, kWidth, kHeight};
  ASSERT_EQ(view.Open(hooks), 1);
  const kvv::CKvvScene& scene = view.document->Scene();
  const double extent = scene.box.GetMaxLen();
  ASSERT_GT(extent, 0.0);
  for (const std::unique_ptr<CCamera>& camera : scene.cameras) {
    EXPECT_EQ(camera->m_autoClip, 1);
    EXPECT_DOUBLE_EQ(camera->m_near, extent * 0.01);
    EXPECT_DOUBLE_EQ(camera->m_far, extent * 4.0);
  }
  const kvv::CNavigator unscaled(kvv::CKvvScene::kNoViewDistance);
  EXPECT_NE(view.document->walkWorld->navigator.moveStep, unscaled.moveStep);
}

// Set up as the view window is, the room's opening camera (a record without
// clip planes) shows the room over part of the view's clear colour.
TEST(KvvDocTest, TheOpenedRoomIsDrawnOverTheClearColour) {
  OpenedView view(kRoom);
  if (view.rc == nullptr) ORV_SKIP_WITHOUT_GL("no off-screen context");
  ASSERT_TRUE(view.SetUpAsTheViewWindow());
  ASSERT_EQ(view.Open(), 1);
  ASSERT_TRUE(view.renderer->DrawFrame(true));
  ASSERT_TRUE(view.rc->hglrc->Finish());
  const int drawn = DrawnPixels(*view.rc);
  EXPECT_GT(drawn, kWidth * kHeight / kShownShare);
  EXPECT_LT(drawn, kWidth * kHeight);
}

// The lighting window's export opened as the view window opens it: its lit
// floor shows over the file's background colour.
TEST(KvvDocTest, ALitRoomExportedByTheLightingWindowIsDrawnOverItsBackground) {
  TempFolder folder;
  const std::filesystem::path path = folder.Path() / "lit.kvv";
  const viewer_fixture::LitFloorFile file(path, kWidth, kHeight);
  ASSERT_EQ(file.written, 1);
  OpenedView view(path.string());
  if (view.rc == nullptr) ORV_SKIP_WITHOUT_GL("no off-screen context");
  ASSERT_TRUE(view.SetUpAsTheViewWindow());
  ASSERT_EQ(view.Open(), 1);
  EXPECT_TRUE(view.messages.empty());
  // The camera stands off the floor, and the draw lists follow it all the same.
  const kvv::CSceneRenderer& scene = *view.renderer->Scene();
  EXPECT_GT(scene.sorted.Count() + scene.quads.Count() + scene.meshes.Count(), 0u);
  ASSERT_TRUE(view.renderer->DrawFrame(true));
  ASSERT_TRUE(view.rc->hglrc->Finish());
  std::array<GLfloat, 4> clear{};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
  const CColor& back = file.rc.backColor;
  EXPECT_EQ((std::array<long, 3>{std::lround(clear[0] * kByteMax), std::lround(clear[1] * kByteMax),
                                 std::lround(clear[2] * kByteMax)}),
            (std::array<long, 3>{std::lround(back.r * kByteMax), std::lround(back.g * kByteMax),
                                 std::lround(back.b * kByteMax)}))
      << "the file's background";
  const int drawn = DrawnPixels(*view.rc);
  EXPECT_GT(drawn, kWidth * kHeight / kShownShare);
  EXPECT_LT(drawn, kWidth * kHeight);
}

// The mean of the three channels over the middle quarter of the view's
// width and height, where the fixture's lit face lies.
double MiddleBrightness(const std::vector<uint8_t>& rgb) {
  double sum = 0.0;
  int count = 0;
  for (int y = kHeight * 3 / 8; y < kHeight * 5 / 8; ++y) {
    for (int x = kWidth * 3 / 8; x < kWidth * 5 / 8; ++x) {
      const size_t at = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
      sum += rgb[at] + rgb[at + 1] + rgb[at + 2];
      count += 3;
    }
  }
  return sum / count;
}

// A computed room exported by the lighting window shows as bright in the
// viewer as in the lighting window's own picture of it: a floor whose light
// is refined, and a glowing panel whose corners carry the colours shown.
TEST(KvvDocTest, AComputedRoomShowsAsBrightInTheViewerAsInTheLightingWindow) {
  for (const bool glowing : {false, true}) {
    SCOPED_TRACE(glowing ? "glowing panel" : "lit floor");
    TempFolder folder;
    const std::filesystem::path path = folder.Path() / "computed.kvv";
    viewer_fixture::ComputedFloorFile file(path, kWidth, kHeight, glowing);
    ASSERT_TRUE(file.computed);
    ASSERT_EQ(file.written, 1);
    std::unique_ptr<::CRC> lighting = ::CRC::CreateOffscreen(kWidth, kHeight);
    if (lighting == nullptr) ORV_SKIP_WITHOUT_GL("no off-screen context");
    ASSERT_EQ(lighting->InitGL(kViewPerspective), 1);
    lighting->EnableSolid(1);
    lighting->camera = file.rc.camera;
    ASSERT_EQ(lighting->SetViewport(kWidth, kHeight), 1);
    ASSERT_GE(lighting->BeginDraw(), 0);
    file.doc.Draw(lighting.get());
    ASSERT_EQ(lighting->EndDraw(), 1);
    ASSERT_TRUE(lighting->hglrc->Finish());
    const double lit = MiddleBrightness(lighting->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb));
    lighting.reset();

    OpenedView view(path.string());
    ASSERT_TRUE(view.SetUpAsTheViewWindow());
    ASSERT_EQ(view.Open(), 1);
    ASSERT_TRUE(view.renderer->DrawFrame(true));
    ASSERT_TRUE(view.rc->hglrc->Finish());
    const double shown = MiddleBrightness(view.rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb));
    EXPECT_GT(lit, kDarkRoom) << "the room is lit";
    EXPECT_NEAR(shown, lit, lit * kBrightnessTolerance);
  }
}

// A file with a display style gives the renderer its switches and style; the
// renderer draws with its own style again once the document is gone.
TEST(KvvDocTest, TheFilesDisplayStyleSetsTheRenderersSwitches) {
  OpenedView view(kScene13);
  if (view.rc == nullptr) ORV_SKIP_WITHOUT_GL("no off-screen context");
  ASSERT_EQ(view.Open(), 1);
  const kvv::CKvvScene& scene = view.document->Scene();
  ASSERT_TRUE(scene.hasStyle);
  EXPECT_EQ(view.rc->style, &scene.style);
  EXPECT_EQ(view.rc->solid != 0, (scene.style.switches & 0x01) != 0);
  EXPECT_EQ(view.rc->texturing != 0, (scene.style.switches & 0x02) != 0);
  EXPECT_EQ(view.rc->quality != 0, (scene.style.switches & 0x10) != 0);
  EXPECT_EQ(view.rc->optionBits, scene.displayFlags);
  delete view.document;
  EXPECT_EQ(view.rc->style, view.rc->ownStyle.get());
}

TEST(KvvDocTest, TheOpeningModeFollowsTheCamerasKeptDistance) {
  OpenedView view(kRoom);
  if (view.rc == nullptr) ORV_SKIP_WITHOUT_GL("no off-screen context");
  ASSERT_EQ(view.Open(), 1);
  EXPECT_EQ(view.document->OpeningCommand(), "CamRotObt");
  view.rc->camera.m_fixedDistance = 1;
  EXPECT_EQ(view.document->OpeningCommand(), "CamMovGo");
}

TEST(KvvDocTest, AFileThatCannotBeOpenedShowsTheMessageAndLeavesAnEmptyScene) {
  for (const char* path : {"/nonexistent/room.kvv", "HTTP://127.0.0.1/room.kvv"}) {
    OpenedView view(path);
    ASSERT_EQ(view.Open(), 1) << path;
    EXPECT_EQ(view.messages, std::vector<std::string>{"ﾌｧｲﾙを開くことができませんでした。"}) << path;
    EXPECT_TRUE(view.document->Scene().cameras.empty());
    EXPECT_EQ(view.document->downloadLength, 1);
  }
}

TEST(KvvDocTest, AStopDuringTheLoadEndsItKeepingTheDocument) {
  OpenedView view(kRoom);
  int pumps = 0;
  CKvvDoc::Hooks hooks;
  hooks.stopped = [&pumps] { return ++pumps > 1; };
  ASSERT_EQ(view.Open(hooks), 1);
  EXPECT_EQ(view.document->loading, 0);
  EXPECT_TRUE(view.messages.empty());
}

TEST(KvvDocTest, ADocumentDeletedOrAbortedInsideThePumpEndsTheLoadWithZero) {
  for (const bool deleted : {true, false}) {
    OpenedView view(kRoom);
    CKvvDoc* document = view.document;
    const orv::PumpHook previous = orv::SetPumpHook([document, deleted] {
      if (!kvv::CPlayerDoc::IsPlayerAlive(document, kvv::CPlayerDoc::kAnySerial)) return;
      if (deleted) {
        delete document;
      } else {
        document->abort = 1;
      }
    });
    EXPECT_EQ(view.Open(), 0) << deleted;
    orv::SetPumpHook(previous);
  }
}

TEST(KvvDocTest, TwoViewersLoadOneAfterTheOtherInOneProcess) {
  OpenedView first(kRoom);
  OpenedView second(kRoom);
  if (first.rc == nullptr) ORV_SKIP_WITHOUT_GL("no off-screen context");
  ASSERT_EQ(first.Open(), 1);
  EXPECT_EQ(kvv::CPlayerDoc::FindOtherLoading(second.document), nullptr);
  ASSERT_EQ(second.Open(), 1);
  EXPECT_EQ(first.document->Scene().polygonCount, second.document->Scene().polygonCount);
  EXPECT_TRUE(first.renderer->DrawFrame(true));
  EXPECT_TRUE(second.renderer->DrawFrame(true));
}

// patch13.kvv's camera "view", made a walk camera by its walk flag: it looks
// down steeply from (100, 0, 500) above its target at a patch in a 1000 mm box.
constexpr size_t kPatch13WalkAt = 104;
constexpr double kPatch13Level = 100.0;  // the eye's offset from the target along the floor
constexpr double kPatch13Rise = 500.0;   // and above it
constexpr double kPatch13Step = 20.0;    // 2 % of the box at speed 3
constexpr int kSpeed = 3;                // the settings' move and turn speed
constexpr double kStepTolerance = 1e-6;  // the walker keeps its steps in floats

// The up arrow's step on the desktop: 2 % of the box at speed 3 along the
// camera's view axis, of which only the level part moves it, as walking keeps
// the height. The page's test expects the same step of the browser's viewer.
TEST(KvvDocTest, TheUpArrowStepsAWalkCameraByTheLevelPartOfTheScenesStep) {
  const std::string patch = (std::filesystem::path(ORV_TEST_DATA) / "../../../../core/reader/tests/data/patch13.kvv")
                                .lexically_normal()
                                .string();
  std::ifstream in(patch, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(bytes.size(), kPatch13WalkAt);
  bytes[kPatch13WalkAt] = 1;
  TempFolder folder;
  const std::filesystem::path path = folder.Path() / "walk13.kvv";
  std::ofstream(path, std::ios::binary) << bytes;
  OpenedView view(path.string());
  if (view.rc == nullptr) ORV_SKIP_WITHOUT_GL("no off-screen context");
  ASSERT_TRUE(view.SetUpAsTheViewWindow());
  ASSERT_EQ(view.Open(), 1);
  const CCamera before = view.rc->camera;
  ASSERT_EQ(before.m_fixedDistance, 1);
  kvv::StepByKeys(*view.document, *view.document->walkWorld, *view.renderer, kvv::kKeyUp, kSpeed, kSpeed);
  const CVector3D moved = view.rc->camera.m_target - before.m_target;
  EXPECT_NEAR(std::hypot(moved.x, moved.y), kPatch13Step * kPatch13Level / std::hypot(kPatch13Level, kPatch13Rise),
              kStepTolerance);
  EXPECT_NEAR(moved.z, 0.0, kDirectionTolerance);
}

// The pixels of the lower half of the view's last frame that differ from the clear colour.
int DrawnBelow(const kvv::CKvvRC& rc) {
  std::array<GLfloat, 4> clear{};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
  // Rows run from the bottom of the view up.
  const std::vector<uint8_t> pixels = rc.hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  int drawn = 0;
  for (size_t at = 0; at + 2 < pixels.size() / 2; at += 3) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(pixels[at + c] - std::lround(clear[c] * kByteMax)) > kColourTolerance) {
        ++drawn;
        break;
      }
    }
  }
  return drawn;
}

// How much of the lower half of the view the floor seen from eye height fills at least.
constexpr double kFloorShare = 0.95;

// A U-shaped house whose opening camera is a walking viewpoint saved 1500
// above the floor (at 0) looking 30 degrees down: the view opens on it 1400
// above the floor with the floor filling the lower half of the picture, and
// the up arrow walks it on at that height.
TEST(KvvDocTest, AWalkingViewpointLookingDownOpensAndWalksAtEyeHeightOverTheFloor) {
  const std::string house =
      (std::filesystem::path(ORV_TEST_DATA) / "../../../../core/walk/tests/data/house-looking-down.kvv")
          .lexically_normal()
          .string();
  OpenedView view(house);
  if (view.rc == nullptr) ORV_SKIP_WITHOUT_GL("no off-screen context");
  ASSERT_TRUE(view.SetUpAsTheViewWindow());
  ASSERT_EQ(view.Open(), 1);
  const CCamera& camera = view.rc->camera;
  ASSERT_EQ(camera.m_fixedDistance, 1);
  EXPECT_NEAR(camera.m_target.z, kvv::CWalkLimits::kHighEye, 1e-3);
  EXPECT_LT(camera.m_target.z, camera.m_eye.z) << "it looks down as saved";
  ASSERT_TRUE(view.renderer->DrawFrame(true));
  ASSERT_TRUE(view.rc->hglrc->Finish());
  EXPECT_GE(DrawnBelow(*view.rc), kFloorShare * kWidth * kHeight / 2) << "the floor does not fill the lower half";

  const CVector3D opened = camera.m_target;
  for (int i = 0; i < 3; ++i) {
    kvv::StepByKeys(*view.document, *view.document->walkWorld, *view.renderer, kvv::kKeyUp, kSpeed, kSpeed);
  }
  EXPECT_GT(std::hypot(camera.m_target.x - opened.x, camera.m_target.y - opened.y), 0.0) << "the steps were refused";
  EXPECT_NEAR(camera.m_target.z, kvv::CWalkLimits::kHighEye, 1e-3);
  ASSERT_TRUE(view.renderer->DrawFrame(true));
  ASSERT_TRUE(view.rc->hglrc->Finish());
  EXPECT_GE(DrawnBelow(*view.rc), kFloorShare * kWidth * kHeight / 2) << "the floor does not fill the lower half";
}

// scene13.kvv's head ends in the byte that says whether a background picture
// follows (none), then the background colour.
constexpr size_t kScene13PictureAt = 94;
constexpr std::array<int, 3> kPictureColour = {40, 200, 90};
constexpr std::array<int, 3> kBackColour = {200, 60, 120};
constexpr int kJpegTolerance = 6;
constexpr int kJpegQuality = 90;

// scene13.kvv with the background colour kBackColour, and with a background
// picture of one colour when `pictured`; headEnd is where its head ends.
std::string Scene13WithBackground(bool pictured, size_t& headEnd) {
  std::ifstream in(kScene13, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(bytes[kScene13PictureAt], 0);
  for (size_t c = 0; c < 3; ++c) bytes[kScene13PictureAt + 1 + c] = static_cast<char>(kBackColour[c]);
  headEnd = kScene13PictureAt + 1 + 3;  // the picture's byte, then the background colour
  if (!pictured) return bytes;
  CBMP picture;
  picture.Create(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* bgr = picture.m_pBits.data() + static_cast<size_t>(y) * picture.m_stride + static_cast<size_t>(x) * 3;
      for (size_t c = 0; c < 3; ++c) bgr[c] = static_cast<uint8_t>(kPictureColour[2 - c]);
    }
  }
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  WriteImgBlock(ar, picture, kJpegQuality, false, KvvImageOrder::kBgr);
  ar.Close();
  const std::vector<uint8_t> jpeg = file.Detach();
  bytes[kScene13PictureAt] = 1;
  bytes.insert(kScene13PictureAt + 1, std::string(jpeg.begin(), jpeg.end()));
  headEnd += jpeg.size();
  return bytes;
}

// While a URL downloads, the view shows the file's background as soon as the
// file's head has arrived, before the rest is sent: its picture when it has
// one, else its background colour.
TEST(KvvDocTest, ADownloadingFileShowsItsBackgroundOnceItsHeadHasArrived) {
  for (const bool pictured : {true, false}) {
    SCOPED_TRACE(pictured ? "with a picture" : "without a picture");
    size_t headEnd = 0;
    const std::string bytes = Scene13WithBackground(pictured, headEnd);
    TestWebServer server;
    server.Route("/pictured.kvv", WebRoute::Body({bytes.substr(0, headEnd + 1), bytes.substr(headEnd + 1)}));
    OpenedView view(server.Url("/pictured.kvv"));
    if (view.rc == nullptr) ORV_SKIP_WITHOUT_GL("no off-screen context");
    ASSERT_TRUE(view.SetUpAsTheViewWindow());
    size_t received = 0;
    CKvvDoc::Hooks hooks;
    hooks.arriving = [&received](std::span<const uint8_t> bytes, int64_t) { received = bytes.size(); };
    std::optional<std::array<int, 3>> shown;
    const orv::PumpHook previous = orv::SetPumpHook([&] {
      if (shown || received <= headEnd) return;
      ASSERT_TRUE(view.rc->hglrc->Finish());
      const std::vector<uint8_t> pixels = view.rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
      const size_t middle = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 3;
      shown = std::array<int, 3>{pixels[middle], pixels[middle + 1], pixels[middle + 2]};
      server.OpenGate();
    });
    const int opened = view.Open(hooks);
    orv::SetPumpHook(previous);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(received, bytes.size());
    ASSERT_TRUE(shown.has_value()) << "no pump while the rest was held back";
    const std::array<int, 3>& expected = pictured ? kPictureColour : kBackColour;
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR((*shown)[c], expected[c], kJpegTolerance) << c;
    EXPECT_TRUE(view.messages.empty());
    EXPECT_GT(view.document->Scene().polygonCount, 0);
    EXPECT_TRUE(view.renderer->DrawFrame(true));
  }
}

// A head that arrives in many small chunks is not read again from its start
// at each one: the reads grow with the logarithm of the bytes, not with the
// number of chunks, and the picture shows once the head is there.
TEST(KvvDocTest, AHeadArrivingInSmallChunksIsReadAFewTimes) {
  size_t headEnd = 0;
  const std::string text = Scene13WithBackground(true, headEnd);
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  OpenedView view(kScene13);
  if (view.rc == nullptr) ORV_SKIP_WITHOUT_GL("no off-screen context");
  ASSERT_TRUE(view.SetUpAsTheViewWindow());
  constexpr size_t kChunk = 4;
  constexpr int kMostReads = 40;  // 1.25 to the 40th is over 7000 times the first chunk
  ASSERT_GT(headEnd / kChunk, static_cast<size_t>(2 * kMostReads)) << "the head spans many chunks";
  kvv::CDownloadPicture picture;
  for (size_t size = kChunk; size < bytes.size() + kChunk; size += kChunk) {
    picture.Arriving(std::span<const uint8_t>(bytes.data(), std::min(size, bytes.size())), *view.rc);
  }
  EXPECT_LE(picture.Reads(), kMostReads);
  ASSERT_TRUE(view.rc->hglrc->Finish());
  const std::vector<uint8_t> pixels = view.rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  const size_t middle = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 3;
  for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(pixels[middle + c], kPictureColour[c], kJpegTolerance) << c;
  picture.Release(*view.rc);
}

}  // namespace

// The animated fixture's camera flight, stepped on a clock the test sets,
// moves the picture between two steps.
TEST(KvvDocTest, AnAnimationStepDrawsTheSceneAsTheFlightMovedIt) {
  OpenedView view(kAnimated);
  if (view.rc == nullptr) ORV_SKIP_WITHOUT_GL("no off-screen context");
  ASSERT_TRUE(view.SetUpAsTheViewWindow());
  ASSERT_EQ(view.Open(), 1);
  EXPECT_TRUE(view.messages.empty());
  int32_t time = 0;
  view.document->animation.now = [&time] { return time; };
  const auto picture = [&] {
    EXPECT_TRUE(view.rc->hglrc->Finish());
    EXPECT_GT(DrawnPixels(*view.rc), 0) << "the triangle is in view";
    return view.rc->hglrc->ReadColorBuffer(orv::GlPixelLayout::rgb);
  };
  ASSERT_EQ(view.document->StartAnimation(), 1);
  const std::vector<uint8_t> first = picture();
  time = kvv_animated_file::kFlightMs / 2;
  ASSERT_EQ(view.document->StepAnimation(true), 1);
  EXPECT_NE(picture(), first);
}
