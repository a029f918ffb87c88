#include "player/desktop/dialogs/OrvKvvCtrl.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressBar>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/scene/render/camera/CameraElm.h"
#include "platform/dialogs/testing/DialogDriver.h"
#include "platform/dialogs/testing/SettleEvents.h"
#include "platform/gl/GlWindow.h"
#include "platform/os/DesktopOpen.h"
#include "platform/os/MessagePump.h"
#include "platform/os/Registry.h"
#include "platform/ui/MessageBox.h"
#include "player/core/doc/ViewRenderer.h"
#include "player/core/reader/tests/KvvAnimatedFile.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/walk/world/WalkWorld.h"
#include "player/desktop/app/PlayerApp.h"
#include "player/desktop/dialogs/PlayerDlg.h"
#include "player/desktop/dialogs/PlayerPropDlg.h"
#include "player/desktop/dialogs/PlayerWnd.h"
#include "player/desktop/dialogs/ToolPanelDlg.h"
#include "player/desktop/doc/KvvDoc.h"
#include "player/desktop/page/InstalledPageFiles.h"
#include "player/desktop/page/PageWriter.h"
#include "player/desktop/tests/MirrorFloorFile.h"
#include "player/desktop/tests/TestWebServer.h"
#include "player/desktop/tests/ViewerFileFixture.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"
#include "views/module/SettingsStore.h"

namespace {

using kvv::COrvKvvCtrl;

const QString kRoom = QString::fromStdString(
    (std::filesystem::path(ORV_TEST_DATA) / "../../../../core/reader/tests/data/room.kvv").lexically_normal().string());
// The animated fixture: a camera flight, a material fade and a group move.
const QString kAnimated =
    QString::fromStdString((std::filesystem::path(ORV_TEST_DATA) / "../../../../core/reader/tests/data/animated.kvv")
                               .lexically_normal()
                               .string());
constexpr double kDirectionTolerance = 1e-9;

// A control whose events and message boxes are written down in order.
struct RecordedControl {
  RecordedControl() : control(std::make_unique<COrvKvvCtrl>()) {
    control->resize(kWidth, kHeight);
    control->show();
    QObject::connect(control.get(), &COrvKvvCtrl::CreateTree,
                     [this](int count) { events.push_back("CreateTree " + std::to_string(count)); });
    QObject::connect(control.get(), &COrvKvvCtrl::UpdateMenu, [this] { events.push_back("UpdateMenu"); });
    QObject::connect(control.get(), &COrvKvvCtrl::UpdateInfo, [this] { events.push_back("UpdateInfo"); });
    previous = orv::SetMessageBoxResponder([this](const std::string& text, const std::string& title, unsigned style) {
      events.push_back("message " + text);
      titles.push_back(title);
      styles.push_back(style);
      return orv::IDOK;
    });
  }
  ~RecordedControl() { orv::SetMessageBoxResponder(previous); }

