#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Line.h"
#include "core/scene/element/ElementType.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/document/state/ModelState.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/reference/planes/Pln.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tests/BoxRoom.h"
#include "model/tools/common/ToolSupport.h"
#include "platform/os/Automation.h"
#include "platform/os/Clipboard.h"
#include "views/drop/tests/DragData.h"
#include "views/model/tests/ModelViewFixture.h"
#include "views/tree/ETreeCtrl.h"
#include "views/tree/ElmTreeCtrl.h"
#include "views/tree/ModelTreeCtrl.h"

// The element tree control over model documents of the engine: documents
// are activated as their views activate them, and the tests read the shown
// tree as text.
class TreeTest : public ModelViewTest {
 protected:
  // A beam drawn square to the wall face it starts on.
  static constexpr int kCmdBeamPerpendicular = 209;

  void SetUp() override {
    ModelViewTest::SetUp();
    // Copy, paste and drops need the module's clipboard formats, and no
    // earlier test's copy on the clipboard.
    orv::Clipboard().Clear();
    RegisterDragFormats();
    theApp.m_cameraFormat = orv::RegisterClipboardFormat("ORV_CAM");
    COrvModelApp::Exit();
    engine_start::StartModel(&theApp.m_state,
                             {static_cast<int>(theApp.m_partsFormat), static_cast<int>(theApp.m_materialFormat),
                              static_cast<int>(theApp.m_textureFormat), static_cast<int>(theApp.m_cameraFormat)});
    orv::SetPopupMenuResponder([this](const std::vector<orv::MenuItem>& items) {
      menus.push_back(items);
      return choice;
    });
    control = std::make_unique<CETreeCtrl>();
    control->resize(300, 600);
    control->show();
    events.clear();
    sink = std::make_unique<orv::EventSink>(*control, CETreeCtrl::Dispatch(),
                                            [this](orv::DISPID id, const QVariantList& args) {
                                              events.push_back({id, args});
                                            });
  }
  void TearDown() override {
    orv::SetPopupMenuResponder({});
    sink.reset();
    control.reset();
    ModelViewTest::TearDown();
  }

  // A model document with two rooms side by side, (0, 0) to (4000, 3000) and
  // (4000, 0) to (8000, 3000), the walls 150 thick on those lines.
  CModelViewDoc* TwoRooms(const std::string& name) {
    CModelViewDoc* doc = NewModel(name);
    if (doc == nullptr) return nullptr;
    CModelDoc& engine = Engine(*doc);
    COrvModelApp::ActivateDoc(&engine);
    const CVector2D corners[] = {{0.0, 0.0}, {8000.0, 0.0}, {8000.0, 3000.0}, {0.0, 3000.0}};
    std::vector<CWall*> walls;
    for (int i = 0; i < 4; ++i) walls.push_back(new CWall(CLine2D(corners[i], corners[(i + 1) % 4])));
    walls.push_back(new CWall(CLine2D({4000.0, 0.0}, {4000.0, 3000.0})));
    RebuildAll(engine);
    for (std::size_t i = 0; i < walls.size(); ++i) walls[i]->GetTreeInfo()->SetName("壁-" + std::to_string(i + 1));
    for (CRoom* room : engine.m_rooms) {
      if (!room->IsAlive() || room->IsOuter()) continue;
      room->GetTreeInfo()->SetName(room->GetBox().min.x < 2000.0 ? "西の部屋" : "東の部屋");
    }
    return doc;
  }

  // The inner room whose plan starts at x.
  static CRoom* Room(const CViewDoc& doc, bool east) {
    for (CRoom* room : Engine(doc).m_rooms) {
      if (room->IsAlive() && !room->IsOuter() && (room->GetBox().min.x > 2000.0) == east) return room;
    }
    return nullptr;
  }
  // The live face of a wall on the plan segment from a to b (either way).
  static CWalPnl* Face(const CViewDoc& doc, const CVector2D& a, const CVector2D& b) {
    for (CWall* wall : Engine(doc).m_walls) {
      for (const CWalPlt* plate : {&wall->m_right, &wall->m_left}) {
        for (const auto& panel : plate->GetPanels()) {
          const CLine2D& s = panel->m_segment;
          if (panel->IsAlive() &&
              ((s.start.IsEqual(a) && s.end.IsEqual(b)) || (s.start.IsEqual(b) && s.end.IsEqual(a)))) {
            return panel.get();
          }
        }
      }
    }
    return nullptr;
  }

