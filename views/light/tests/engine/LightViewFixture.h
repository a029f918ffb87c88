#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/context/RenderContext.h"
#include "light/app/LightApp.h"
#include "light/doc/LightState.h"
#include "light/tests/LightEngineStart.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tests/BoxRoom.h"
#include "model/tests/LampStand.h"
#include "platform/dialogs/controls/PopupMenu.h"
#include "platform/os/Automation.h"
#include "platform/os/MessagePump.h"
#include "platform/os/Time.h"
#include "platform/os/WindowTimer.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageBox.h"
#include "testing/EngineStart.h"
#include "testing/PickCamera.h"
#include "testing/TempFolder.h"
#include "testing/TempRegistry.h"
#include "views/doc/DocList.h"
#include "views/light/LightCtrl.h"
#include "views/light/LightViewDoc.h"
#include "views/light/LightViewGUI.h"
#include "views/model/ModelViewDoc.h"
#include "views/module/OrvViewApp.h"

namespace light_view_test {

// A room of 3.6 x 2.7 m with a window in the wall on y = 0 and a lamp on a
// stand in the middle of its floor.
inline constexpr double kWidth = 3600.0;
inline constexpr double kDepth = 2700.0;
inline constexpr int kViewSize = 240;
inline constexpr double kViewAngle = 80.0;  // degrees, vertical

// DISPIDs of the events.
inline constexpr orv::DISPID kUpdate = 1;
inline constexpr orv::DISPID kUpdateCalc = 2;
inline constexpr orv::DISPID kUpdateRatio = 3;
inline constexpr orv::DISPID kUpdateVisible = 4;
inline constexpr orv::DISPID kUpdateInfo = 5;
inline constexpr orv::DISPID kUpdateMenu = 6;
inline constexpr orv::DISPID kUpdateStop = 7;
inline constexpr orv::DISPID kOpenKVV = 9;
// The finished message stands in the event list under this number.
inline constexpr orv::DISPID kMessage = 0;

using Events = std::vector<std::pair<orv::DISPID, QVariantList>>;

// The model and lighting engines started as the host starts them, a model
// document of the room open as the modelling window holds it, message boxes,
// file dialogs and popup menus answered by the test and window timers fired
// by hand. Light views are shown off screen in one window; every event they
// fire and every message shown is recorded in order.
class LightViewTest : public testing::Test {
 protected:
  void SetUp() override {
    orv::SetMessageBoxResponder([this](const std::string& text, const std::string&, unsigned flags) {
      messages.push_back(text);
      events.emplace_back(kMessage, QVariantList{QString::fromStdString(text)});
      return answer != 0 ? answer : orv::DefaultButton(flags);
    });
    orv::SetFileDialogResponder([this](const orv::FileDialogRequest& request) {
      dialogs.push_back(request);
      return fileAnswer;
    });
    orv::WindowTimers::SetManual(true);
    theApp.m_installDirectory = ORV_LIBRARY_DIR;
    theApp.m_folders.document = folder.Path().string();
    m_settings = theApp.m_state;
    // Pictures of the views at twice their size, without smoothing.
    theApp.m_state.m_imageWidth = theApp.m_state.m_imageHeight = 2 * kViewSize;
    theApp.m_state.m_antiAlias = 0;
    engine_start::StartModel(&theApp.m_state, engine_start::kNoClipFormats);
    COrvModelApp::SetPlaneWizard([](CModelDoc&, std::string&) { return 1; });
    StartLightEngine();
    m_top.resize(2 * kViewSize + 10, kViewSize);
  }
  void TearDown() override {
    for (CLightCtrl* view : views) delete view;
    DestroyAllDocuments();
    ResetDocumentGlobals();
    COrvLightApp::Exit();
    COrvModelApp::Exit();
    COrvModelApp::SetPlaneWizard({});
    orv::SetPumpHook({});
    orv::SetPopupMenuResponder({});
    orv::WindowTimers::SetManual(false);
    orv::SetFileDialogResponder({});
    orv::SetMessageBoxResponder({});
    theApp.m_installDirectory.clear();
    theApp.m_state = m_settings;
  }