  // NewDoc, then the view's timer tick that starts the load once the dialog is painted.
  void Load(const QString& path) {
    ASSERT_EQ(control->NewDoc(path), path);
    ASSERT_NE(control->Player(), nullptr);
    control->Player()->MarkPainted();
    control->Player()->View()->OnTimer();
  }
  kvv::CPlayerWnd& View() const { return *control->Player()->View(); }

  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;
  std::unique_ptr<COrvKvvCtrl> control;
  std::vector<std::string> events;
  std::vector<std::string> titles;  // of the message boxes
  std::vector<unsigned> styles;
  orv::MessageBoxResponder previous;
};

TEST(OrvKvvCtrlTest, BeforeNewDocEveryQueryAnswersEmptyAndCommandsDoNothing) {
  RecordedControl recorded;
  COrvKvvCtrl& control = *recorded.control;
  EXPECT_EQ(control.GetPickID(false), -1);
  EXPECT_EQ(control.GetMode(), "");
  EXPECT_FALSE(control.SetCommand("move"));
  EXPECT_EQ(control.Info(), "");
  EXPECT_FALSE(control.OpenIE(true));
  EXPECT_FALSE(control.GetWalk());
  EXPECT_EQ(control.GetViewAngle(), 0);
  control.SetViewID(1);
  control.Break();
  EXPECT_TRUE(recorded.events.empty());
}

// A control starts from the settings the module read at its start; the
// stored values changed since wait for the next start.
TEST(OrvKvvCtrlTest, AControlStartsFromTheSettingsTheModuleReadAtItsStart) {
  TempRegistry registry;
  auto key = orv::RegistryKey::Create(kvv::kViewerKey);
  key->SetString("FOVY", "60");
  key->SetString("MoveSpeed", "5");
  kvv::PlayerApp().InitInstance();
  key->SetString("FOVY", "45");
  key->SetString("MoveSpeed", "1");
  COrvKvvCtrl control;
  EXPECT_EQ(control.Settings().fovy, 60);
  EXPECT_EQ(control.Settings().moveSpeed, 5);
  kvv::PlayerApp().m_settings = kvv::ViewerSettings{};
}

TEST(OrvKvvCtrlTest, NewDocReadsTheCamerasThenTheLoadEndsWithMenuAndInfo) {
  RecordedControl recorded;
  COrvKvvCtrl& control = *recorded.control;
  control.SetDspMenu(true);
  recorded.Load(kRoom);
  EXPECT_EQ(recorded.events, (std::vector<std::string>{"CreateTree 0", "UpdateMenu", "UpdateInfo"}));
  // The fixture's icon block holds no icons; an icon block read at all hides the panel.
  EXPECT_FALSE(control.DspMenu());
  EXPECT_TRUE(control.Player()->Loaded());
  EXPECT_EQ(control.Player()->StartMode(), kvv::CPlayerMode::kOrbit);
  // room.kvv is under a kilobyte: 0.x + 0.5 truncates to 0 or 1.
  const int64_t size = recorded.View().Document()->downloadLength;
  EXPECT_EQ(control.Info().toStdString(),
            "ﾌｧｲﾙｻｲｽﾞ=" + std::to_string(static_cast<int>(size / 1024.0 + 0.5)) + "KByte : ﾎﾟﾘｺﾞﾝ数=5");
  EXPECT_EQ(control.GetMode(), "move");
  EXPECT_FALSE(control.GetWalk());
  EXPECT_TRUE(control.GetHeight());

  struct Command {
    const char* text;
    bool taken;
    const char* mode;
  };
  for (const Command& command : {Command{"Move", false, "move"}, Command{"zoom", true, "zoom"},
                                 Command{"move", true, "move"}, Command{"", false, "move"}}) {
    EXPECT_EQ(control.SetCommand(command.text), command.taken) << command.text;
    EXPECT_EQ(control.GetMode(), command.mode) << command.text;
  }
}

// The lighting window's viewpoints 廊下, 浴室 and リビング, exported with the
// view at リビング or moved away from every viewpoint: the viewer lists them
// by name in the lighting window's order, opens on the view, and lists the
// view apart only when it is none of them.
TEST(OrvKvvCtrlTest, AnExportsViewpointsAreListedByNameInTheLightingWindowsOrder) {
  TempFolder folder;
  const CVector3D centre(viewer_fixture::LitFloorFile::kSide / 2, viewer_fixture::LitFloorFile::kSide / 2, 0);
  const std::vector<std::pair<std::string, CVector3D>> viewpoints = {
      {"廊下", {-3000, 2000, 3000}}, {"浴室", {2000, -3000, 3000}}, {"リビング", {7000, 2000, 3000}}};
  struct Case {
    const char* what;
    CVector3D view;
    std::vector<std::string> names;
    int opening;
  };
  const Case cases[] = {{"at リビング", viewpoints[2].second, {"廊下", "浴室", "リビング"}, 2},
                        {"elsewhere", {2000, 9000, 3000}, {"初期視点", "廊下", "浴室", "リビング"}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLightDoc doc(1);
    viewer_fixture::LitFloorFile::AddFloor(doc);
    ::CRC rc;
    for (const auto& [name, eye] : viewpoints) {
      auto camera = std::make_unique<CCameraElm>(rc.camera);
      viewer_fixture::LitFloorFile::Look(camera->m_camera, eye, centre, RecordedControl::kWidth,
                                         RecordedControl::kHeight);
      camera->GetTreeInfo()->SetName(name);
      doc.cameras.Add(std::move(camera));
    }
    viewer_fixture::LitFloorFile::Look(rc.camera, c.view, centre, RecordedControl::kWidth, RecordedControl::kHeight);
    auto* icons = new std::vector<CBMP*>;
    for (size_t i = 0; i <= viewpoints.size(); ++i) {
      const std::vector<uint8_t> rgb(16 * 12 * 3, static_cast<uint8_t>(i * 60));
      icons->push_back(new CBMP(16, 12, rgb.data()));
    }
    const std::filesystem::path path = folder.Path() / "viewpoints.kvv";
    CKvvState settings;
    settings.viewIcon = 1;
    ASSERT_EQ(WriteLightViewer(doc, path.string(), &rc, icons, settings, KvvLight()), 1);

    RecordedControl recorded;
    COrvKvvCtrl& control = *recorded.control;
    recorded.Load(QString::fromStdString(path.string()));
    ASSERT_FALSE(recorded.events.empty());
    EXPECT_EQ(recorded.events.front(), "CreateTree " + std::to_string(c.names.size()));
    QStringList names;
    for (const std::string& name : c.names) names << QString::fromStdString(name);
    EXPECT_EQ(control.GetViewNames(), names);
    EXPECT_EQ(control.Player()->Panel().SelectedView(), c.opening);
    const CCamera& camera = recorded.View().Renderer()->camera;
    EXPECT_NEAR(camera.m_eye.x, c.view.x, 1.0) << "the view the file opens on";
    // Each entry shows its viewpoint.
    for (size_t k = 0; k < viewpoints.size(); ++k) {
      const int entry = static_cast<int>(k) + (c.opening == 0 ? 2 : 1);
      control.SetViewID(entry);
      const CVector3D look = (camera.m_eye - camera.m_target).GetUnit();
      const CVector3D wanted = (viewpoints[k].second - centre).GetUnit();
      EXPECT_NEAR(look.Dot(wanted), 1.0, kDirectionTolerance) << viewpoints[k].first;
      EXPECT_EQ(control.Player()->Panel().SelectedView(), entry - 1);
    }
  }
}

TEST(OrvKvvCtrlTest, ChoosingACameraMovesTheViewAndFiresUpdateMenu) {
  RecordedControl recorded;
  COrvKvvCtrl& control = *recorded.control;
  recorded.Load(kRoom);
  recorded.events.clear();
  const kvv::CKvvScene& scene = recorded.View().Document()->Scene();
  control.SetViewID(3);
  EXPECT_EQ(recorded.events, std::vector<std::string>{"UpdateMenu"});
  // The record has no clip planes: the view looks along it at the whole room.
  const CCamera& camera = recorded.View().Renderer()->camera;
  const CCamera& record = *scene.cameras[2];
  const CVector3D look = (camera.m_eye - camera.m_target).GetUnit();
  const CVector3D recordLook = (record.m_eye - record.m_target).GetUnit();
  EXPECT_NEAR(look.Dot(recordLook), 1.0, kDirectionTolerance);
  EXPECT_EQ(control.GetViewX(), static_cast<int>(camera.m_target.x));
  control.SetViewID(4);
  control.SetViewID(0);
  EXPECT_EQ(recorded.events, std::vector<std::string>{"UpdateMenu"}) << "numbers outside the list change nothing";
}

TEST(OrvKvvCtrlTest, TheUpArrowStepsTheCameraForward) {
  RecordedControl recorded;
  recorded.Load(kRoom);
  recorded.control->SetViewID(3);
  kvv::CPlayerWnd& view = recorded.View();
  const CCamera before = view.Renderer()->camera;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(&view, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(&view, &release);
  const CCamera& after = view.Renderer()->camera;
  const CVector3D moved = after.m_eye - before.m_eye;
  const CVector3D looking = before.m_target - before.m_eye;
  EXPECT_GT(moved.x * looking.x + moved.y * looking.y, 0.0) << "forward, horizontally";
  EXPECT_EQ(view.keyWalk, 0);
}

// Each finished frame asks the window for a paint that shows it: that paint
// draws nothing more, while a paint after an arrow key's quick frame draws the
// still frame again.
TEST(OrvKvvCtrlTest, APaintDrawsTheStillFrameOnlyWhenTheSurfaceShowsAnother) {
  RecordedControl recorded;
  recorded.Load(kRoom);
  recorded.control->SetViewID(3);
  kvv::CPlayerWnd& view = recorded.View();
  orv::SettleEvents();
  const uint64_t still = view.Renderer()->framesBegun;
  view.OnPaint();
  orv::SettleEvents();
  EXPECT_EQ(view.Renderer()->framesBegun, still) << "the still frame shown was drawn again";

  QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(&view, &press);
  const uint64_t quick = view.Renderer()->framesBegun;
  ASSERT_GT(quick, still) << "the step draws a quick frame";
  view.OnPaint();
  orv::SettleEvents();
  const uint64_t redrawn = view.Renderer()->framesBegun;
  EXPECT_GT(redrawn, quick) << "the quick frame stayed";
  view.OnPaint();
  orv::SettleEvents();
  EXPECT_EQ(view.Renderer()->framesBegun, redrawn);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(&view, &release);
}

// While an animation plays, a key press reaches the key triggers by its virtual-key code.
TEST(OrvKvvCtrlTest, AKeyPressedWhileAnAnimationPlaysIsStoredForTheKeyTriggers) {
  RecordedControl recorded;
  recorded.Load(kRoom);
  kvv::CPlayerWnd& view = recorded.View();
  view.IssueCommand("AnmPly");
  ASSERT_EQ(view.running, 1);
  using KeyCode = std::pair<Qt::Key, int32_t>;
  for (const auto& [key, code] : {KeyCode{Qt::Key_W, 'W'}, KeyCode{Qt::Key_5, '5'}, KeyCode{Qt::Key_F2, 0x71}}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    EXPECT_EQ(view.Document()->animation.keyCode, code) << key;
  }
}

// Each tick of the view's timer while playing steps the animation on the document's clock.
TEST(OrvKvvCtrlTest, TheViewsTimerStepsThePlayingAnimation) {
  RecordedControl recorded;
  recorded.Load(kAnimated);
  kvv::CPlayerWnd& view = recorded.View();
  int32_t time = 0;
  view.Document()->animation.now = [&time] { return time; };
  view.IssueCommand("AnmPly");
  ASSERT_EQ(view.running, 1);
  const CVector3D start = view.Renderer()->camera.m_eye;
  time = kvv_animated_file::kFlightMs / 2;
  view.OnTimer();
  EXPECT_GT((view.Renderer()->camera.m_eye - start).Length(), 1000.0) << "halfway through the flight";
  view.IssueCommand("AnmPus");
  EXPECT_EQ(view.running, 0);
}

TEST(OrvKvvCtrlTest, BreakDuringTheLoadStopsItAndTheEventsStillCome) {
  RecordedControl recorded;
  COrvKvvCtrl* control = recorded.control.get();
  const orv::PumpHook previous = orv::SetPumpHook([control] { control->Break(); });
  recorded.Load(kRoom);
  orv::SetPumpHook(previous);
  EXPECT_EQ(recorded.events, (std::vector<std::string>{"CreateTree 0", "UpdateMenu", "UpdateInfo"}));
  EXPECT_EQ(recorded.View().stop, 1);
}

TEST(OrvKvvCtrlTest, AControlDestroyedDuringTheLoadEndsItWithoutEvents) {
  RecordedControl recorded;
  ASSERT_EQ(recorded.control->NewDoc(kRoom), kRoom);
  recorded.events.clear();
  recorded.control->Player()->MarkPainted();
  kvv::CPlayerWnd* view = recorded.control->Player()->View();
  const orv::PumpHook previous = orv::SetPumpHook([&recorded] { recorded.control.reset(); });
  view->OnTimer();
  orv::SetPumpHook(previous);
  EXPECT_TRUE(recorded.events.empty());
  EXPECT_EQ(kvv::CPlayerDoc::FindOtherLoading(nullptr), nullptr);
}

// Message 204 comes bare, under the viewer's title with the stop icon: once
// when NewDoc reads the view icons, again when the load opens the file; the
// load still ends with its events and an empty scene.
TEST(OrvKvvCtrlTest, AFileThatCannotBeOpenedIsReportedAndTheViewerStillOpens) {
  RecordedControl recorded;
  recorded.Load("/nonexistent/room.kvv");
  EXPECT_EQ(recorded.events,
            (std::vector<std::string>{"message ﾌｧｲﾙを開くことができませんでした。",
                                      "message ﾌｧｲﾙを開くことができませんでした。", "UpdateMenu", "UpdateInfo"}));
  EXPECT_EQ(recorded.titles, (std::vector<std::string>{"Velmarodine/Viewer", "Velmarodine/Viewer"}));
  EXPECT_EQ(recorded.styles, (std::vector<unsigned>{orv::MB_OK | orv::MB_ICONERROR, orv::MB_OK | orv::MB_ICONERROR}));
  EXPECT_EQ(recorded.control->Info(), "ﾌｧｲﾙｻｲｽﾞ=0KByte : ﾎﾟﾘｺﾞﾝ数=0");
  EXPECT_TRUE(recorded.control->Player()->Loaded());
}

// The program's viewer says a newer file is not for it, without the advice
// to update that the page's viewer gives.
TEST(OrvKvvCtrlTest, AFileOfANewerVersionIsRefusedWithTheViewersOwnText) {
  TempFolder folder;
  std::ifstream in(kRoom.toStdString(), std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  constexpr size_t kVersionAt = 4;
  bytes[kVersionAt] = 14;
  const std::filesystem::path newer = folder.Path() / "newer.kvv";
  std::ofstream(newer, std::ios::binary) << bytes;
  RecordedControl recorded;
  recorded.Load(QString::fromStdString(newer.string()));
  const std::string message = "message このViewerでは対応できないﾊﾞｰｼﾞｮﾝのﾌｧｲﾙが指定されました。";
  ASSERT_GE(recorded.events.size(), 2u);
  EXPECT_EQ(recorded.events[0], message);
  EXPECT_EQ(recorded.events[1], message);
}

// NewDoc reads an address's view icons from a download of its own, stopped
// once the icon block has arrived: CreateTree comes before the load starts.
// The load downloads the file again, its progress bar following the bytes,
// and Break stops it. An address that cannot be opened shows message 204 at
// NewDoc and nothing at the load.
TEST(OrvKvvCtrlTest, AnAddressGivesItsIconsAtNewDocAndTheLoadDownloadsItAgain) {
  std::ifstream in(kRoom.toStdString(), std::ios::binary);
  const std::string room{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  TestWebServer server;
  server.Route("/halves.kvv", WebRoute::Body({room.substr(0, room.size() / 2), room.substr(room.size() / 2)}));
  {
    RecordedControl recorded;
    const QString url = QString::fromStdString(server.Url("/halves.kvv"));
    recorded.control->SetDspMenu(true);
    ASSERT_EQ(recorded.control->NewDoc(url), url);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(recorded.events, std::vector<std::string>{"CreateTree 0"}) << "the icons came from the first half";
    EXPECT_FALSE(recorded.control->DspMenu());
    // The server holds the second half of the stopped download until the gate opens.
    server.OpenGate();
    recorded.events.clear();
    std::vector<int> positions;
    const orv::PumpHook previous = orv::SetPumpHook([&] {
      positions.push_back(recorded.control->Player()->Progress().value());
      if (positions.back() > 0) server.OpenGate();
    });
    recorded.control->Player()->MarkPainted();
    recorded.control->Player()->View()->OnTimer();
    orv::SetPumpHook(previous);
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"UpdateMenu", "UpdateInfo"}));
    ASSERT_FALSE(positions.empty());
    EXPECT_NE(std::find(positions.begin(), positions.end(),
                        static_cast<int>(room.size() / 2 * kvv::KvvLoadHooks::kProgressRange / room.size())),
              positions.end())
        << "the bar showed half the bytes";
    EXPECT_EQ(recorded.control->Player()->Progress().value(), kvv::KvvLoadHooks::kProgressRange);
    EXPECT_TRUE(recorded.control->Player()->Loaded());
    EXPECT_NE(recorded.control->Info().toStdString().find("ﾎﾟﾘｺﾞﾝ数=5"), std::string::npos);
  }

  // Break while the second half is held back ends the download there: the
  // load ends with its events and no scene.
  {
    RecordedControl broken;
    ASSERT_EQ(broken.control->NewDoc(QString::fromStdString(server.Url("/halves.kvv"))).isEmpty(), false);
    server.OpenGate();
    COrvKvvCtrl* control = broken.control.get();
    const orv::PumpHook breaking = orv::SetPumpHook([control] {
      if (control->Player()->Progress().value() > 0) control->Break();
    });
    broken.control->Player()->MarkPainted();
    broken.control->Player()->View()->OnTimer();
    orv::SetPumpHook(breaking);
    server.OpenGate();
    EXPECT_EQ(broken.events, (std::vector<std::string>{"CreateTree 0", "UpdateMenu", "UpdateInfo"}));
    EXPECT_EQ(broken.View().stop, 1);
    EXPECT_TRUE(control->Player()->Loaded());
    EXPECT_EQ(control->Info(), "ﾌｧｲﾙｻｲｽﾞ=0KByte : ﾎﾟﾘｺﾞﾝ数=0");
  }

  RecordedControl missing;
  ASSERT_FALSE(missing.control->NewDoc(QString::fromStdString(server.Url("/missing.kvv"))).isEmpty());
  EXPECT_EQ(missing.events, std::vector<std::string>{"message ﾌｧｲﾙを開くことができませんでした。"})
      << "message 204 at NewDoc, no CreateTree";
  missing.control->Player()->MarkPainted();
  missing.control->Player()->View()->OnTimer();
  EXPECT_EQ(missing.events,
            (std::vector<std::string>{"message ﾌｧｲﾙを開くことができませんでした。", "UpdateMenu", "UpdateInfo"}))
      << "no message when the load cannot open the address";
  EXPECT_EQ(server.Requests(), 6) << "each viewer opened its address twice";
}

TEST(OrvKvvCtrlTest, TwoViewersLoadOneAfterTheOther) {
  RecordedControl first;
  RecordedControl second;
  ASSERT_EQ(first.control->NewDoc(kRoom), kRoom);
  ASSERT_EQ(second.control->NewDoc(kRoom), kRoom);
  first.control->Player()->MarkPainted();
  second.control->Player()->MarkPainted();
  // While the first loads, the second's timer leaves its own load for later.
  const orv::PumpHook previous = orv::SetPumpHook([&second] { second.View().OnTimer(); });
  first.View().OnTimer();
  EXPECT_FALSE(second.control->Player()->Loaded());
  orv::SetPumpHook(previous);
  second.View().OnTimer();
  EXPECT_TRUE(first.control->Player()->Loaded());
  EXPECT_TRUE(second.control->Player()->Loaded());
  EXPECT_EQ(first.control->Info(), second.control->Info());
}

// The view operations on the lit floor, whose opening camera orbits the
// floor's centre from above its front edge.
struct FloorView {
  FloorView() {
    const viewer_fixture::LitFloorFile file(folder.Path() / "lit.kvv", RecordedControl::kWidth,
                                            RecordedControl::kHeight);
    EXPECT_EQ(file.written, 1);
    recorded.Load(QString::fromStdString((folder.Path() / "lit.kvv").string()));
  }
  CCamera& Camera() const { return recorded.View().Renderer()->camera; }

  TempFolder folder;
  RecordedControl recorded;
};

constexpr double kStepTolerance = 1e-4;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// The part of a step along the camera's viewing axis that stays on the
// ground: a walk keeps the eye's height.
double GroundShare(const CCamera& camera) {
  const CVector3D d = camera.m_target - camera.m_eye;
  return std::hypot(d.x, d.y) / d.Length();
}

// The drag walk: dragging up walks forward by twice the offset and turns by
// the sideways offset; with Shift at the press it steps sideways with the
// pointer and tilts.
TEST(OrvKvvCtrlTest, TheTimerWalkStepsByThePointersOffsetFromThePress) {
  struct Case {
    uint32_t flags;
    int dx, dy;
    int32_t indicator;
    double forward, sideways;
  };
  const Case cases[] = {
      {0, 0, -10, kvv::WalkIndicator::kForwardAndTurn, 20.0, 0.0},
      {kvv::CPlayerMode::kShift, 15, 0, kvv::WalkIndicator::kSideAndTilt, 0.0, 15.0},
  };
  for (const Case& c : cases) {
    FloorView floor;
    kvv::CPlayerWnd& view = floor.recorded.View();
    const CCamera before = floor.Camera();
    const CVector3D ahead =
        CVector3D(before.m_target.x - before.m_eye.x, before.m_target.y - before.m_eye.y, 0.0).GetUnit();
    const CVector3D right = ahead.Cross(CVector3D(0, 0, 1));
    view.timerWalk = 1;
    view.walkFlags = c.flags;
    view.walkSpeedX = c.dx;
    view.walkSpeedY = c.dy;
    view.OnTimer();
    const CVector3D moved = floor.Camera().m_eye - before.m_eye;
    EXPECT_NEAR(moved.Dot(ahead), c.forward * GroundShare(before), kStepTolerance) << c.flags;
    EXPECT_NEAR(moved.Dot(right), c.sideways, kStepTolerance) << c.flags;
    const kvv::WalkIndicator& indicator = view.Document()->walkIndicator;
    EXPECT_EQ(indicator.mode, c.indicator);
    EXPECT_EQ(indicator.dx, c.dx);
    EXPECT_EQ(indicator.dy, c.dy);
  }
}

TEST(OrvKvvCtrlTest, TransformViewMovesAndTurnsTheCameraByTheGivenOrTheDefaultStep) {
  FloorView floor;
  kvv::CPlayerWnd& view = floor.recorded.View();
  CCamera& camera = floor.Camera();
  const CVector3D eye = camera.m_eye;
  const CVector3D ahead = CVector3D(camera.m_target.x - eye.x, camera.m_target.y - eye.y, 0.0).GetUnit();
  // Axis 1 positive moves along -Z, towards the target.
  ASSERT_TRUE(view.TransformView(1, 1, 100.0));
  const double ground = GroundShare(camera);
  EXPECT_NEAR((camera.m_eye - eye).Dot(ahead), 100.0 * ground, kStepTolerance);
  ASSERT_TRUE(view.TransformView(1, -1, 0.0));
  const double step = view.Document()->walkWorld->navigator.moveStep;
  EXPECT_NEAR((camera.m_eye - eye).Dot(ahead), (100.0 - step) * ground, kStepTolerance) << "the default step back";
  // A turn about the vertical keeps the target and the height.
  const CVector3D target = camera.m_target;
  const double height = camera.m_eye.z;
  ASSERT_TRUE(view.TransformView(2, -1, 90.0));
  EXPECT_NEAR((camera.m_target - target).Length(), 0.0, kStepTolerance);
  EXPECT_NEAR(camera.m_eye.z, height, kStepTolerance);
  EXPECT_NEAR(std::fabs(CVector3D(camera.m_eye.x - target.x, camera.m_eye.y - target.y, 0.0).GetUnit().Dot(ahead)), 0.0,
              kStepTolerance);
  EXPECT_TRUE(view.TransformView(3, 0, 40.0));
  EXPECT_FALSE(view.TransformView(4, 1, 1.0));
}

// A camera chosen while a movement loop runs (a go-to walk, an edge turn)
// stops the loop at its next step, also when the mode stays walking: the loop
// moved the camera that goes. (PlayerModeTest shows a stopped loop ending.)
TEST(OrvKvvCtrlTest, ACameraSwitchStopsAMovementLoopUnderWay) {
  TempFolder folder;
  const std::filesystem::path walking = folder.Path() / "walking.kvv";
  const viewer_fixture::LitFloorFile file(walking, RecordedControl::kWidth, RecordedControl::kHeight, true);
  ASSERT_EQ(file.written, 1);
  RecordedControl recorded;
  recorded.Load(QString::fromStdString(walking.string()));
  ASSERT_TRUE(recorded.control->GetWalk());
  kvv::CPlayerMode& mode = recorded.View().Document()->kvvMode;
  mode.loopState = kvv::CPlayerMode::kLoopRunning;
  recorded.control->SetViewID(3);
  EXPECT_TRUE(recorded.control->GetWalk());
  EXPECT_NE(mode.loopState & kvv::CPlayerMode::kLoopStop, 0);
  mode.loopState = 0;
}

// Where no browser starts, the page's address is given to open by hand as a
// browser's address bar shows it: not percent-encoded. The desktop is given
// the encoded address.
TEST(OrvKvvCtrlTest, WhenNoBrowserStartsTheAddressIsShownReadable) {
  TempRegistry registry;
  TempFolder install{"install"};
  orv::RegistryKey::Create(kVessaroKey)->SetString(kInstallDirectoryValue, install.Path().string());
  const std::filesystem::path web = install.Path() / kvv::kPageFilesFolder;
  std::filesystem::create_directories(web);
  for (const char* name : kvv::kPlayerWebFiles) std::ofstream(web / name) << "//";
  std::ofstream(install.Path() / kvv::kPageTemplateName) << "<html></html>";
  TempFolder folder;
  const std::filesystem::path shown = folder.Path() / "見本 1";
  std::filesystem::create_directories(shown);
  const std::filesystem::path file = shown / "部屋 1.kvv";
  std::filesystem::copy_file(kRoom.toStdString(), file);

  RecordedControl recorded;
  recorded.Load(QString::fromStdString(file.string()));
  recorded.View().Document()->page.templatePath = (install.Path() / kvv::kPageTemplateName).string();
  recorded.events.clear();
  std::string given;
  orv::SetDesktopResponder([&](const std::string& address) {
    given = address;
    return false;
  });
  EXPECT_TRUE(recorded.control->OpenIE(false));
  orv::SetDesktopResponder({});
  const QUrl page(QString::fromStdString(given));
  ASSERT_TRUE(page.isValid()) << given;
  EXPECT_EQ(page.path(QUrl::FullyDecoded), "/部屋 1.htm") << given;
  EXPECT_EQ(given.find(' '), std::string::npos) << "the desktop takes the encoded address";
  const std::string readable = "http://127.0.0.1:" + std::to_string(page.port()) + "/部屋 1.htm";
  EXPECT_EQ(recorded.events, std::vector<std::string>{"message ﾌﾞﾗｳｻﾞを起動できませんでした。\n"
                                                      "ﾌﾞﾗｳｻﾞで次のｱﾄﾞﾚｽを開いてください。\n" +
                                                      readable});
}

// The control's settings reach the view when it is made and the walk when the
// file is read; changed in the property dialog, its OK gives them to both
// again, and the walking camera stands at the new eye height.
TEST(OrvKvvCtrlTest, TheControlsSettingsReachTheViewAndTheWalkAndAreAppliedAgain) {
  TempFolder folder;
  const viewer_fixture::LitFloorFile file(folder.Path() / "walk.kvv", RecordedControl::kWidth, RecordedControl::kHeight,
                                          true);
  ASSERT_EQ(file.written, 1);
  RecordedControl recorded;
  kvv::ViewerSettings& settings = recorded.control->Settings();
  settings.moveSpeed = 7;
  settings.rotateSpeed = 5;
  settings.highPosition = 1700;
  settings.lowPosition = 600;
  recorded.Load(QString::fromStdString((folder.Path() / "walk.kvv").string()));
  kvv::CPlayerWnd& view = recorded.View();
  EXPECT_EQ(view.moveSpeed, 7);
  EXPECT_EQ(view.rotateSpeed, 5);
  const kvv::CWalkWorld& walk = *view.Document()->walkWorld;
  for (const kvv::CWalkLimits* limits : {&walk.walls, &walk.floors}) {
    EXPECT_EQ(limits->highEye, 1700.0);
    EXPECT_EQ(limits->lowEye, 600.0);
  }

  ASSERT_TRUE(recorded.control->GetWalk());
  // The walking camera's viewpoint (its target) lifted to 1000 over the floor's middle.
  CCamera& camera = view.Renderer()->camera;
  const CVector3D lift(0.0, 0.0, 1000.0 - camera.m_target.z);
  camera.m_eye += lift;
  camera.m_target += lift;

  orv::ModalScript script;
  script.Then("kvv::CPlayerPropDlg", [](orv::DialogDriver& d) {
    d.Drag(kvv::CPlayerPropDlg::kMoveSlider, 2);
    d.Drag(kvv::CPlayerPropDlg::kHighSlider, 24);  // 50 mm a step
    d.Click(orv::IDOK);
  });
  ASSERT_TRUE(recorded.control->SetCommand("property"));
  EXPECT_TRUE(script.Problems().empty());
  EXPECT_EQ(settings.highPosition, 1200);
  EXPECT_EQ(view.moveSpeed, 2);
  EXPECT_EQ(walk.walls.highEye, 1200.0);
  EXPECT_EQ(walk.floors.highEye, 1200.0);
  EXPECT_NEAR(camera.m_target.z, 1200.0, kStepTolerance) << "the walking camera stands at the new height";
}

// The popup menu's item of a command.
QAction* MenuItem(kvv::CPlayerWnd& view, int command) {
  for (QAction* action : view.PopupMenu()->actions())
    if (action->data().toInt() == command) return action;
  return nullptr;
}

// A view angle given after the load reaches every walk camera the view
// switches to, by each route to another viewpoint; ChangeView's own angle
// holds for its viewpoint alone. Each switch shows the whole view again
// where a zoom window narrowed the last one.
TEST(OrvKvvCtrlTest, AViewAngleGivenAfterTheLoadIsKeptAtEveryViewpoint) {
  TempFolder folder;
  const std::filesystem::path walking = folder.Path() / "walking.kvv";
  const viewer_fixture::LitFloorFile file(walking, RecordedControl::kWidth, RecordedControl::kHeight, true);
  ASSERT_EQ(file.written, 1);
  RecordedControl recorded;
  COrvKvvCtrl& control = *recorded.control;
  recorded.Load(QString::fromStdString(walking.string()));
  kvv::CPlayerWnd& view = recorded.View();
  const CCamera& camera = view.Renderer()->camera;
  orv::ModalScript script;
  script.Then("kvv::CPlayerPropDlg", [](orv::DialogDriver& d) {
    d.Drag(kvv::CPlayerPropDlg::kFovSlider, 1);  // 30 + 15 a step
    d.Click(orv::IDOK);
  });
  ASSERT_TRUE(control.SetCommand("property"));
  EXPECT_TRUE(script.Problems().empty());
  ASSERT_EQ(control.Settings().fovy, 45);
  EXPECT_DOUBLE_EQ(camera.m_viewAngle, 45.0);

  kvv::CPlayerMode& mode = view.Document()->kvvMode;
  struct Route {
    const char* name;
    std::function<void()> go;
    double angle;
  };
  const Route routes[] = {
      {"the camera list", [&] { control.SetViewID(2); }, 45.0},
      {"the popup's next viewpoint", [&] { MenuItem(view, 32772)->trigger(); }, 45.0},
      {"ChangeView with its own angle", [&] { control.ChangeView(1, 60, true); }, 60.0},
      {"the camera list after ChangeView", [&] { control.SetViewID(3); }, 45.0},
  };
  for (const Route& route : routes) {
    mode.zoomWindow = {-1.0, -0.5, -0.2, 0.1, 0.001, 0.001};
    mode.zoomActive = 1;
    route.go();
    EXPECT_DOUBLE_EQ(camera.m_viewAngle, route.angle) << route.name;
    EXPECT_EQ(control.Settings().fovy, 45) << route.name;
    kvv::CZoomFrustum whole;
    kvv::SetProjection(camera, nullptr, whole);
    EXPECT_DOUBLE_EQ(mode.zoomWindow.left, whole.left) << route.name;
    EXPECT_DOUBLE_EQ(mode.zoomWindow.top, whole.top) << route.name;
  }
  mode.zoomActive = 0;
}

// The popup's switches invert the control's settings, which the property
// dialog's OK then gives the view again.
TEST(OrvKvvCtrlTest, ThePopupsPickAndAntiAliasItemsInvertTheControlsSettings) {
  RecordedControl recorded;
  recorded.Load(kRoom);
  kvv::CPlayerWnd& view = recorded.View();
  MenuItem(view, 32777)->trigger();
  MenuItem(view, 32780)->trigger();
  EXPECT_FALSE(recorded.control->Pick());
  EXPECT_FALSE(recorded.control->AntiAlias());
  orv::ModalScript script;
  script.Then("kvv::CPlayerPropDlg", [](orv::DialogDriver& d) { d.Click(orv::IDOK); });
  ASSERT_TRUE(recorded.control->SetCommand("property"));
  EXPECT_FALSE(view.pickOn);
  EXPECT_FALSE(view.antiAlias);
  view.ShowPopupMenu(0, 0);
  EXPECT_FALSE(MenuItem(view, 32777)->isChecked());
  view.PopupMenu()->hide();
}

// The overlay of "DspPID" (the P key) shows what the view picked last.
TEST(OrvKvvCtrlTest, ThePickOverlayShowsTheIdentifiersTheViewPicked) {
  RecordedControl recorded;
  recorded.Load(kRoom);
  kvv::CPlayerWnd& view = recorded.View();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier);
  QApplication::sendEvent(&view, &press);
  ASSERT_EQ(view.Document()->Scene().pickOverlay, 1);
  view.SetPickedShape(42, 3);
  view.Redraw();
  const kvv::PickId& shown = view.Document()->sceneRenderer->picked;
  EXPECT_EQ(kvv::CSceneRenderer::PickText(shown), "PICK ID = 42 : SUB ID = 3");
}

// The pixels of a picture in the grey of the lit floor's patch corners.
int FloorPixels(const QImage& picture) {
  constexpr int kNear = 24;
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  int count = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const uchar* row = rgb.constScanLine(y);
    for (int x = 0; x < rgb.width(); ++x) {
      const int r = row[x * 3], g = row[x * 3 + 1], b = row[x * 3 + 2];
      count += std::abs(r - g) < kNear && std::abs(g - b) < kNear && r > 100 ? 1 : 0;
    }
  }
  return count;
}