  static CModelDoc& Engine(const CViewDoc& doc) { return *COrvModelApp::FindDocHandle(doc.m_engine); }

  CModelTreeCtrl* Tree() const { return dynamic_cast<CModelTreeCtrl*>(control->ShownTree()); }
  std::string Dump() const { return control->ShownTree() != nullptr ? control->ShownTree()->Dump() : ""; }

  // The node reached through the labels from the root, or null.
  static HTREEITEM Find(const CElmTreeCtrl& tree, HTREEITEM root, const std::vector<std::string>& path) {
    HTREEITEM item = root;
    for (const std::string& label : path) {
      HTREEITEM found = nullptr;
      for (const auto& child : item->children) {
        if (child->label == label) {
          found = child.get();
          break;
        }
      }
      if (found == nullptr) return nullptr;
      item = found;
    }
    return tree.IsItem(item) ? item : nullptr;
  }
  HTREEITEM Find(const std::vector<std::string>& path) const {
    CElmTreeCtrl* tree = control->ShownTree();
    if (tree == nullptr || path.empty()) return nullptr;
    HTREEITEM top = nullptr;
    // The root folders are the tree's first nodes: find the first one by label.
    for (HTREEITEM folder : {Tree()->m_roomsFolder, Tree()->m_outerFolder, Tree()->m_sectionsFolder,
                             Tree()->m_wallsFolder, Tree()->m_columnsFolder, Tree()->m_beamsFolder,
                             Tree()->m_materialsFolder, Tree()->m_texturesFolder, Tree()->m_camerasFolder}) {
      if (folder->label == path.front()) top = folder;
    }
    if (top == nullptr) return nullptr;
    return Find(*tree, top, std::vector<std::string>(path.begin() + 1, path.end()));
  }

  // The point of the node's row in the tree's viewport, its parents expanded.
  QPoint PointOf(HTREEITEM item) const {
    CElmTreeCtrl* tree = control->ShownTree();
    tree->SelectItem(item);
    tree->SelectItem(nullptr);
    QApplication::processEvents();
    for (int y = 0; y < tree->viewport()->height(); ++y) {
      for (int x = 40; x < 120; x += 20) {
        if (tree->HitTest({x, y}) == item) return {x, y};
      }
    }
    ADD_FAILURE() << "node not on screen: " << item->label;
    return {};
  }

  // A beam typed square to the live wall face on y = faceY at (x, height).
  CBeam* AddBeam(CModelViewDoc& doc, CWalPnl* face, double x, double height) {
    CModelDoc& engine = Engine(doc);
    CModelState& state = engine.m_state;
    state.m_selType = kTypeWalPnl;
    state.m_selection = {face};
    state.m_command = kCmdBeamPerpendicular;
    CPC pc;
    COrvModelApp::Beam(&engine, &pc, kToolBegin);
    const CPln* plane = face->GetWalPln();
    state.m_start = SetPoint(plane->ToPlane({x, face->m_segment.start.y, height}));
    COrvModelApp::Beam(&engine, &pc, kToolTyped);
    COrvModelApp::Beam(&engine, &pc, kToolCommit);
    for (CBeam* beam : engine.m_beams) {
      if (beam->IsAlive()) return beam;
    }
    return nullptr;
  }

  struct Event {
    orv::DISPID id;
    QVariantList args;
  };
  // The ids of the enabled items of a menu.
  static std::vector<unsigned> Enabled(const std::vector<orv::MenuItem>& items) {
    std::vector<unsigned> ids;
    for (const orv::MenuItem& item : items) {
      if (item.id != 0 && item.enabled) ids.push_back(item.id);
    }
    return ids;
  }
  // The identifiers of the events fired.
  std::vector<orv::DISPID> EventIds() const {
    std::vector<orv::DISPID> ids;
    for (const Event& event : events) ids.push_back(event.id);
    return ids;
  }

  // The menus shown, and the command that the user chooses in each (0 none).
  std::vector<std::vector<orv::MenuItem>> menus;
  unsigned choice = 0;
  std::unique_ptr<CETreeCtrl> control;
  std::unique_ptr<orv::EventSink> sink;
  std::vector<Event> events;
};
