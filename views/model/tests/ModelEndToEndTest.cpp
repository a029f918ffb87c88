/*
 * Takes a room of four walls through the real engine: mouse clicks on a Model control draw it, and
 * it is then saved, closed, deleted and read back from its file. A camera looking straight down at
 * a fixed scale lets plan coordinates be turned into window pixels, and clicks, picks and pixel
 * checks all rely on that one mapping. File dialogs, popup menus and modal dialogs are answered by
 * responders, so nothing waits for a user. Other tests use the same room to pick walls and to
 * delete, hide and show elements from the popup menu.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <algorithm>
#include <filesystem>

#include "core/scene/render/context/RenderContext.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "platform/dialogs/Modal.h"
#include "platform/dialogs/controls/PopupMenu.h"
#include "platform/dialogs/testing/Screenshot.h"
#include "platform/os/Automation.h"
#include "platform/ui/CommonDialogs.h"
#include "testing/ExpectedImage.h"
#include "testing/PickCamera.h"
#include "testing/TempFolder.h"
#include "views/model/tests/ModelViewFixture.h"

namespace {

// At 400 pixels of 20 mm the view spans 8000 mm. The room of 4000 by 2800 mm covers 200 by 140
// pixels in its middle and leaves space around it for checks outside the walls.
constexpr int kViewSize = 400;
constexpr double kPixel = 20.0;  // mm a pixel
constexpr double kHalfX = 2000.0;
constexpr double kHalfY = 1400.0;

// DISPIDs of the events looked for.
constexpr orv::DISPID kUpdate = 3;
constexpr orv::DISPID kUpdateValue = 4;
constexpr orv::DISPID kUpdateActive = 12;
constexpr orv::DISPID kUpdateInfo = 13;

// Anticlockwise from the lower left, so the first wall drawn is the lower one.
const CVector2D kCorners[] = {{-kHalfX, -kHalfY}, {kHalfX, -kHalfY}, {kHalfX, kHalfY}, {-kHalfX, kHalfY}};

// Plan to window: the origin lies at the centre and y is turned over, as window rows count
// downwards. The corner (2000, -1400) lands on pixel (300, 270). This holds only with the camera
// that TopView sets.
QPoint Window(double x, double y) {
  return {static_cast<int>(kViewSize / 2 + x / kPixel), static_cast<int>(kViewSize / 2 - y / kPixel)};
}

// Each colour channel may differ by at most 11; alpha is not compared.
bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 12 && std::abs(qGreen(a) - qGreen(b)) < 12 && std::abs(qBlue(a) - qBlue(b)) < 12;
}

// The walls of a document, as their centre lines.
std::vector<CLine2D> WallLines(void* engine) {
  std::vector<CLine2D> lines;
  for (CWall* wall : COrvModelApp::FindDocHandle(engine)->m_walls) {
    // Walls that are not alive are skipped, so the count drops on a delete even while the wall
    // object still exists.
    if (wall->IsAlive()) lines.push_back(wall->m_line);
  }
  return lines;
}

int LiveRooms(void* engine) {
  const auto& rooms = COrvModelApp::FindDocHandle(engine)->m_rooms;
  return static_cast<int>(std::count_if(rooms.begin(), rooms.end(), [](CRoom* room) { return room->IsAlive(); }));
}

// The shell's road through the Model control with the engine's own tools:
// a wall tool, mouse input for four walls, saving, closing, deleting and
// reading the document again.
class ModelEndToEndTest : public ModelViewTest {
 protected:
  void SetUp() override {
    ModelViewTest::SetUp();
    // Comes after the base SetUp so that this assignment decides which tools the tests run with.
    ModelTools() = m_tools;
    // Accepts each file dialog with a path in the temporary folder. The callback uses this
    // fixture, so TearDown removes it before the fixture is destroyed.
    orv::SetFileDialogResponder([this](const orv::FileDialogRequest&) {
      return orv::FileDialogResult{true, (folder.Path() / "room.kvm").string(), 1};
    });
  }
  void TearDown() override {
    orv::SetFileDialogResponder({});
    ModelViewTest::TearDown();
  }

  // Needs a document of this name to exist already; the tests create it with NewDoc first.
  CModelCtrl* TopView(const std::string& name) {
    CModelCtrl* view = View(name, 0, kViewSize, kViewSize);
    view->SetShade(true);
    CRC* rc = view->GetRC();
    rc->camera.m_perspective = 0;
    // Half of 400 pixels at 20 mm gives 4000 mm above and below the centre, the scale Window
    // calculates with. Changing one without the other makes clicks miss.
    rc->camera.m_halfHeight = 0.5 * kViewSize * kPixel;
    // The eye is 10000 mm above the origin with +y as the up direction, so plan x runs to the
    // right and plan y up the window.
    pick_test::Aim(rc->camera, {0.0, 0.0, 10000.0}, {}, {0.0, 1.0, 0.0}, kViewSize);
    rc->SetViewport(kViewSize, kViewSize);
    return view;
  }

  // The wall tool and four walls round the room of corners (±kHalfX, ±kHalfY).
  static void DrawRoom(CModelCtrl& view) {
    // A failed ASSERT leaves only this helper, not the calling test, so callers check the number
    // of walls themselves.
    ASSERT_EQ(view.Command("MdlWalDrw"), "MdlWalDrw");
    for (int i = 0; i < 4; ++i) {
      Click(view, kCorners[i].x, kCorners[i].y);
      // The modulo closes the ring: the fourth wall runs from corner 3 back to corner 0. Shared
      // corners are clicked twice, once as an end and once as a start.
      Click(view, kCorners[(i + 1) % 4].x, kCorners[(i + 1) % 4].y);
    }
  }

  // A click of the left button at a plan point, after moving there.
  static void Click(CModelCtrl& view, double x, double y) {
    const QPoint at = Window(x, y);
    view.OnMouseMove(0, at.x(), at.y());
    // The flags name the buttons held during the message, hence the left button on the press and 0
    // on the release.
    view.OnLButtonDown(orv::MK_LBUTTON, at.x(), at.y());
    view.OnLButtonUp(0, at.x(), at.y());
  }

  // Draws the room and runs the document's road.
  void Run(bool screenshot) {
    ASSERT_EQ(CModelViewDoc::NewDoc("New", "room"), "room");
    CModelCtrl* view = TopView("room");
    std::vector<orv::DISPID> ids;
    // Connected after the view is set up, so the list starts with what the tool command fires and
    // can be compared whole below.
    orv::EventSink sink(*view, CModelCtrl::Dispatch(), [&](orv::DISPID id, const QVariantList&) { ids.push_back(id); });

    ASSERT_EQ(view->Command("MdlWalDrw"), "MdlWalDrw");
    ASSERT_EQ(view->Info(), "【壁の作成】 ");
    // The tool change cleared the selection; then the value and the status text.
    EXPECT_EQ(ids, (std::vector<orv::DISPID>{kUpdateActive, kUpdateValue, kUpdateInfo}));

    const CVector2D corners[] = {{-kHalfX, -kHalfY}, {kHalfX, -kHalfY}, {kHalfX, kHalfY}, {-kHalfX, kHalfY}};
    for (int i = 0; i < 4; ++i) {
      Click(*view, corners[i].x, corners[i].y);
      Click(*view, corners[(i + 1) % 4].x, corners[(i + 1) % 4].y);
    }
    orv::WindowTimers::FireAll();
    void* engine = view->GetDocument()->m_engine;
    ASSERT_EQ(WallLines(engine).size(), 4u);
    EXPECT_NE(std::find(ids.begin(), ids.end(), kUpdateValue), ids.end());
    // Four walls of two clicks each make eight releases, and the tool command before them fired no
    // event of this kind.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kUpdate), 8) << "one for each release of the button";
    const int rooms = LiveRooms(engine);
    EXPECT_EQ(rooms, 2) << "the room inside and the one outside";

    if (screenshot) {
      const std::filesystem::path file = std::filesystem::path(ORV_SCREENSHOT_DIR) / "views" / "model_walls_drawn.png";
      // The window must have the size Window assumes, or the pixels read below would not lie on
      // the walls.
      m_top.resize(kViewSize, kViewSize);
      ASSERT_TRUE(orv::SaveScreenshot(m_top, file));
      const QImage shot(QString::fromStdString(file.string()));
      EXPECT_TRUE(
          MatchesExpectedImage(shot, ExpectedImages(ORV_TEST_DATA) / "model_walls_drawn.png", kWindowTolerance));
      // The middle of the lower wall, pixel (200, 270), gives the reference colour for the other
      // three walls.
      const QRgb wall = shot.pixel(Window(0.0, -kHalfY));
      for (const QPoint at : {Window(kHalfX, 0.0), Window(0.0, kHalfY), Window(-kHalfX, 0.0)}) {
        EXPECT_TRUE(Near(shot.pixel(at), wall)) << at.x() << ", " << at.y();
      }
      // 600 mm, or 30 pixels, beyond the right wall the colour has to differ; otherwise an evenly
      // filled picture would pass the wall checks.
      EXPECT_FALSE(Near(shot.pixel(Window(kHalfX + 600.0, 0.0)), wall));
    }

    const std::string path = (folder.Path() / "room.kvm").string();
    // The answer is the path from the file dialog, and from here on that path, not "room", names
    // the document.
    const QString saved = view->SaveDoc(true);
    ASSERT_EQ(saved.toStdString(), path);
    EXPECT_TRUE(view->CloseDoc(saved));
    // The document is removed from memory before the reader starts, so that the walls found later
    // come from the file.
    EXPECT_EQ(view->DeleteDocument(saved), 1);
    view->SetEnable(false);

    auto* reader = new CModelCtrl(&m_top);
    views.push_back(reader);
    // Opening takes three steps in this order: name the file, enable the control, then load with
    // OpenDoc.
    EXPECT_EQ(reader->NewDoc("Open", saved), saved);
    reader->SetEnable(true);
    EXPECT_TRUE(reader->OpenDoc());
    ASSERT_NE(reader->GetDocument(), nullptr);
    void* read = reader->GetDocument()->m_engine;
    const std::vector<CLine2D> lines = WallLines(read);
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      // Compared by index, so the file has to keep the order of the walls as well as the direction
      // each was drawn in.
      EXPECT_TRUE(lines[i].start.IsEqual(corners[i])) << i;
      EXPECT_TRUE(lines[i].end.IsEqual(corners[(i + 1) % 4])) << i;
    }
    EXPECT_EQ(LiveRooms(read), rooms);
  }

  TempFolder folder;
};

TEST_F(ModelEndToEndTest, ARightClickOnAWallInThePlanOffersItsSettings) {
  ASSERT_EQ(CModelViewDoc::NewDoc("New", "rooms"), "rooms");
  CModelCtrl* view = TopView("rooms");
  DrawRoom(*view);
  // A wall that parts the room in two, and one that stands free in the left
  // room, drawn from the top and from the right: a wall's footprint is
  // picked whichever way it was drawn.
  const std::pair<CVector2D, CVector2D> inner[] = {{{0.0, kHalfY}, {0.0, -kHalfY}}, {{-500.0, 0.0}, {-1500.0, 0.0}}};
  for (const auto& [start, end] : inner) {
    Click(*view, start.x, start.y);
    Click(*view, end.x, end.y);
  }
  orv::WindowTimers::FireAll();
  void* engine = view->GetDocument()->m_engine;
  ASSERT_EQ(WallLines(engine).size(), 6u);

  const struct {
    const char* wall;
    CVector2D at;
  } cases[] = {{"parting", {0.0, 700.0}}, {"free", {-1000.0, 0.0}}, {"outer", {1000.0, -kHalfY}}};
  for (const auto& c : cases) {
    std::vector<orv::MenuItem> shown;
    orv::SetPopupMenuResponder([&](const std::vector<orv::MenuItem>& items) {
      shown = items;
      return static_cast<unsigned>(CModelCtrl::kPopupSettings);
    });
    std::vector<std::string> dialogs;
    // Notes which dialog opened and rejects it, so the release of the right button returns without
    // a user.
    orv::SetModalHook([&](QDialog& dialog) {
      dialogs.push_back(dialog.metaObject()->className());
      dialog.reject();
    });
    const QPoint at = Window(c.at.x, c.at.y);
    view->OnRButtonDown(orv::MK_RBUTTON, at.x(), at.y());
    view->OnRButtonUp(0, at.x(), at.y());
    // Both callbacks refer to vectors that live for one round of the loop, so they are removed
    // before the round ends.
    orv::SetPopupMenuResponder({});
    orv::SetModalHook({});
    EXPECT_EQ(COrvModelApp::GetState(engine)->m_selType, kTypeWal) << c.wall;
    ASSERT_FALSE(shown.empty()) << c.wall << ": the popup menu opens";
    EXPECT_EQ(shown.back().text, "設定(&R)");
    EXPECT_TRUE(shown.back().enabled) << c.wall;
    ASSERT_EQ(dialogs.size(), 1u) << c.wall << ": the wall's settings open";
    EXPECT_NE(dialogs[0].find("Wal"), std::string::npos) << dialogs[0];
  }
}

// The popup menu's commands on the element under the pointer, through the
// engine: deleting a wall in the plan (undone again), hiding everything but
// a face of the room and showing all once more.
TEST_F(ModelEndToEndTest, ThePopupMenuDeletesAndHidesThroughTheEngine) {
  ASSERT_EQ(CModelViewDoc::NewDoc("New", "popup"), "popup");
  CModelCtrl* view = TopView("popup");
  DrawRoom(*view);
  orv::WindowTimers::FireAll();
  void* engine = view->GetDocument()->m_engine;
  ASSERT_EQ(WallLines(engine).size(), 4u);
  CModelDoc* doc = COrvModelApp::FindDocHandle(engine);
  // The first wall drawn, from corner 0 to corner 1, which is the one the click at (0, -kHalfY)
  // hits below.
  CWall* south = doc->m_walls.front();
  std::vector<orv::DISPID> ids;
  orv::EventSink sink(*view, CModelCtrl::Dispatch(), [&](orv::DISPID id, const QVariantList&) { ids.push_back(id); });
  // A right click at a window point and the entry chosen from its menu.
  const auto choose = [&](QPoint at, unsigned entry) {
    orv::SetPopupMenuResponder([entry](const std::vector<orv::MenuItem>&) { return entry; });
    view->OnRButtonDown(orv::MK_RBUTTON, at.x(), at.y());
    view->OnRButtonUp(0, at.x(), at.y());
    orv::SetPopupMenuResponder({});
    // A tick after the menu command lets reports that wait for the timer arrive before the events
    // are checked.
    orv::WindowTimers::FireAll();
  };

  ids.clear();
  choose(Window(0.0, -kHalfY), CModelCtrl::kPopupDelete);
  EXPECT_EQ(WallLines(engine).size(), 3u);
  EXPECT_FALSE(south->IsAlive());
  EXPECT_NE(std::find(ids.begin(), ids.end(), kUpdateActive), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), kUpdateInfo), ids.end());
  view->Command("Undo");
  ASSERT_EQ(WallLines(engine).size(), 4u) << "undo brings the wall back";

  // One entry for each wall in list order, true where its tree entry is hidden.
  const auto hidden = [&] {
    std::vector<bool> walls;
    for (CWall* wall : doc->m_walls) walls.push_back(wall->GetTreeInfo()->GetDisplay() == kDisplayHidden);
    return walls;
  };
  // A face of a room selected as the tree selects it, and its menu opened.
  std::vector<CContainer*> panels;
  for (CRoom* room : doc->m_rooms) room->GetPanelAry(panels);
  // A range test on the type, which depends on the panel types lying next to each other in the
  // enumeration.
  const auto face = std::find_if(panels.begin(), panels.end(),
                                 [](CContainer* p) { return p->m_type >= kTypeTrmPnl && p->m_type <= kTypeCelPnl; });
  ASSERT_NE(face, panels.end());
  const auto openOnFace = [&](unsigned entry) {
    CModelState* state = COrvModelApp::GetState(engine);
    state->m_selType = (*face)->m_type;
    state->m_selection = {*face};
    orv::SetPopupMenuResponder([entry](const std::vector<orv::MenuItem>&) { return entry; });
    // Set by hand in place of OnRButtonDown, so that the release counts as the end of a right
    // click while the selection made above stays.
    view->m_rightButton = 1;
    view->OnRButtonUp(0, 10, 10);
    orv::SetPopupMenuResponder({});
  };
  openOnFace(CModelCtrl::kPopupHideOthers);
  // The element kept is a face of a room and not a wall, so all four walls must be hidden.
  EXPECT_EQ(hidden(), (std::vector<bool>(4, true)));
  EXPECT_EQ(COrvModelApp::GetState(engine)->m_treeUpdate, 1);
  openOnFace(CModelCtrl::kPopupShowAll);
  EXPECT_EQ(hidden(), (std::vector<bool>(4, false)));
}

TEST_F(ModelEndToEndTest, FourWallsDrawnSavedClosedAndReadAgain) { Run(false); }

// The same run, with the window also saved as an image and compared between drawing and saving.
TEST_F(ModelEndToEndTest, ScreenshotOfFourWallsDrawnInAWindow) { Run(true); }

}  // namespace