// The floor shows as soon as its block is read, while the file still loads.
TEST(OrvKvvCtrlTest, TheSceneBuildsUpInTheViewWhileTheFileLoads) {
  TempFolder folder;
  const std::filesystem::path lit = folder.Path() / "lit.kvv";
  const viewer_fixture::LitFloorFile file(lit, RecordedControl::kWidth, RecordedControl::kHeight);
  ASSERT_EQ(file.written, 1);
  RecordedControl recorded;
  ASSERT_EQ(recorded.control->NewDoc(QString::fromStdString(lit.string())), QString::fromStdString(lit.string()));
  kvv::CPlayerDlg& player = *recorded.control->Player();
  kvv::CPlayerWnd& view = *player.View();
  int shownWhileLoading = 0;
  const orv::PumpHook previous = orv::SetPumpHook([&] {
    if (view.Document() != nullptr && view.Document()->loading)
      shownWhileLoading = std::max(shownWhileLoading, FloorPixels(view.GlWidget()->grab().toImage()));
  });
  player.MarkPainted();
  view.OnTimer();
  orv::SetPumpHook(previous);
  ASSERT_TRUE(player.Loaded());
  constexpr int kFloorShown = 1000;  // of the view's 320 x 240 pixels
  EXPECT_GT(shownWhileLoading, kFloorShown);
}