  // The model document "model" of the room, as the modelling window has it;
  // the calculation is the quickest, with daylight when asked.
  CModelDoc* RoomModel(bool daylight = false) {
    if (CModelViewDoc::NewDoc("New", "model") != "model") return nullptr;
    CViewDoc* view = FindDocument("model", CViewDoc::kModel, CViewDoc::kNoId);
    auto* doc = static_cast<CModelDoc*>(view->m_engine);
    COrvModelApp::Activate(doc);
    doc->m_basPln.SetExtents(-10000.0, 10000.0, -10000.0, 10000.0);
    AddBoxWalls(kWidth, kDepth);
    RebuildAll(*doc);
    CRoom* room = FindRoom(*doc, false);
    if (room == nullptr) return nullptr;
    CParts* window = AddOpening(*doc, 1200.0, 900.0);
    window->m_fixing = CParts::kFixThroughWall;
    window->m_attachLoops.push_back(std::make_unique<CLoop3D>(*window->m_attachLoops[0]));
    CLinPnl* inside = FaceAlong(*room, 0.0);
    if (inside == nullptr || inside->AttachAt(window, {1800.0, inside->GetStart().y, 900.0}, 0) == nullptr) {
      return nullptr;
    }
    CParts* stand = AddLampStand(*doc);
    if (room->m_floor.m_surfaces.front()->AttachAt(stand, {1800.0, 1800.0, 0.0}, 0) == nullptr) return nullptr;
    doc->m_state.m_lightQuality = -3;
    doc->m_state.m_lightSwitch1 = daylight ? 1 : 0;
    // A clear midsummer noon, not the clock's time.
    doc->m_state.m_lightTime = static_cast<int32_t>(CTime(2026, 6, 21, 12, 0, 0).GetTime());
    return doc;
  }

  // A light view of the document of that name, shown, enabled and active,
  // looking from high on the back wall towards the window.
  CLightCtrl* View(const std::string& name, int viewId = 0) {
    auto* view = new CLightCtrl(&m_top);
    views.push_back(view);
    view->setGeometry(viewId * (kViewSize + 10), 0, kViewSize, kViewSize);
    m_top.show();
    view->show();
    QApplication::processEvents();
    view->SetViewID(viewId);
    view->SetDocName(QString::fromStdString(name));
    view->SetEnable(true);
    view->Activate();
    sinks.push_back(std::make_unique<orv::EventSink>(
        *view, CLightCtrl::Dispatch(),
        [this](orv::DISPID event, const QVariantList& args) { events.emplace_back(event, args); }));
    if (CRC* rc = view->GetRC()) {
      rc->camera.m_perspective = 1;
      rc->camera.m_viewAngle = kViewAngle;
      pick_test::Aim(rc->camera, {1800.0, 2550.0, 2200.0}, {1800.0, 0.0, 700.0}, {0.0, 0.0, 1.0}, kViewSize);
      rc->SetViewport(kViewSize, kViewSize);
    }
    return view;
  }
  // The lighting document "light" converted from the room by a first view,
  // as the lighting window makes it.
  CLightCtrl* LitRoomView(bool daylight = false) {
    if (RoomModel(daylight) == nullptr) return nullptr;
    CLightCtrl maker;
    if (maker.NewDoc("model", "light") != "light") return nullptr;
    return View("light");
  }
  CLightState& State(CLightCtrl& view) { return *view.GetDocument()->GetState(); }
  // The window point of a world point in the view.
  static QPoint At(CLightCtrl& view, const CVector3D& point) {
    const CVector3D window = view.GetRC()->camera.WorldToScreen(point);
    return {static_cast<int>(window.x), static_cast<int>(window.y)};
  }
  std::vector<orv::DISPID> EventIds() const {
    std::vector<orv::DISPID> ids;
    for (const auto& event : events) ids.push_back(event.first);
    return ids;
  }

  std::vector<std::string> messages;
  int answer = 0;  // the button every message box answers; 0 its default
  std::vector<orv::FileDialogRequest> dialogs;
  orv::FileDialogResult fileAnswer;
  std::vector<CLightCtrl*> views;
  Events events;
  std::vector<std::unique_ptr<orv::EventSink>> sinks;
  TempFolder folder;
  QWidget m_top;

 private:
  TempRegistry m_registry;
  COrvState m_settings;
};

}  // namespace light_view_test