// A shape picked while the file loads changes no status text: the shell
// hears of none until the load ends.
TEST(OrvKvvCtrlTest, AShapePickedWhileTheFileLoadsFiresNoUpdateInfo) {
  RecordedControl recorded;
  ASSERT_EQ(recorded.control->NewDoc(kRoom), kRoom);
  kvv::CPlayerWnd& view = recorded.View();
  bool picked = false;
  const orv::PumpHook previous = orv::SetPumpHook([&] {
    if (picked || view.Document() == nullptr || !view.Document()->loading) return;
    picked = true;
    view.clickedId = 7;
    view.FireOnPick(kvv::kPickShape);
  });
  recorded.control->Player()->MarkPainted();
  view.OnTimer();
  orv::SetPumpHook(previous);
  ASSERT_TRUE(picked);
  EXPECT_EQ(recorded.events, (std::vector<std::string>{"CreateTree 0", "UpdateMenu", "UpdateInfo"}));
  // Once loaded, a pick rebuilds the text and tells the shell.
  recorded.events.clear();
  view.clickedId = 7;
  view.FireOnPick(kvv::kPickShape);
  EXPECT_EQ(recorded.events, (std::vector<std::string>{"UpdateInfo"}));
  EXPECT_NE(recorded.control->Info().indexOf(QString::fromUtf8(" : 選択形状ID=7")), -1);
}

// The wait cursor shows over the viewer while its file loads; then the
// logo, which opens the properties, shows the hand.
TEST(OrvKvvCtrlTest, TheWaitCursorShowsWhileTheFileLoadsAndTheHandOverTheLogo) {
  RecordedControl recorded;
  ASSERT_EQ(recorded.control->NewDoc(kRoom), kRoom);
  kvv::CPlayerDlg& player = *recorded.control->Player();
  const QWidget& logo = *player.Panel().GetDlgItem(kvv::CToolPanelDlg::kLogo);
  std::vector<std::pair<Qt::CursorShape, Qt::CursorShape>> loading;
  const orv::PumpHook previous =
      orv::SetPumpHook([&] { loading.emplace_back(player.cursor().shape(), logo.cursor().shape()); });
  player.MarkPainted();
  player.View()->OnTimer();
  orv::SetPumpHook(previous);
  ASSERT_FALSE(loading.empty());
  EXPECT_EQ(loading.front(), std::pair(Qt::WaitCursor, Qt::WaitCursor));
  EXPECT_EQ(player.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(logo.cursor().shape(), Qt::PointingHandCursor);
}

TEST(OrvKvvCtrlTest, SetFOVYClampsTheViewAngleAndTheControlsSettingFollows) {
  FloorView floor;
  kvv::CPlayerWnd& view = floor.recorded.View();
  ASSERT_EQ(floor.Camera().m_perspective, 1);
  for (const auto& [asked, taken] : {std::pair{200.0, 135.0}, std::pair{0.0, 1.0}, std::pair{40.5, 40.5}}) {
    view.SetFOVY(asked);
    EXPECT_EQ(floor.Camera().m_viewAngle, taken) << asked;
    EXPECT_EQ(view.ControlSettings().fovy, static_cast<int32_t>(taken)) << asked;
  }
}

TEST(OrvKvvCtrlTest, TurnViewPutsTheEyeAtTheAzimuthOrElevationAroundTheTarget) {
  FloorView floor;
  kvv::CPlayerWnd& view = floor.recorded.View();
  CCamera& camera = floor.Camera();
  const double distance = (camera.m_eye - camera.m_target).Length();
  ASSERT_TRUE(view.TurnView(kvv::CPlayerWnd::kAzimuth, std::numbers::pi / 2));
  CVector3D d = camera.m_eye - camera.m_target;
  EXPECT_NEAR(std::atan2(d.y, d.x), std::numbers::pi / 2, kStepTolerance);
  ASSERT_TRUE(view.TurnView(kvv::CPlayerWnd::kElevation, 30.0 * kRadiansPerDegree));
  d = camera.m_eye - camera.m_target;
  EXPECT_NEAR(std::asin(d.z / d.Length()), 30.0 * kRadiansPerDegree, kStepTolerance);
  EXPECT_NEAR(std::atan2(d.y, d.x), std::numbers::pi / 2, kStepTolerance) << "the azimuth stays";
  EXPECT_NEAR(d.Length(), distance, kStepTolerance);
}

TEST(OrvKvvCtrlTest, SnapCameraFitsTheOrbitCameraToTheSceneOrTheActiveGroup) {
  FloorView floor;
  kvv::CPlayerWnd& view = floor.recorded.View();
  CCamera& camera = floor.Camera();
  EXPECT_FALSE(view.SnapCamera(true)) << "no active group";
  EXPECT_FALSE(view.SetActiveGroup(0, 0, false)) << "the floor has no part nodes";
  EXPECT_EQ(view.activePartNumber, -1);
  camera.m_target = {0, 0, 0};
  ASSERT_TRUE(view.SnapCamera(false));
  EXPECT_NEAR(camera.m_target.x, viewer_fixture::LitFloorFile::kSide / 2, kStepTolerance);
  EXPECT_NEAR(camera.m_target.y, viewer_fixture::LitFloorFile::kSide / 2, kStepTolerance);
  EXPECT_TRUE(view.SetActiveDisplay(false));
  EXPECT_FALSE(view.SetActiveDisplay(true));
  camera.m_fixedDistance = 1;
  EXPECT_FALSE(view.SnapCamera(false)) << "a walk camera stays where it stands";
}

TEST(OrvKvvCtrlTest, TheActiveGroupIsTheNodeOfItsNumberAndShowsAlone) {
  RecordedControl recorded;
  recorded.Load(kRoom);
  kvv::CPlayerWnd& view = recorded.View();
  ASSERT_TRUE(view.SetActiveGroup(0, 0, true));
  EXPECT_EQ(view.activePartNumber, 0);
  ASSERT_NE(view.activePart, nullptr);
  EXPECT_EQ(view.activePart->number, 0);
  view.SetPickedPart(3, -1);
  EXPECT_EQ(view.pickedPartNumber, -1);
  view.ClearActive();
  EXPECT_EQ(view.activePart, nullptr);
  EXPECT_EQ(view.activeGroupNumber, -1);
}

TEST(OrvKvvCtrlTest, AnActiveGroupChosenWithHighlightingIsTheViewsHighlightedGroup) {
  RecordedControl recorded;
  recorded.Load(
      QString::fromStdString((std::filesystem::path(ORV_TEST_DATA) / "../../../../core/reader/tests/data/parts13.kvv")
                                 .lexically_normal()
                                 .string()));
  kvv::CPlayerWnd& view = recorded.View();
  ASSERT_NE(view.ViewRenderer(), nullptr);
  ASSERT_TRUE(view.SetActiveGroup(0, 0, false));
  ASSERT_NE(view.activeGroup, nullptr) << "the part's root group";
  EXPECT_EQ(view.ViewRenderer()->highlightGroup, nullptr);
  ASSERT_TRUE(view.SetActiveGroup(0, 0, true));
  EXPECT_EQ(view.ViewRenderer()->highlightGroup, view.activeGroup);
  view.ClearActive();
  EXPECT_EQ(view.ViewRenderer()->highlightGroup, nullptr);
}

TEST(OrvKvvCtrlTest, ThePopupsHighQualityItemInvertsTheSettingAndCarriesItsMark) {
  RecordedControl recorded;
  recorded.Load(kRoom);
  kvv::CPlayerWnd& view = recorded.View();
  QAction* item = MenuItem(view, 32789);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QString::fromUtf8("高画質表示(&H)"));
  item->trigger();
  EXPECT_TRUE(recorded.control->HighQuality());
  view.ShowPopupMenu(0, 0);
  EXPECT_TRUE(item->isChecked());
  view.PopupMenu()->hide();
}

// A GL window without a surface to draw on.
class NoSurfaceWindow : public orv::GlWindow {
 public:
  orv::GlFormatSource* Surface() override { return nullptr; }
  int Width() const override { return 0; }
  int Height() const override { return 0; }
  void SetCursor(orv::CursorShape) override {}
  void Invalidate() override {}
};

TEST(OrvKvvCtrlTest, AWindowWithoutASurfaceIsReportedAndTheViewDrawsNothing) {
  RecordedControl recorded;
  recorded.Load(kRoom);
  kvv::CPlayerWnd& view = recorded.View();
  recorded.events.clear();
  view.OnDestroy();
  NoSurfaceWindow window;
  view.OnCreate(window);
  EXPECT_EQ(recorded.events, std::vector<std::string>{"message ｳｨﾝﾄﾞｳが正常に開けませんでした。"});
  EXPECT_FALSE(view.Renderer()->MakeCurrent(1));
  view.OnDestroy();
}

// The red pixels the view shows.
int ShownReds(kvv::CPlayerWnd& view) {
  return viewer_fixture::MirrorFloorFile::RedPixels(view.GlWidget()->grab().toImage());
}

// What one reflection mode shows: the still frame after the load, and the
// quick frame of an arrow key's step (the view moving).
struct MirrorPictures {
  int still = 0;
  int moving = 0;
};

MirrorPictures ShowMirror(const QString& file, int startMode, int chosenItem = 0) {
  RecordedControl recorded;
  recorded.control->ReflectionMode() = startMode;
  recorded.Load(file);
  kvv::CPlayerWnd& view = recorded.View();
  if (chosenItem != 0) {
    for (QAction* action : view.PopupMenu()->actions())
      if (action->data().toInt() == chosenItem) action->trigger();
  }
  orv::SettleEvents();
  MirrorPictures pictures;
  pictures.still = ShownReds(view);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(&view, &press);
  pictures.moving = ShownReds(view);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(&view, &release);
  orv::SettleEvents();
  return pictures;
}

// Mode 1 draws the mirror in every frame, mode 2 ("視点操作中は無効") in still
// frames only, mode 0 never; the mode the control holds when the view opens
// counts without the popup menu, and the menu's items set it as well.
TEST(OrvKvvCtrlTest, TheReflectionModeDecidesWhichFramesShowTheMirror) {
  TempFolder folder;
  const std::filesystem::path path = folder.Path() / "mirror.kvv";
  const viewer_fixture::MirrorFloorFile file(
      (std::filesystem::path(ORV_TEST_DATA) / "../../../../core/reader/tests/data/scene13.kvv").lexically_normal(),
      path);
  ASSERT_TRUE(file.written);
  const QString mirror = QString::fromStdString(path.string());
  constexpr int kMirrorShown = 100;  // red pixels the triangle's image adds at least
  const MirrorPictures never = ShowMirror(mirror, 0);
  ASSERT_GT(never.still, 0) << "the triangle shows";
  struct Case {
    const char* name;
    int startMode;
    int chosenItem;  // popup menu item chosen after the load, 0 for none
    bool stillMirrored;
    bool movingMirrored;
  };
  for (const Case& c :
       {Case{"always", 1, 0, true, true}, Case{"in still frames", 2, 0, true, false}, Case{"never", 0, 0, false, false},
        Case{"always chosen", 0, 32775, true, true}, Case{"in still frames chosen", 0, 32778, true, false},
        Case{"never chosen", 1, 32779, false, false}}) {
    SCOPED_TRACE(c.name);
    const MirrorPictures shown = ShowMirror(mirror, c.startMode, c.chosenItem);
    EXPECT_EQ(shown.still > never.still + kMirrorShown, c.stillMirrored) << shown.still << " against " << never.still;
    EXPECT_EQ(shown.moving > never.moving + kMirrorShown, c.movingMirrored)
        << shown.moving << " against " << never.moving;
  }
}

}  // namespace
