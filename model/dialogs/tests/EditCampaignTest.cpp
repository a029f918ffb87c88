// A designer's random edits, seeded: sequences of the edits the edit table
// makes one at a time, on homes the test builds and on homes read from files,
// each through the route the windows take. After every step what it did not
// aim at is still there (or the status bar named what left), its undo gives
// the bytes saved before it and its redo those saved after it; the history of
// a session undoes to the bytes it began with and redoes to those it reached,
// and a save reopens the same.
//
// `make test` runs a few short seeds on the built homes. VESSARO_CAMPAIGN
// runs more, for example
//   VESSARO_CAMPAIGN="seeds=1-400 steps=60 homes=dressed,row,new,/work/shared/repro"
// (a folder stands for its .kvm files); "skip=3,7" leaves those steps out of
// each sequence to narrow a failure down; "trails=1" prints every sequence's
// steps. A failure prints the home, the seed and the steps that led to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/geometry/primitives/SnapGrid.h"
#include "core/scene/parts/SurfaceShape.h"
#include "model/dialogs/material/MtlDlg.h"
#include "model/dialogs/settings/beams/BeamDlg.h"
#include "model/dialogs/settings/columns/ColumnDlg.h"
#include "model/dialogs/settings/rooms/RoomDlg.h"
#include "model/dialogs/settings/walls/WallDlg.h"
#include "model/dialogs/tests/EditRoutes.h"
#include "model/tools/tests/HomeCensus.h"
#include "model/tools/tests/ShapeFaces.h"
#include "platform/os/Clipboard.h"
#include "testing/ArchiveBytes.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define ORV_CAMPAIGN_SANITIZED 1
#endif
#endif

using namespace orv;

namespace {

using Rng = std::mt19937_64;

// What the campaign runs: the seeds, the steps of each sequence, the homes.
struct CampaignPlan {
  uint64_t firstSeed = 1;
  uint64_t lastSeed = 3;
  int steps = 24;
  std::vector<std::string> homes = {"dressed", "new"};
  std::set<int> skipped;
  bool trails = false;  // every sequence's steps printed, not only a failing one's
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> items;
  size_t from = 0;
  while (from <= text.size()) {
    const size_t to = std::min(text.find(separator, from), text.size());
    if (to > from) items.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  return items;
}

CampaignPlan ReadPlan() {
  CampaignPlan plan;
  const char* text = std::getenv("VESSARO_CAMPAIGN");
  if (text == nullptr || *text == 0) return plan;
  for (const std::string& item : Split(text, ' ')) {
    const size_t equals = item.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = item.substr(0, equals);
    const std::string value = item.substr(equals + 1);
    if (key == "seeds") {
      const size_t dash = value.find('-');
      plan.firstSeed = std::stoull(value.substr(0, dash));
      plan.lastSeed = dash == std::string::npos ? plan.firstSeed : std::stoull(value.substr(dash + 1));
    } else if (key == "trails") {
      plan.trails = value == "1";
    } else if (key == "steps") {
      plan.steps = std::stoi(value);
    } else if (key == "skip") {
      for (const std::string& step : Split(value, ',')) plan.skipped.insert(std::stoi(step));
    } else if (key == "homes") {
      plan.homes.clear();
      for (const std::string& home : Split(value, ',')) {
        if (std::filesystem::is_directory(home)) {
          std::vector<std::string> files;
          for (const auto& entry : std::filesystem::directory_iterator(home)) {
            if (entry.path().extension() == ".kvm") files.push_back(entry.path().string());
          }
          std::sort(files.begin(), files.end());
          plan.homes.insert(plan.homes.end(), files.begin(), files.end());
        } else {
          plan.homes.push_back(home);
        }
      }
    }
  }
  return plan;
}

// The trail of the running sequence, printed when a sanitizer ends the
// process, so that the failure can be run again.
std::string& Trail() {
  static std::string trail;
  return trail;
}

#ifdef ORV_CAMPAIGN_SANITIZED
void PrintTrail() {
  std::fprintf(stderr, "\nThe campaign's steps up to the sanitizer's report:\n%s\n", Trail().c_str());
}
#endif

// How far a step reaches: a local step changes only what it aims at; a
// structural step rebuilds walls, rooms and surfaces, and must keep every
// placement, name and finish it did not aim at; a history step moves through
// the undo history; a check undoes and redoes the session's whole history; a
// reopening saves the home and goes on in the home read back.
enum class Reach { kLocal, kStructural, kHistory, kCheck, kReopen };

struct Step {
  std::string what;
  Reach reach = Reach::kLocal;
  std::vector<std::string> aims;                     // local: the snapshot's keys it may change
  std::pair<std::string, std::string> renamed = {};  // a room's old and new name
  home::Targets targets;                             // structural: the elements it aims at
  bool recorded = true;                              // its change makes undo steps
  bool skipped = false;                              // it found nothing to work on
  std::string kind;                                  // the name of its kind, as kKinds gives it
  // What the step itself must have done, checked after it and after its
  // redo: a complaint, or empty.
  std::function<std::string()> check;
};

class EditCampaignTest : public EditRoutesTest {
 protected:
  using StepMaker = void (EditCampaignTest::*)(Rng&, Step&);
  struct StepKind {
    const char* name;
    int weight;
    StepMaker make;
  };

  // Each home a sequence starts from, by name or file.
  bool StartHome(const std::string& home, Rng& rng) {
    COrvModelApp::Delete(doc);
    doc = NewDoc(1);
    RestoreTopCamera();
    if (home == "dressed") {
      BuildHome();
    } else if (home == "row") {
      BuildRowHome();
    } else if (home == "new") {
      BuildNewHome(rng);
    } else {
      std::ifstream file(home, std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      if (bytes.empty()) {
        ADD_FAILURE() << "cannot read " << home;
        return false;
      }
      LoadBytes(bytes, [&](CArchive& ar) { COrvModelApp::Serialize(doc, ar); });
      const std::string error = COrvModelApp::TakeLastError();
      // A file that the reader refuses is no home to edit; the reader's tests hold its errors.
      if (!error.empty() || COrvModelApp::FindDocHandle(doc) == nullptr) {
        std::printf("%s does not open: %s\n", home.c_str(), error.c_str());
        doc = NewDoc(1);
        return false;
      }
      COrvModelApp::ActivateDoc(doc);
    }
    doc->m_state.ClearSelection();
    return !HasFatalFailure();
  }

  // A home the campaign draws itself: a row of two to four rooms on the
  // grid, one of them cut by an inner wall, each named and finished, with a
  // part on its floor and a lamp under its ceiling.
  void BuildNewHome(Rng& rng) {
    const int rooms = 2 + static_cast<int>(rng() % 3);
    const double depth = 3000 + 600.0 * static_cast<double>(rng() % 4);
    double x = 0;
    std::vector<double> lines = {0};
    for (int i = 0; i < rooms; ++i) {
      x += 2400 + 600.0 * static_cast<double>(rng() % 4);
      lines.push_back(x);
    }
    DrawRoom(0, 0, x, depth);
    for (size_t i = 1; i + 1 < lines.size(); ++i) DrawWall({lines[i], 0}, {lines[i], depth});
    int n = 0;
    for (CRoom* room : InnerRooms()) {
      ApplyRoomSettings(doc, room, "部屋" + std::to_string(++n), room->m_def);
      DressRoom(room->GetTreeInfo()->GetName());
      const CBox3D box = room->GetBox();
      const CVector3D middle((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, 0);
      extra.push_back(Block("家具-" + std::to_string(n), 600, CParts::kCarrierFloor));
      DropOn(extra.back().get(), FirstSurface(room->m_floor), middle);
      extra.push_back(CeilingLamp("照明-" + std::to_string(n)));
      if (CRomPnl* ceiling = CeilingSurfaceAt(room, middle.x + 300, middle.y + 300)) {
        DropOn(extra.back().get(), ceiling, {middle.x + 300, middle.y + 300, CeilingHeight(ceiling)});
      }
    }
    doc->m_state.ClearSelection();
    Preselect(nullptr);
  }

  void RestoreTopCamera() {
    pick_test::SetUpTopCamera(camera, kViewSize, kPixel);
    pick_test::Aim(camera, {0.0, 0.0, 10000.0}, {}, {0.0, 1.0, 0.0}, kViewSize);
    pc = CPC();
    pc.camera = &camera;
  }

  // Random choices.
  static int Pick(Rng& rng, int count) { return static_cast<int>(rng() % static_cast<uint64_t>(count)); }
  static double Grid(Rng& rng, double low, double high, double step = 100.0) {
    const int count = std::max(1, static_cast<int>((high - low) / step));
    return low + step * Pick(rng, count + 1);
  }
  template <typename T>
  static T* OneOf(Rng& rng, const std::vector<T*>& items) {
    return items.empty() ? nullptr : items[static_cast<size_t>(Pick(rng, static_cast<int>(items.size())))];
  }

  static std::string Name(const CElement* element) {
    const CTreeInfo* info = element != nullptr ? element->GetTreeInfo() : nullptr;
    return info != nullptr ? info->GetName() : "?";
  }
  static std::string At(double x, double y) { return "(" + home::Num(x) + "," + home::Num(y) + ")"; }

  // What the home holds to aim at.
  std::vector<CWall*> PlanWalls() const {
    std::vector<CWall*> live;
    for (CWall* wall : LiveWalls()) {
      if (!wall->IsWithdrawn() && wall->m_line.GetLength() > 600) live.push_back(wall);
    }
    return live;
  }
  // Placements on floors, ceilings or wall faces of the inner rooms, beams left out.
  std::vector<CAttach*> Placements(bool onWalls) const {
    std::vector<CAttach*> found;
    const auto add = [&](CContainer* carrier) {
      for (CAttach* a : carrier->GetAttaches()) {
        const bool part = dynamic_cast<const CParts*>(a->m_pElm) != nullptr;
        if (a->CElement::IsAlive() && a->GetCarrier() == carrier && part && a->m_pElm->IsAlive()) found.push_back(a);
      }
    };
    for (CRoom* room : InnerRooms()) {
      if (onWalls) {
        for (CLinPnl* face : Faces(room)) add(face);
      } else {
        for (const CRomPlt* plate : {&room->m_floor, &room->m_ceiling}) {
          for (CContainer* surface : LiveSurfaces(*plate)) add(surface);
        }
      }
    }
    return found;
  }
  // Placements of parts made for floors.
  std::vector<CAttach*> FloorParts() const {
    std::vector<CAttach*> found;
    for (CAttach* placed : Placements(false)) {
      if (dynamic_cast<const CParts*>(placed->m_pElm)->m_carrierKind == CParts::kCarrierFloor) found.push_back(placed);
    }
    return found;
  }
  std::vector<CContainer*> FinishedSurfaces() const {
    std::vector<CContainer*> found;
    for (CRoom* room : doc->m_rooms) {
      if (!room->IsAlive()) continue;
      // The end faces of a wall take no finish.
      for (CLinPnl* face : Faces(room)) {
        if (face->m_type == kTypeWalPnl) found.push_back(face);
      }
      if (room->IsOuter()) continue;
      for (const CRomPlt* plate : {&room->m_floor, &room->m_ceiling}) {
        for (CContainer* surface : LiveSurfaces(*plate)) found.push_back(surface);
      }
    }
    for (CBeam* beam : LiveBeams()) {
      for (int i = 0; i < CBeam::kFaceCount; ++i) {
        if (CRomPnl* face = beam->GetFace(i)) found.push_back(face);
      }
    }
    return found;
  }
  // The room whose floor, ceiling or loops hold the surface.
  CRoom* RoomOf(const CContainer* surface) const {
    for (CRoom* room : doc->m_rooms) {
      if (!room->IsAlive()) continue;
      for (CLinPnl* face : Faces(room)) {
        if (face == surface) return room;
      }
      for (const CRomPlt* plate : {&room->m_floor, &room->m_ceiling}) {
        const auto& s = plate->m_surfaces;
        if (std::find(s.begin(), s.end(), surface) != s.end()) return room;
      }
    }
    return nullptr;
  }
  static std::string RoomKey(const CRoom* room) { return room->IsOuter() ? "外" : Name(room); }
  // The snapshot's keys that hold the surface's finish.
  std::vector<std::string> KeysOf(CContainer* surface) const {
    if (surface->m_type == kTypeBemPnl) {
      for (CBeam* beam : LiveBeams()) {
        for (int i = 0; i < CBeam::kFaceCount; ++i) {
          if (beam->GetFace(i) == surface) return {"梁面:" + Name(beam)};
        }
      }
    }
    const CRoom* room = RoomOf(surface);
    if (room == nullptr) return {};
    if (auto* face = dynamic_cast<CLinPnl*>(surface)) return {"面:" + RoomKey(room) + "/" + OwnerName(face) + "#"};
    return {(surface->m_type == kTypeFlrPnl ? "床:" : "天井:") + RoomKey(room) + "#"};
  }
  static std::vector<std::string> KeysOf(const CAttach* placed) {
    const std::string part = Name(placed->m_pElm);
    return {"設置:" + part + " ", "個数:" + part};
  }

  // Walls.
  void DrawWallAcrossRoom(Rng& rng, Step& step) {
    CRoom* room = OneOf(rng, InnerRooms());
    if (room == nullptr) return Skip(step);
    const CBox3D box = room->GetBox();
    CVector2D from, to;
    if (rng() % 2 == 0) {
      const double x = Grid(rng, box.min.x + 600, box.max.x - 600);
      from = {x, box.min.y - 100};
      to = {x, box.max.y + 100};
    } else {
      const double y = Grid(rng, box.min.y + 600, box.max.y - 600);
      from = {box.min.x - 100, y};
      to = {box.max.x + 100, y};
    }
    step.what = "wall drawn across " + Name(room) + " " + At(from.x, from.y) + "-" + At(to.x, to.y);
    Structural(step, {Name(room)});
    DrawWallAndSay(step, from, to);
  }
  void DrawFreeWall(Rng& rng, Step& step) {
    const CBox3D box = HomeBox();
    const CVector2D from(Grid(rng, box.min.x - 2000, box.max.x + 2000), Grid(rng, box.min.y - 2000, box.max.y + 2000));
    const double length = Grid(rng, 600, 4000);
    const CVector2D to = rng() % 2 == 0 ? CVector2D(from.x + length, from.y) : CVector2D(from.x, from.y + length);
    step.what = "wall drawn " + At(from.x, from.y) + "-" + At(to.x, to.y);
    Structural(step, {});
    DrawWallAndSay(step, from, to);
  }
  void DrawDeletedWallAgain(Rng& rng, Step& step) {
    if (m_deletedWalls.empty()) return Skip(step);
    const CLine2D line = m_deletedWalls[static_cast<size_t>(Pick(rng, static_cast<int>(m_deletedWalls.size())))];
    step.what = "deleted wall drawn again " + At(line.start.x, line.start.y) + "-" + At(line.end.x, line.end.y);
    Structural(step, {});
    DrawWallAndSay(step, line.start, line.end);
  }
  // Draws the wall; where a click snapped to an end nearby, the trail names
  // the line the new wall took, not only the points clicked.
  void DrawWallAndSay(Step& step, const CVector2D& from, const CVector2D& to) {
    const size_t count = doc->m_walls.size();
    DrawWall(from, to);
    if (doc->m_walls.size() != count + 1) return;
    const CLine2D& line = doc->m_walls.back()->m_line;
    if (!line.start.IsEqual(from) || !line.end.IsEqual(to)) {
      step.what += ", snapped to " + At(line.start.x, line.start.y) + "-" + At(line.end.x, line.end.y);
    }
  }
  // The wall under the pointer at its middle, picked by the select tool.
  CWall* PickWall(Rng& rng, Step& step) {
    CWall* wall = OneOf(rng, PlanWalls());
    if (wall == nullptr) return nullptr;
    const CVector2D middle = (wall->m_line.start + wall->m_line.end) * 0.5;
    if (PressSelect(kFilterWalls, {middle.x, middle.y, 0}) != 1 || doc->m_state.m_selection.empty() ||
        doc->m_state.m_selection.front() != wall || doc->m_state.m_selSubKind != CWall::kHitBody) {
      return nullptr;
    }
    Structural(step, {Name(wall)});
    return wall;
  }
  // A move across the wall's line by a multiple of 100.
  static CVector2D Across(Rng& rng, const CWall* wall) {
    const CVector2D d = wall->m_line.end - wall->m_line.start;
    CVector2D normal(-d.y, d.x);
    normal *= 1.0 / std::hypot(d.x, d.y);
    const double by = (rng() % 2 == 0 ? 1 : -1) * Grid(rng, 200, 1200);
    return normal * by;
  }
  void DragWall(Rng& rng, Step& step) {
    CWall* wall = PickWall(rng, step);
    if (wall == nullptr) return Skip(step);
    const CVector2D middle = (wall->m_line.start + wall->m_line.end) * 0.5;
    const CVector2D to = middle + Across(rng, wall);
    step.what = "wall " + Name(wall) + " dragged to " + At(to.x, to.y);
    Drag(COrvModelApp::Wall, {{middle.x, middle.y, 0}, {to.x, to.y, 0}}, true);
  }
  void MoveWallByFields(Rng& rng, Step& step) {
    CWall* wall = PickWall(rng, step);
    if (wall == nullptr) return Skip(step);
    const CVector2D by = Across(rng, wall);
    const CVector2D a = wall->m_line.start + by;
    const CVector2D b = wall->m_line.end + by;
    step.what = "wall " + Name(wall) + " typed to " + At(a.x, a.y) + "-" + At(b.x, b.y);
    Type(COrvModelApp::Wall, kTypedPoints,
         {Coordinate(&CModelState::m_start, 0, a.x), Coordinate(&CModelState::m_start, 1, a.y),
          Coordinate(&CModelState::m_end, 0, b.x), Coordinate(&CModelState::m_end, 1, b.y)},
         true);
  }
  void DragWallEnd(Rng& rng, Step& step) {
    CWall* wall = OneOf(rng, PlanWalls());
    if (wall == nullptr) return Skip(step);
    const CVector2D d = (wall->m_line.end - wall->m_line.start) * (1.0 / wall->m_line.GetLength());
    const CVector2D near = wall->m_line.end - d * 40.0;
    if (PressSelect(kFilterWalls, {near.x, near.y, 0}) != 1 || doc->m_state.m_selection.empty() ||
        doc->m_state.m_selection.front() != wall || doc->m_state.m_selSubKind != CWall::kHitEnd) {
      return Skip(step);
    }
    Structural(step, {Name(wall)});
    const CVector2D to = wall->m_line.end + (rng() % 2 == 0 ? d : CVector2D(-d.y, d.x)) * Grid(rng, 200, 1000);
    step.what = "wall " + Name(wall) + " end dragged to " + At(to.x, to.y);
    Drag(COrvModelApp::Wall, {{near.x, near.y, 0}, {to.x, to.y, 0}}, true);
  }
  void DeleteWall(Rng& rng, Step& step) {
    CWall* wall = PickWall(rng, step);
    if (wall == nullptr) return Skip(step);
    step.what = "wall " + Name(wall) + " deleted";
    m_deletedWalls.push_back(wall->m_line);
    COrvModelApp::DeleteElm(doc);
  }
  void ThickenWall(Rng& rng, Step& step) {
    CWall* wall = PickWall(rng, step);
    if (wall == nullptr) return Skip(step);
    const int thickness = 100 + 20 * Pick(rng, 8);
    step.what = "wall " + Name(wall) + " thickness " + std::to_string(thickness) + " in its dialog";
    Dialog("mdl::CWallDlg", [&](DialogDriver& d) { d.Type(mdl::CWallDlg::kThickness, std::to_string(thickness)); });
  }

  // Columns.
  void AddColumn(Rng& rng, Step& step) {
    CRoom* room = OneOf(rng, InnerRooms());
    if (room == nullptr) return Skip(step);
    const CBox3D box = room->GetBox();
    const double x = Grid(rng, box.min.x + 300, box.max.x - 300);
    const double y = Grid(rng, box.min.y + 300, box.max.y - 300);
    step.what = "column added in " + Name(room) + " at " + At(x, y);
    Structural(step, {Name(room)});
    doc->m_gui.m_moveMode = 0;
    Send(COrvModelApp::Column, kToolBegin);
    Send(COrvModelApp::Column, kToolMove, x, y);
    Send(COrvModelApp::Column, kToolClick, x, y);
    Send(COrvModelApp::Column, kToolCommit, x, y);
    // What the status bar says once the column stands, before the tool goes.
    committedText = Text();
    Send(COrvModelApp::Column, kToolCancel);
  }
  CColumn* PickColumn(Rng& rng, Step& step) {
    CColumn* column = OneOf(rng, LiveColumns());
    if (column == nullptr || column->IsWithdrawn()) return nullptr;
    if (PressSelect(kFilterColumns, {column->m_center.x, column->m_center.y, 0}) != 1 ||
        doc->m_state.m_selection.empty() || doc->m_state.m_selection.front() != column) {
      return nullptr;
    }
    Structural(step, {Name(column)});
    return column;
  }
  void ResizeColumn(Rng& rng, Step& step) {
    CColumn* column = PickColumn(rng, step);
    if (column == nullptr) return Skip(step);
    const std::string side = std::to_string(200 + 50 * Pick(rng, 6));
    step.what = "column " + Name(column) + " sides " + side + " in its dialog";
    Dialog("mdl::CColumnDlg", [&](DialogDriver& d) {
      for (int id :
           {mdl::CColumnDlg::kSideA, mdl::CColumnDlg::kSideB, mdl::CColumnDlg::kSideC, mdl::CColumnDlg::kSideD}) {
        d.Type(id, side);
      }
    });
  }
  void DragColumn(Rng& rng, Step& step) {
    CColumn* column = PickColumn(rng, step);
    if (column == nullptr) return Skip(step);
    const CVector2D from = column->m_center;
    const CVector2D to(from.x + Grid(rng, -800, 800), from.y + Grid(rng, -800, 800));
    step.what = "column " + Name(column) + " dragged to " + At(to.x, to.y);
    Drag(COrvModelApp::Column, {{from.x + 50, from.y + 50, 0}, {to.x, to.y, 0}}, true);
  }
  void MoveColumnByFields(Rng& rng, Step& step) {
    CColumn* column = PickColumn(rng, step);
    if (column == nullptr) return Skip(step);
    const CVector2D to(column->m_center.x + Grid(rng, -800, 800), column->m_center.y + Grid(rng, -800, 800));
    step.what = "column " + Name(column) + " typed to " + At(to.x, to.y);
    Type(COrvModelApp::Column, kTypedPoints,
         {Coordinate(&CModelState::m_start, 0, to.x), Coordinate(&CModelState::m_start, 1, to.y)}, true);
  }
  void TurnColumn(Rng& rng, Step& step) {
    CColumn* column = PickColumn(rng, step);
    if (column == nullptr) return Skip(step);
    const double angle = 15.0 * Pick(rng, 12);
    step.what = "column " + Name(column) + " turned to " + home::Num(angle);
    Type(COrvModelApp::Column, kTypedAngle, {Number(&CModelState::m_angleValue, angle)}, true);
  }
  void DeleteColumn(Rng& rng, Step& step) {
    CColumn* column = PickColumn(rng, step);
    if (column == nullptr) return Skip(step);
    step.what = "column " + Name(column) + " deleted";
    COrvModelApp::DeleteElm(doc);
  }

  // Beams: one typed on a room's wall face, resized, moved along its face, deleted.
  void AddBeam(Rng& rng, Step& step) {
    CRoom* room = OneOf(rng, InnerRooms());
    if (room == nullptr) return Skip(step);
    std::vector<CLinPnl*> faces;
    for (CLinPnl* face : Faces(room)) {
      if (face->m_segment.GetLength() > 1200 && face->GetOwner(CLinPnl::kOwnerWall) != nullptr) faces.push_back(face);
    }
    CLinPnl* face = OneOf(rng, faces);
    if (face == nullptr) return Skip(step);
    const double t = Grid(rng, 0.25, 0.75, 0.05);
    const CVector2D at = face->m_segment.start + (face->m_segment.end - face->m_segment.start) * t;
    const double height = Grid(rng, 1800, 2300);
    step.what = "beam typed on " + Name(room) + "/" + OwnerName(face) + " at " + At(at.x, at.y) + " height " +
                home::Num(height);
    Structural(step, {Name(room)});
    TypeBeamOn(face, at, height);
  }
  // A beam across from the face, its place typed into the beam tool.
  void TypeBeamOn(CLinPnl* face, const CVector2D& at, double height) {
    SelectElement(kTypeWalPnl, face);
    doc->m_state.m_command = 209;
    Send(COrvModelApp::Beam, kToolBegin);
    doc->m_state.m_start = SetPoint(face->GetWalPln()->ToPlane({at.x, at.y, height}));
    Send(COrvModelApp::Beam, kToolTyped);
    Send(COrvModelApp::Beam, kToolCommit);
    doc->m_state.ClearSelection();
  }
  // A beam typed on the middle of a column's face, then the column dragged
  // in the plan along that face's line: the beam goes with the column, by as
  // much, still on the column's face. A drag into a wall turns the column to
  // the wall: the beam then turns with it, but for whole quarter turns, to
  // the same spot of the side facing the way its side faced, or, where the
  // wall meets that side there, onto the side's face beside the wall.
  void DragColumnUnderABeam(Rng& rng, Step& step) {
    std::vector<CLinPnl*> faces;
    for (CRoom* room : InnerRooms()) {
      for (CLinPnl* face : Faces(room)) {
        auto* column = dynamic_cast<CColumn*>(face->GetOwner(CLinPnl::kOwnerColumn));
        if (column != nullptr && !column->IsWithdrawn() && face->m_segment.GetLength() > 200) faces.push_back(face);
      }
    }
    CLinPnl* face = OneOf(rng, faces);
    if (face == nullptr) return Skip(step);
    auto* column = static_cast<CColumn*>(face->GetOwner(CLinPnl::kOwnerColumn));
    const CVector2D d = face->m_segment.GetVector() * (1.0 / face->m_segment.GetLength());
    const double by = (rng() % 2 == 0 ? 1 : -1) * Grid(rng, 100, 600);
    const double height = Grid(rng, 1800, 2200);
    const CVector2D from = column->m_center;
    const CVector2D to = from + d * by;
    step.what = "beam typed on " + Name(RoomOf(face)) + "/" + Name(column) + " height " + home::Num(height) +
                ", the column dragged to " + At(to.x, to.y);
    Structural(step, {Name(column), Name(RoomOf(face))});
    const std::vector<CBeam*> before = LiveBeams();
    TypeBeamOn(face, face->m_segment.GetPoint(0.5), height);
    CBeam* beam = nullptr;
    for (CBeam* made : LiveBeams()) {
      if (std::find(before.begin(), before.end(), made) == before.end()) beam = made;
    }
    const CVector3D beamFrom = beam != nullptr ? beam->m_pAttach->GetPosition() : CVector3D();
    const double angleFrom = column->m_angle;
    const auto* typedOn = beam != nullptr ? dynamic_cast<CLinPnl*>(beam->m_pAttach->GetCarrier()) : nullptr;
    const CVector2D along = typedOn != nullptr ? typedOn->m_segment.GetDirection() : d;
    if (PressSelect(kFilterColumns, {from.x, from.y, 0}) == 1 && !doc->m_state.m_selection.empty() &&
        doc->m_state.m_selection.front() == column) {
      const CVector2D half = from + d * (by / 2);
      Drag(COrvModelApp::Column, {{half.x, half.y, 0}, {to.x, to.y, 0}}, true);
    }
    if (beam == nullptr) return;
    // A beam that cannot stand where the column went may go when the status
    // bar says so.
    const std::string told = doc->m_state.m_statusText;
    step.check = [beam, column, from, beamFrom, angleFrom, along, told]() -> std::string {
      if (!beam->IsAlive() || beam->m_pAttach == nullptr) {
        if (home::Names(told, Name(beam)) || home::TellsPartsTakenOut(told)) return "";
        return "the beam on column " + Name(column) + " is gone without a word (status \"" + told + "\")";
      }
      auto* carrier = dynamic_cast<CContainer*>(beam->m_pAttach->GetCarrier());
      if (carrier == nullptr || carrier->GetOwner(CLinPnl::kOwnerColumn) != column) {
        return "the beam " + Name(beam) + " no longer stands on column " + Name(column);
      }
      const CVector2D moved = column->m_center - from;
      const CVector3D went = beam->m_pAttach->GetPosition() - beamFrom;
      const CVector2D at(beam->m_pAttach->GetPosition().x, beam->m_pAttach->GetPosition().y);
      const CVector2D expected = CarriedOnColumn(*column, from, angleFrom, along, {beamFrom.x, beamFrom.y});
      const CLine2D& standsOn = static_cast<CLinPnl*>(carrier)->m_segment;
      const bool besideAWall = !ColumnFaceHolds(*column, expected) && standsOn.IsNearLine(expected, 0.5);
      if ((std::hypot(at.x - expected.x, at.y - expected.y) > 0.5 && !besideAWall) || std::fabs(went.z) > 0.5) {
        return "the beam " + Name(beam) + " went by " + At(went.x, went.y) + ", its column by " + At(moved.x, moved.y) +
               " (to " + At(expected.x, expected.y) + " on its side)";
      }
      return "";
    };
  }
  // Where a plan place on a column's face, `along` the face, goes when the
  // column moves from `from` turned by `angleFrom` to where it stands now:
  // turned with the column but for whole quarter turns, at the same distance
  // along from the centre, on the line of the side that then runs that way.
  static CVector2D CarriedOnColumn(const CColumn& column, const CVector2D& from, double angleFrom,
                                   const CVector2D& along, const CVector2D& place) {
    constexpr double kQuarter = 1.5707963267948966;
    const double turn = column.m_angle - angleFrom;
    CVector2D direction = along;
    direction.Rotate(turn - kQuarter * std::round(turn / kQuarter));
    const CVector2D onAxis = column.m_center + direction * (place - from).Dot(along);
    for (const CClmPlt& plate : column.m_plates) {
      if (plate.m_line.GetDirection().Dot(direction) > 0.999) return plate.m_line.GetFoot(onAxis);
    }
    return onAxis;
  }
  static bool ColumnFaceHolds(const CColumn& column, const CVector2D& place) {
    for (const CClmPlt& plate : column.m_plates) {
      for (const auto& panel : plate.GetPanels()) {
        if (panel->IsAlive() && panel->m_segment.IsNear(place, 0.5)) return true;
      }
    }
    return false;
  }
  CBeam* PickBeam(Rng& rng, Step& step) {
    CBeam* beam = OneOf(rng, LiveBeams());
    if (beam == nullptr) return nullptr;
    const CBox3D box = beam->GetFaceBox();
    if (PressSelect(kFilterBeams, {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, 0}) != 1 ||
        doc->m_state.m_selType != kTypeBem || doc->m_state.m_selection.front() != beam) {
      return nullptr;
    }
    Structural(step, {Name(beam)});
    return beam;
  }
  void ResizeBeam(Rng& rng, Step& step) {
    CBeam* beam = PickBeam(rng, step);
    if (beam == nullptr) return Skip(step);
    const std::string width = std::to_string(100 + 50 * Pick(rng, 4));
    const std::string height = std::to_string(200 + 50 * Pick(rng, 5));
    step.what = "beam " + Name(beam) + " " + width + "x" + height + " in its dialog";
    Dialog("mdl::CBeamDlg", [&](DialogDriver& d) {
      d.Type(mdl::CBeamDlg::kWidth, width);
      d.Type(mdl::CBeamDlg::kHeight, height);
    });
  }
  void MoveBeam(Rng& rng, Step& step) {
    CBeam* beam = PickBeam(rng, step);
    if (beam == nullptr) return Skip(step);
    const double along = doc->m_state.m_start.point.x + Grid(rng, -600, 600);
    step.what = "beam " + Name(beam) + " typed along its face to " + home::Num(along);
    Type(COrvModelApp::Beam, kTypedPoints, {Coordinate(&CModelState::m_start, 0, along)}, true);
  }
  void DeleteBeam(Rng& rng, Step& step) {
    CBeam* beam = PickBeam(rng, step);
    if (beam == nullptr) return Skip(step);
    step.what = "beam " + Name(beam) + " deleted";
    COrvModelApp::DeleteElm(doc);
  }

  // Sections: a room's own or the common floor or ceiling changed in shape,
  // its edit lines added by a click or typed, moved along or up, deleted, the
  // section turned.
  struct SectionChoice {
    CRoom* room = nullptr;  // null: the common section
    bool floor = false;
  };
  SectionChoice ChooseSection(Rng& rng) {
    SectionChoice choice;
    choice.floor = rng() % 3 == 0;
    if (rng() % 3 != 0) choice.room = OneOf(rng, InnerRooms());
    return choice;
  }
  std::string NameOf(const SectionChoice& c) const {
    return std::string(c.floor ? "floor" : "ceiling") + " of " + (c.room != nullptr ? Name(c.room) : "the home");
  }
  // Selects the section as a click of 天井と床の選択 does; the section selected.
  CSlp* SelectSection(const SectionChoice& c) {
    if (c.room == nullptr) {
      COrvModelApp::SlopeSelect(doc, c.floor ? 0 : 1);
      return c.floor ? doc->m_floorSlp.get() : doc->m_ceilingSlp.get();
    }
    CRomPlt& plate = c.floor ? c.room->m_floor : c.room->m_ceiling;
    SelectElement(kTypeRomPlt, &plate);
    return plate.GetSlope(0);
  }
  void SectionStep(Step& step, const SectionChoice& c, const std::string& what) {
    step.what = NameOf(c) + " " + what;
    Structural(step, {c.room != nullptr ? Name(c.room) : std::string(), home::kCommonSections});
  }
  void ChangeSectionShape(Rng& rng, Step& step) {
    const SectionChoice c = ChooseSection(rng);
    const int preset = Pick(rng, c.floor ? 3 : 6);
    SectionStep(step, c, "made of shape " + std::to_string(preset));
    SelectSection(c);
    COrvModelApp::SlopeChange(preset);
    doc->m_state.ClearSelection();
  }
  void AddEditLineByClick(Rng& rng, Step& step) {
    SectionChoice c = ChooseSection(rng);
    if (c.room == nullptr) c.room = OneOf(rng, InnerRooms());
    if (c.room == nullptr) return Skip(step);
    const CBox3D box = c.room->GetBox();
    const double x = Grid(rng, box.min.x + 200, box.max.x - 200);
    const double y = Grid(rng, box.min.y + 200, box.max.y - 200);
    SectionStep(step, c, "edit line clicked at " + At(x, y));
    SelectSection(c);
    Send(COrvModelApp::SlopeEdgeAdd, kToolBegin);
    Send(COrvModelApp::SlopeEdgeAdd, kToolMove, x, y);
    Send(COrvModelApp::SlopeEdgeAdd, kToolClick, x, y);
    Send(COrvModelApp::SlopeEdgeAdd, kToolCommit, x, y);
    // What the status bar says once the line or frame is made, before the tool goes.
    committedText = Text();
    Send(COrvModelApp::SlopeEdgeAdd, kToolCancel);
  }
  void AddEditLineByTyping(Rng& rng, Step& step) {
    const SectionChoice c = ChooseSection(rng);
    CSlp* section = SelectSection(c);
    if (section == nullptr) return Skip(step);
    double low = 0, high = 0;
    section->GetHeightRange(low, high);
    const double pos = Grid(rng, -4000, 4000);
    const double height = low + Grid(rng, -300, 300);
    std::vector<Field> fields;
    if (section->m_type == kTypeUneSlp) {
      const double other = Grid(rng, -4000, 4000);
      SectionStep(step, c, "edit frame typed at " + At(pos, other) + " height " + home::Num(height));
      fields = {Coordinate(&CModelState::m_start, 0, pos), Coordinate(&CModelState::m_start, 1, other),
                Coordinate(&CModelState::m_start, 2, height)};
    } else {
      SectionStep(step, c, "edit line typed at " + home::Num(pos) + " height " + home::Num(height));
      fields = {Coordinate(&CModelState::m_start, 0, pos), Coordinate(&CModelState::m_start, 1, height)};
    }
    TypeIntoTool(COrvModelApp::SlopeEdgeAdd, fields);
  }
  // A live edit line of the section that is not one of its ends.
  static std::vector<CSlpEdg*> InnerLines(CSlp* section) {
    std::vector<CSlpEdg*> lines;
    const auto add = [&](const CSlpEdgAry& list) {
      for (int i = 1; i + 1 < list.GetLiveCount(); ++i) lines.push_back(list.GetLive(i));
    };
    if (auto* stepped = dynamic_cast<CZigSlp*>(section)) add(stepped->m_lines);
    if (auto* raised = dynamic_cast<CUneSlp*>(section)) {
      add(raised->m_xLines);
      add(raised->m_yLines);
    }
    return lines;
  }
  CSlpEdg* ChooseLine(Rng& rng, Step& step, const std::string& what) {
    const SectionChoice c = ChooseSection(rng);
    CSlp* section = SelectSection(c);
    doc->m_state.ClearSelection();
    CSlpEdg* line = section != nullptr ? OneOf(rng, InnerLines(section)) : nullptr;
    if (line != nullptr) SectionStep(step, c, what);
    return line;
  }
  void MoveEditLineAlong(Rng& rng, Step& step) {
    const double by = Grid(rng, -800, 800);
    CSlpEdg* line = ChooseLine(rng, step, "edit line moved along by " + home::Num(by));
    if (line == nullptr) return Skip(step);
    MoveEditLine(line, kAlong, by);
  }
  void RaiseEditLine(Rng& rng, Step& step) {
    const double by = Grid(rng, -300, 400);
    CSlpEdg* line = ChooseLine(rng, step, "edit line raised by " + home::Num(by));
    if (line == nullptr) return Skip(step);
    MoveEditLine(line, kUp, by);
  }
  void DeleteEditLine(Rng& rng, Step& step) {
    CSlpEdg* line = ChooseLine(rng, step, "edit line deleted");
    if (line == nullptr) return Skip(step);
    SelectEditLine(line);
    COrvModelApp::DeleteElm(doc);
  }
  void TurnSection(Rng& rng, Step& step) {
    const SectionChoice c = ChooseSection(rng);
    const double angle = 15.0 * Pick(rng, 24);
    SectionStep(step, c, "turned to " + home::Num(angle));
    SelectSection(c);
    COrvModelApp::UpdateActive(doc, 1);
    Type(COrvModelApp::SlopeEdgeMove, kTypedAngle, {Number(&CModelState::m_angleValue, angle)}, false);
  }
  void RaiseCommonSection(Rng& rng, Step& step) {
    const SectionChoice c{nullptr, rng() % 2 == 0};
    CSlp* section = SelectSection(c);
    double low = 0, high = 0;
    section->GetHeightRange(low, high);
    const double height = low + Grid(rng, -200, 300);
    SectionStep(step, c, "typed to height " + home::Num(height));
    doc->m_state.m_selSubKind = kSubKindSectionLine;
    Type(COrvModelApp::SlopeEdgeMove, kTypedPoints, {Coordinate(&CModelState::m_start, 1, height)}, false);
  }

  // Rooms.
  // A rename makes no undo step. The snapshot reads a room's entries under
  // its new name; a room that shares its name with another is told apart by
  // the census only.
  void Renaming(Step& step, const CRoom* room, const std::string& name) const {
    step.recorded = false;
    const auto named = [&](const CRoom* other) { return Name(other) == Name(room); };
    const std::vector<CRoom*> rooms = InnerRooms();
    if (std::count_if(rooms.begin(), rooms.end(), named) == 1) {
      step.renamed = {Name(room), name};
    } else {
      Structural(step, {Name(room)});
    }
  }
  void RenameRoomInDialog(Rng& rng, Step& step) {
    CRoom* room = OneOf(rng, InnerRooms());
    if (room == nullptr) return Skip(step);
    const std::string name = "客間" + std::to_string(++m_names);
    step.what = "room " + Name(room) + " renamed " + name + " in its dialog";
    Renaming(step, room, name);
    SelectElement(kTypeRomIn, room);
    Dialog("mdl::CRoomDlg", [&](DialogDriver& d) { d.Type(mdl::CRoomDlg::kName, name); });
  }
  void RenameRoomInTree(Rng& rng, Step& step) {
    CRoom* room = OneOf(rng, InnerRooms());
    if (room == nullptr) return Skip(step);
    const std::string name = "書庫" + std::to_string(++m_names);
    step.what = "room " + Name(room) + " renamed " + name + " in the tree";
    Renaming(step, room, name);
    SelectInTree(room);
    room->GetTreeInfo()->SetName(name);
    COrvModelApp::MarkChanged(doc);
    COrvModelApp::UpdateActive(doc, 0);
  }
  // A room, wall or column named with blanks only in its dialog: OK refuses
  // the name with a message that names the field, Cancel leaves the dialog,
  // and nothing changes.
  void RenameToBlanks(Rng& rng, Step& step) {
    const char* const blanks[] = {" ", "   ", "\xE3\x80\x80", " \xE3\x80\x80 "};
    const std::string name = blanks[Pick(rng, 4)];
    CTreeElm* named = nullptr;
    const char* dialog = nullptr;
    int field = 0;
    switch (Pick(rng, 3)) {
      case 0:
        if (CRoom* room = OneOf(rng, InnerRooms())) {
          SelectElement(kTypeRomIn, room);
          named = room;
        }
        dialog = "mdl::CRoomDlg";
        field = mdl::CRoomDlg::kName;
        break;
      case 1:
        named = PickWall(rng, step);
        dialog = "mdl::CWallDlg";
        field = mdl::CWallDlg::kName;
        break;
      default:
        named = PickColumn(rng, step);
        dialog = "mdl::CColumnDlg";
        field = mdl::CColumnDlg::kName;
        break;
    }
    if (named == nullptr) return Skip(step);
    // Nothing may change: the pick's targets are no aims.
    step.reach = Reach::kLocal;
    step.targets = {};
    step.what = Name(named) + " named \"" + name + "\" in its dialog";
    const std::string old = Name(named);
    ModalScript script;
    script.Then(dialog, [&](DialogDriver& d) {
      d.Type(field, name);
      d.Click(IDOK);
      d.Click(IDCANCEL);
    });
    COrvModelApp::OpenPrp(doc, nullptr, nullptr);
    const std::vector<std::string> messages = script.Messages();
    const bool refused = std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
      return m.find("には空白以外の文字を入力してください。") != std::string::npos;
    });
    step.check = [named, old, refused]() -> std::string {
      if (!refused) return "a name of blanks was not refused";
      return Name(named) == old ? "" : "the name " + old + " became \"" + Name(named) + "\"";
    };
  }
  void ChangeRoomSettings(Rng& rng, Step& step) {
    CRoom* room = OneOf(rng, InnerRooms());
    if (room == nullptr) return Skip(step);
    const std::string skirting = std::to_string(40 + 10 * Pick(rng, 10));
    const bool cornice = rng() % 2 == 0;
    step.what = "room " + Name(room) + " skirting " + skirting + (cornice ? " and cornice switched" : "");
    step.aims = {"部屋:" + Name(room) + "#"};
    SelectElement(kTypeRomIn, room);
    Dialog("mdl::CRoomDlg", [&](DialogDriver& d) {
      if (!d.Checked(mdl::CRoomDlg::kSkirtingOn)) d.Click(mdl::CRoomDlg::kSkirtingOn);
      d.Type(mdl::CRoomDlg::kSkirtingHeight, skirting);
      if (cornice) d.Click(mdl::CRoomDlg::kCorniceOn);
    });
  }
  void SwitchRoomToCommonSection(Rng& rng, Step& step) {
    CRoom* room = OneOf(rng, InnerRooms());
    if (room == nullptr) return Skip(step);
    const bool floor = rng() % 2 == 0;
    step.what = "room " + Name(room) + (floor ? " floor" : " ceiling") + " common switched in its dialog";
    Structural(step, {Name(room)});
    SelectElement(kTypeRomIn, room);
    Dialog("mdl::CRoomDlg",
           [&](DialogDriver& d) { d.Click(floor ? mdl::CRoomDlg::kFloorCommon : mdl::CRoomDlg::kCeilingCommon); });
  }

  // Parts and lamps.
  void DropPart(Rng& rng, Step& step) {
    CRoom* room = OneOf(rng, InnerRooms());
    CRomPnl* floor = room != nullptr ? FirstSurface(room->m_floor) : nullptr;
    if (floor == nullptr) return Skip(step);
    const CBox3D box = room->GetBox();
    const CVector3D at(Grid(rng, box.min.x + 300, box.max.x - 300), Grid(rng, box.min.y + 300, box.max.y - 300), 0);
    const std::string name = "椅子" + std::to_string(Pick(rng, 3));
    const double side = 400 + 100 * Pick(rng, 4);
    extra.push_back(Block(name, side, CParts::kCarrierFloor));
    // A part is its name and its time stamp: a chair of the same name but
    // another size is another library part, stamped apart, and not the part
    // already placed, whose shape the home would take for it.
    extra.back()->m_time = CTime(static_cast<std::time_t>(side));
    step.what = "part " + name + " dropped on the floor of " + Name(room) + " at " + At(at.x, at.y);
    step.aims = {"設置:" + name + " ", "個数:" + name};
    DropOn(extra.back().get(), floor, at);
  }
  void DropLamp(Rng& rng, Step& step) {
    CRoom* room = OneOf(rng, InnerRooms());
    if (room == nullptr) return Skip(step);
    const CBox3D box = room->GetBox();
    const double x = Grid(rng, box.min.x + 300, box.max.x - 300);
    const double y = Grid(rng, box.min.y + 300, box.max.y - 300);
    CRomPnl* ceiling = CeilingSurfaceAt(room, x, y);
    if (ceiling == nullptr) return Skip(step);
    const std::string name = "照明-追加" + std::to_string(Pick(rng, 3));
    extra.push_back(CeilingLamp(name));
    step.what = "lamp " + name + " dropped on the ceiling of " + Name(room) + " at " + At(x, y);
    step.aims = {"設置:" + name + " ", "個数:" + name};
    DropOn(extra.back().get(), ceiling, {x, y, CeilingHeight(ceiling)});
  }
  void DropWallPart(Rng& rng, Step& step) {
    CRoom* room = OneOf(rng, InnerRooms());
    if (room == nullptr) return Skip(step);
    std::vector<CLinPnl*> faces;
    for (CLinPnl* face : Faces(room)) {
      if (face->m_segment.GetLength() > 1500 && face->GetOwner(CLinPnl::kOwnerWall) != nullptr) faces.push_back(face);
    }
    CLinPnl* face = OneOf(rng, faces);
    if (face == nullptr) return Skip(step);
    const bool window = rng() % 2 == 0;
    const std::string name = window ? "小窓" : "引戸";
    extra.push_back(WallPart(name.c_str(), window ? 600 : 800, window ? 600 : 2000, CParts::kFixThroughWall));
    const double t = Grid(rng, 0.3, 0.7, 0.05);
    const CVector2D at = face->m_segment.start + (face->m_segment.end - face->m_segment.start) * t;
    step.what = name + " dropped on " + Name(room) + "/" + OwnerName(face) + " at " + At(at.x, at.y);
    step.aims = {"設置:" + name + " ", "個数:" + name};
    DropOn(extra.back().get(), face, {at.x, at.y, window ? 1000.0 : 0.0});
  }
  void CopyAndPastePart(Rng& rng, Step& step) {
    CAttach* placed = OneOf(rng, Placements(false));
    CRoom* room = OneOf(rng, InnerRooms());
    if (placed == nullptr || room == nullptr || FirstSurface(room->m_floor) == nullptr) return Skip(step);
    if (dynamic_cast<const CParts*>(placed->m_pElm)->m_carrierKind != CParts::kCarrierFloor) return Skip(step);
    const CBox3D box = room->GetBox();
    const double x = Grid(rng, box.min.x + 300, box.max.x - 300);
    const double y = Grid(rng, box.min.y + 300, box.max.y - 300);
    step.what = "part " + Name(placed->m_pElm) + " copied and pasted in " + Name(room) + " at " + At(x, y);
    step.aims = KeysOf(placed);
    SelectElement(kTypePnlAtc, placed);
    COrvModelApp::Copy(doc, placed);
    PasteOnFloorAt(room, x, y);
  }
  // A floor part copied, a room's floor chosen with the surface page's
  // select tool (which chooses the floor's work plane) and Ctrl+V pressed
  // with the pointer over the floor: the copy stands by the pointer, or the
  // status bar says it cannot.
  void PastePartAtThePointer(Rng& rng, Step& step) {
    CAttach* placed = OneOf(rng, FloorParts());
    CRoom* room = OneOf(rng, InnerRooms());
    CRomPnl* floor = room != nullptr ? FirstSurface(room->m_floor) : nullptr;
    if (placed == nullptr || floor == nullptr) return Skip(step);
    const CBox3D box = room->GetBox();
    const double x = Grid(rng, box.min.x + 300, box.max.x - 300);
    const double y = Grid(rng, box.min.y + 300, box.max.y - 300);
    const std::string name = Name(placed->m_pElm);
    step.what = "part " + name + " copied and pasted by Ctrl+V on the floor of " + Name(room) + " at " + At(x, y);
    step.aims = KeysOf(placed);
    SelectElement(kTypePnlAtc, placed);
    COrvModelApp::Copy(doc, placed);
    SelectElement(kTypeFlrPnl, floor);
    COrvModelApp::UpdateActive(doc, 0);
    CElement* chosen = doc->m_state.m_selection.empty() ? nullptr : doc->m_state.m_selection.front();
    const auto count = [this, name] {
      int n = 0;
      for (const CAttach* a : Placements(false)) n += Name(a->m_pElm) == name ? 1 : 0;
      return n;
    };
    const int before = count();
    // The view's Ctrl+V: the chosen element, the pointer's pick as the popup menu's paste takes it.
    PointAt(x, y);
    CPC keys = pc;
    keys.faceFlags = CPC::kBackFaces;
    keys.refSnap = 1;
    const int pasted = COrvModelApp::Paste(doc, nullptr, chosen, &keys, kPasteAtPoint);
    const std::string told = doc->m_state.m_statusText;
    doc->m_state.ClearSelection();
    // The paste takes the grid point of the floor's plane nearest the
    // pointer: on a coarse grid that is farther off than the step back from
    // a wall.
    CVector3D onGrid(x, y, 0);
    if (const CPln* plane = floor->GetPlane(0)) {
      CVector2D local = plane->ToPlane(onGrid);
      CSnapGrid(doc->GetInputSettings().gridSpacing).Snap(local);
      onGrid = plane->ToWorld(local);
    }
    step.check = [this, count, before, pasted, told, name, x = onGrid.x, y = onGrid.y]() -> std::string {
      if (pasted == 0) {
        if (told.find("設置できない") != std::string::npos && count() == before) return "";
        return "Ctrl+V was refused without a word (status \"" + told + "\")";
      }
      if (count() != before + 1) return std::to_string(count() - before) + " copies of " + name + " stand";
      // A copy by a wall turns and steps back from it: the pointer is then
      // within its footprint.
      for (const CAttach* a : Placements(false)) {
        if (Name(a->m_pElm) != name) continue;
        CBox3D world;
        world.Extend(dynamic_cast<const CParts*>(a->m_pElm)->m_box, &a->m_placement);
        const CVector3D& p = a->GetPosition();
        const bool inside = world.min.x <= x && x <= world.max.x && world.min.y <= y && y <= world.max.y;
        if (inside || std::hypot(p.x - x, p.y - y) < 300) return "";
      }
      return "no copy of " + name + " stands at the pointer " + At(x, y);
    };
  }
  void PastePartOnTreeItem(Rng& rng, Step& step) {
    CAttach* placed = OneOf(rng, Placements(false));
    CContainer* item = OneOf(rng, m_tree->Items());
    if (placed == nullptr || item == nullptr) return Skip(step);
    step.what = "part " + Name(placed->m_pElm) + " copied and pasted on the tree's item " + Describe(item);
    step.aims = KeysOf(placed);
    SelectElement(kTypePnlAtc, placed);
    COrvModelApp::Copy(doc, placed);
    COrvModelApp::Paste(doc, nullptr, item, nullptr, kPasteUndoable);
  }
  // A floor part copied and pasted on the tree's item of a room's floor,
  // which gives no point: it lands clear of the parts that stand there.
  void PastePartClearOnFloorItem(Rng& rng, Step& step) {
    CAttach* placed = OneOf(rng, FloorParts());
    CRoom* room = OneOf(rng, InnerRooms());
    CContainer* item = room != nullptr ? m_tree->ItemOf(room->m_floor) : nullptr;
    if (placed == nullptr || item == nullptr || !item->IsAlive()) return Skip(step);
    step.what = "part " + Name(placed->m_pElm) + " copied and pasted on the floor item of " + Name(room);
    step.aims = KeysOf(placed);
    const std::vector<CAttach*> before = item->GetAttaches();
    SelectElement(kTypePnlAtc, placed);
    COrvModelApp::Copy(doc, placed);
    COrvModelApp::Paste(doc, nullptr, item, nullptr, kPasteUndoable);
    CAttach* pasted = nullptr;
    for (CAttach* a : item->GetAttaches()) {
      if (std::find(before.begin(), before.end(), a) == before.end()) pasted = a;
    }
    if (pasted == nullptr) return;
    step.check = [item, pasted]() -> std::string {
      const auto footprint = [](const CAttach* a) {
        CBox3D world;
        world.Extend(dynamic_cast<const CParts*>(a->m_pElm)->m_box, &a->m_placement);
        return world;
      };
      const CBox3D mine = footprint(pasted);
      for (const CAttach* other : item->GetAttaches()) {
        if (other == pasted || !other->CElement::IsAlive() || dynamic_cast<const CParts*>(other->m_pElm) == nullptr) {
          continue;
        }
        const CBox3D theirs = footprint(other);
        // Footprints that share less than a millimetre touch.
        if (mine.min.x < theirs.max.x - 1 && theirs.min.x < mine.max.x - 1 && mine.min.y < theirs.max.y - 1 &&
            theirs.min.y < mine.max.y - 1) {
          return "the pasted part at " + At(pasted->GetPosition().x, pasted->GetPosition().y) + " overlaps " +
                 Name(other->m_pElm) + " at " + At(other->GetPosition().x, other->GetPosition().y);
        }
      }
      return "";
    };
  }
  CAttach* ChoosePlaced(Rng& rng, Step& step, const std::string& what) {
    CAttach* placed = OneOf(rng, Placements(false));
    if (placed == nullptr) return nullptr;
    step.what = "part " + Name(placed->m_pElm) + " " + what;
    step.aims = KeysOf(placed);
    SelectElement(kTypePnlAtc, placed);
    return placed;
  }
  void MovePart(Rng& rng, Step& step) {
    const double dx = Grid(rng, -600, 600);
    const double dy = Grid(rng, -600, 600);
    CAttach* placed = ChoosePlaced(rng, step, "dragged by " + At(dx, dy));
    if (placed == nullptr) return Skip(step);
    const CVector3D& p = placed->GetPosition();
    pc.faceFlags = CPC::kBackFaces;
    Drag(COrvModelApp::Parts, {{p.x + 100, p.y + 100, 0}, {p.x + dx, p.y + dy, 0}}, false);
    pc.faceFlags = CPC::kFrontFaces;
  }
  void TurnPart(Rng& rng, Step& step) {
    const double angle = 15.0 * Pick(rng, 24);
    if (ChoosePlaced(rng, step, "turned to " + home::Num(angle)) == nullptr) return Skip(step);
    Type(COrvModelApp::Parts, kTypedAngle, {Number(&CModelState::m_angleValue, angle)}, false);
  }
  void ScalePart(Rng& rng, Step& step) {
    const double scale = 0.5 + 0.25 * Pick(rng, 6);
    if (ChoosePlaced(rng, step, "scaled to " + home::Num(scale * 100) + "%") == nullptr) return Skip(step);
    COrvModelApp::PartsScale(doc, scale, 0);
  }
  // A part or lamp scaled far beyond what its panel holds: the scale is
  // refused and nothing changes, not even the saved bytes.
  void ScalePartBeyondItsLinks(Rng& rng, Step& step) {
    CAttach* placed = OneOf(rng, Placements(rng() % 2 == 0));
    if (placed == nullptr) return Skip(step);
    const CBox3D& box = dynamic_cast<const CParts*>(placed->m_pElm)->m_box;
    const CBox3D extent = HomeBox();
    const double smallest = std::max(1.0, std::min(box.max.x - box.min.x, box.max.y - box.min.y));
    const double reach = std::max(extent.max.x - extent.min.x, extent.max.y - extent.min.y);
    const double scale = std::min(1000.0, std::ceil(2 * reach / smallest));
    step.what = "part " + Name(placed->m_pElm) + " scaled to " + home::Num(scale * 100) + "%, beyond its panel";
    SelectElement(kTypePnlAtc, placed);
    const double before = placed->m_scale;
    const int taken = COrvModelApp::PartsScale(doc, scale, 0);
    step.check = [placed, taken, before]() -> std::string {
      if (taken != 0) return "the scale was taken";
      return placed->m_scale == before ? "" : "the scale became " + home::Num(placed->m_scale);
    };
  }
  void ResizePart(Rng& rng, Step& step) {
    const double width = Grid(rng, 400, 1800);
    CAttach* placed = ChoosePlaced(rng, step, "made " + home::Num(width) + " wide in the part window");
    if (placed == nullptr || dynamic_cast<const CParts*>(placed->m_pElm)->m_attachLoops.empty()) return Skip(step);
    ApplyEdited(placed, width, 0);
  }
  void DeletePart(Rng& rng, Step& step) {
    if (ChoosePlaced(rng, step, "deleted") == nullptr) return Skip(step);
    COrvModelApp::DeleteElm(doc);
  }
  // The tree's popup menu: 削除 on the part's item.
  void DeletePartInTree(Rng& rng, Step& step) {
    CAttach* placed = OneOf(rng, Placements(rng() % 2 == 0));
    if (placed == nullptr) return Skip(step);
    step.what = "part " + Name(placed->m_pElm) + " deleted in the tree";
    step.aims = KeysOf(placed);
    SelectInTree(placed);
    COrvModelApp::DeleteElm(doc);
  }
  // The tree's Delete key on the node of a wall, a column or a beam: it goes,
  // as a pick in a view and Delete take it.
  void DeleteInTree(Rng& rng, Step& step) {
    std::vector<CElement*> nodes;
    for (CWall* wall : PlanWalls()) nodes.push_back(wall);
    for (CColumn* column : LiveColumns()) {
      if (!column->IsWithdrawn()) nodes.push_back(column);
    }
    for (CBeam* beam : LiveBeams()) nodes.push_back(beam);
    CElement* node = OneOf(rng, nodes);
    if (node == nullptr) return Skip(step);
    step.what = Name(node) + " deleted by the Delete key in the tree";
    Structural(step, {Name(node)});
    if (auto* wall = dynamic_cast<CWall*>(node)) m_deletedWalls.push_back(wall->m_line);
    SelectInTree(node);
    const int deleted = COrvModelApp::DeleteElm(doc);
    step.check = [node, deleted]() -> std::string {
      if (deleted == 0) return "the delete was refused";
      return node->IsAlive() ? Name(node) + " still stands" : "";
    };
  }
  void MoveWallPart(Rng& rng, Step& step) {
    CAttach* placed = OneOf(rng, Placements(true));
    if (placed == nullptr) return Skip(step);
    auto* face = dynamic_cast<CLinPnl*>(placed->GetCarrier());
    CRoom* room = RoomOf(face);
    if (face == nullptr || room == nullptr || room->IsOuter()) return Skip(step);
    const CVector3D& p = placed->GetPosition();
    const CVector2D d = (face->m_segment.end - face->m_segment.start) * (1.0 / face->m_segment.GetLength());
    const double by = Grid(rng, -500, 500);
    step.what = "part " + Name(placed->m_pElm) + " moved along " + Name(room) + "/" + OwnerName(face) + " by " +
                home::Num(by);
    step.aims = KeysOf(placed);
    LookAtFace(face, room);
    SelectElement(kTypePnlAtc, placed);
    Drag(COrvModelApp::Parts, {{p.x, p.y, p.z + 200}, {p.x + d.x * by, p.y + d.y * by, p.z + 200}}, false);
    RestoreTopCamera();
  }

  // Finishes.
  // Named anew each time, so that no surface has it already.
  CMaterial RandomMaterial(Rng& rng) {
    CMaterial m;
    m.GetTreeInfo()->SetName("仕上" + std::to_string(++m_names));
    m.m_color = CColor(0.1f * static_cast<float>(Pick(rng, 10)), 0.5f, 0.7f);
    return m;
  }
  CTexture RandomPattern() {
    CTexture t;
    t.GetTreeInfo()->SetName("柄" + std::to_string(++m_names));
    return t;
  }
  // The surface as the trail names it: its snapshot key and its type.
  std::string Describe(CContainer* surface) const {
    const std::vector<std::string> keys = KeysOf(surface);
    return (keys.empty() ? Name(surface) : keys.front()) + " (" + std::to_string(surface->m_type) + ")";
  }
  void DropFinishInView(Rng& rng, Step& step) {
    CContainer* surface = OneOf(rng, FinishedSurfaces());
    if (surface == nullptr) return Skip(step);
    step.aims = KeysOf(surface);
    if (rng() % 2 == 0) {
      const CMaterial m = RandomMaterial(rng);
      step.what = "material " + Name(&m) + " dropped on " + Describe(surface) + " in a view";
      Drop(surface, m);
    } else {
      const CTexture t = RandomPattern();
      step.what = "pattern " + Name(&t) + " dropped on " + Describe(surface) + " in a view";
      Drop(surface, t);
    }
  }
  void DropFinishOnTreeItem(Rng& rng, Step& step) {
    CContainer* item = OneOf(rng, m_tree->Items());
    if (item == nullptr) return Skip(step);
    step.aims = KeysOf(item);
    COleDataSource source;
    COleDataObject data;
    data.Attach(&source);
    if (rng() % 2 == 0) {
      CMaterial m = RandomMaterial(rng);
      step.what = "material " + Name(&m) + " dropped on the tree's item " + Describe(item);
      source.CacheGlobalData(static_cast<CLIPFORMAT>(ModelModule().clipFormats[1]), m.GetGlobalData());
    } else {
      CTexture t = RandomPattern();
      step.what = "pattern " + Name(&t) + " dropped on the tree's item " + Describe(item);
      source.CacheGlobalData(static_cast<CLIPFORMAT>(ModelModule().clipFormats[2]), t.GetGlobalData());
    }
    COrvModelApp::Paste(doc, &data, item, nullptr, kPasteUndoable);
  }
  // A material dropped in a view on a raised panel (加工面) of a room's
  // floor, drawn there first when the floor has none: the pointer's pick
  // gives the shape's placement, and the material goes on the shape's faces,
  // not on the floor behind it.
  void DropMaterialOnRaisedPanel(Rng& rng, Step& step) {
    CRoom* room = OneOf(rng, InnerRooms());
    CRomPnl* floor = room != nullptr ? FirstSurface(room->m_floor) : nullptr;
    if (floor == nullptr) return Skip(step);
    const auto shapeOn = [floor]() -> CAttach* {
      for (CAttach* a : floor->GetAttaches()) {
        if (a->CElement::IsAlive() && a->GetCarrier() == floor && IsSurfaceShape(a->m_pElm)) return a;
      }
      return nullptr;
    };
    const CMaterial m = RandomMaterial(rng);
    step.what = "material " + Name(&m) + " dropped on a raised panel of the floor of " + Name(room);
    CAttach* shape = shapeOn();
    if (shape == nullptr) {
      const CBox3D box = room->GetBox();
      const double x = Grid(rng, box.min.x + 300, box.max.x - 900);
      const double y = Grid(rng, box.min.y + 300, box.max.y - 900);
      step.what += ", drawn at " + At(x, y);
      // The kind chosen for the drawing only: a setting no undo step holds.
      const int8_t kind = doc->m_holDef.m_kind;
      doc->m_holDef.m_kind = CHolDef::kProtrude;
      SelectElement(kTypeFlrPnl, floor);
      Send(COrvModelApp::DrawRect, kToolBegin);
      Send(COrvModelApp::DrawRect, kToolMove, x, y);
      Send(COrvModelApp::DrawRect, kToolClick, x, y);
      Send(COrvModelApp::DrawRect, kToolMove, x + 500, y + 500);
      Send(COrvModelApp::DrawRect, kToolClick, x + 500, y + 500);
      Send(COrvModelApp::DrawRect, kToolCancel);
      doc->m_holDef.m_kind = kind;
      doc->m_state.ClearSelection();
      shape = shapeOn();
      if (shape == nullptr) return Skip(step);
    }
    step.aims = KeysOf(shape);
    const CMaterial* behind = floor->m_pMaterial;
    CMaterial dropped = m;
    COrvModelApp::AttachMtl(doc, &dropped, nullptr, kToolBegin);
    doc->m_state.m_preType = kTypePnlAtc;
    doc->m_state.m_preselection = {shape};
    COrvModelApp::AttachMtl(doc, &dropped, nullptr, kToolDrag);
    const int taken = COrvModelApp::AttachMtl(doc, &dropped, nullptr, kToolCommit);
    Preselect(nullptr);
    step.check = [shape, floor, behind, m, taken]() -> std::string {
      if (taken != 1) return "the drop was refused";
      if (!FacesShow(*static_cast<const CParts*>(shape->m_pElm), m)) return "the raised panel's faces do not show it";
      return floor->m_pMaterial == behind ? "" : "the floor behind the raised panel took it";
    };
  }
  void EditMaterialInDialog(Rng& rng, Step& step) {
    std::vector<CMaterial*> listed;
    for (int i = 0; i < doc->m_materials.GetSize(); ++i) {
      if (doc->m_materials.GetAt(i)->IsAlive()) listed.push_back(doc->m_materials.GetAt(i));
    }
    CMaterial* material = OneOf(rng, listed);
    if (material == nullptr) return Skip(step);
    const std::string highlight = std::to_string(10 + 10 * Pick(rng, 8));
    step.what = "material " + Name(material) + " highlight " + highlight + " in its dialog";
    // Every surface that shows the material shows it changed.
    step.aims = {"面:", "床:", "天井:", "梁面:"};
    mdl::CMtlDlg dialog;
    dialog.SetData(*material);
    ModalScript script;
    script.Then("mdl::CMtlDlg", [&](DialogDriver& d) {
      if (!d.Checked(mdl::CMtlDlg::kHighlightOn)) d.Click(mdl::CMtlDlg::kHighlightOn);
      d.Type(mdl::CMtlDlg::kHighlight, highlight);
      d.Click(IDOK);
    });
    if (dialog.DoModal() != IDOK) return;
    auto edited = std::make_unique<CMaterial>(*material);
    dialog.GetData(*edited);
    COrvModelApp::OpenPrp(doc, material, edited.release());
  }

  // The undo history: undone to a depth, redone part of the way.
  void UndoSome(Rng& rng, Step& step) {
    const int done = doc->m_undoIndex - m_sessionUndoIndex;
    if (done <= 0) return Skip(step);
    const int depth = 1 + Pick(rng, std::min(6, done));
    step.what = "undone " + std::to_string(depth) + " times";
    step.reach = Reach::kHistory;
    for (int i = 0; i < depth; ++i) EXPECT_EQ(Undone(), 1) << step.what;
  }
  void RedoSome(Rng& rng, Step& step) {
    const int ahead = doc->GetUndoCount() - doc->m_undoIndex;
    if (ahead == 0) return Skip(step);
    const int depth = 1 + Pick(rng, ahead);
    step.what = "redone " + std::to_string(depth) + " times";
    step.reach = Reach::kHistory;
    for (int i = 0; i < depth; ++i) EXPECT_EQ(Redone(), 1) << step.what;
  }

  static void Skip(Step& step) { step.skipped = true; }
  // The host's tree takes the change lists of each change and empties them.
  // The tree filled anew from the home.
  void ResetTree() {
    m_tree = std::make_unique<TreeItems>(*doc);
    doc->m_state.m_treeUpdate = 0;
    doc->m_state.m_treeDelete.clear();
    doc->m_state.m_treeAdd.clear();
  }
  void PollTree() {
    if (!doc->m_state.m_treeUpdate) return;
    m_tree->Apply(doc->m_state);
    doc->m_state.m_treeUpdate = 0;
    doc->m_state.m_treeDelete.clear();
    doc->m_state.m_treeAdd.clear();
    doc->m_state.m_treeUpdateList.clear();
  }
  int Undone() {
    const int done = COrvModelApp::Undo(doc);
    PollTree();
    return done;
  }
  int Redone() {
    const int done = COrvModelApp::Redo(doc);
    PollTree();
    return done;
  }
  static int FailuresSoFar() {
    return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  }
  static Step Plain(std::string what, Reach reach) {
    Step step;
    step.what = std::move(what);
    step.reach = reach;
    return step;
  }
  static void Structural(Step& step, std::set<std::string> targets) {
    step.reach = Reach::kStructural;
    step.targets.names.insert(targets.begin(), targets.end());
  }
  void SelectInTree(CElement* element) {
    COrvModelApp::UnSelect(doc);
    doc->m_state.m_selType = element->m_type;
    doc->m_state.m_selSubKind = element->m_subKind;
    doc->m_state.m_selection = {element};
    COrvModelApp::UpdateActive(doc, 1);
  }
  CBox3D HomeBox() const {
    CBox3D box;
    box.min = {0, 0, 0};
    box.max = {6000, 6000, 0};
    for (CWall* wall : LiveWalls()) {
      for (const CVector2D& p : {wall->m_line.start, wall->m_line.end}) {
        box.min.x = std::min(box.min.x, p.x);
        box.min.y = std::min(box.min.y, p.y);
        box.max.x = std::max(box.max.x, p.x);
        box.max.y = std::max(box.max.y, p.y);
      }
    }
    return box;
  }

  static constexpr StepKind kKinds[] = {
      {"DrawWallAcrossRoom", 4, &EditCampaignTest::DrawWallAcrossRoom},
      {"DrawFreeWall", 2, &EditCampaignTest::DrawFreeWall},
      {"DrawDeletedWallAgain", 4, &EditCampaignTest::DrawDeletedWallAgain},
      {"DragWall", 3, &EditCampaignTest::DragWall},
      {"MoveWallByFields", 3, &EditCampaignTest::MoveWallByFields},
      {"DragWallEnd", 2, &EditCampaignTest::DragWallEnd},
      {"DeleteWall", 3, &EditCampaignTest::DeleteWall},
      {"ThickenWall", 2, &EditCampaignTest::ThickenWall},
      {"AddColumn", 2, &EditCampaignTest::AddColumn},
      {"ResizeColumn", 1, &EditCampaignTest::ResizeColumn},
      {"DragColumn", 2, &EditCampaignTest::DragColumn},
      {"MoveColumnByFields", 1, &EditCampaignTest::MoveColumnByFields},
      {"TurnColumn", 1, &EditCampaignTest::TurnColumn},
      {"DeleteColumn", 1, &EditCampaignTest::DeleteColumn},
      {"DragColumnUnderABeam", 2, &EditCampaignTest::DragColumnUnderABeam},
      {"AddBeam", 2, &EditCampaignTest::AddBeam},
      {"ResizeBeam", 1, &EditCampaignTest::ResizeBeam},
      {"MoveBeam", 1, &EditCampaignTest::MoveBeam},
      {"DeleteBeam", 1, &EditCampaignTest::DeleteBeam},
      {"ChangeSectionShape", 3, &EditCampaignTest::ChangeSectionShape},
      {"AddEditLineByClick", 2, &EditCampaignTest::AddEditLineByClick},
      {"AddEditLineByTyping", 2, &EditCampaignTest::AddEditLineByTyping},
      {"MoveEditLineAlong", 2, &EditCampaignTest::MoveEditLineAlong},
      {"RaiseEditLine", 2, &EditCampaignTest::RaiseEditLine},
      {"DeleteEditLine", 1, &EditCampaignTest::DeleteEditLine},
      {"TurnSection", 1, &EditCampaignTest::TurnSection},
      {"RaiseCommonSection", 1, &EditCampaignTest::RaiseCommonSection},
      {"RenameRoomInDialog", 2, &EditCampaignTest::RenameRoomInDialog},
      {"RenameRoomInTree", 2, &EditCampaignTest::RenameRoomInTree},
      {"RenameToBlanks", 1, &EditCampaignTest::RenameToBlanks},
      {"ChangeRoomSettings", 1, &EditCampaignTest::ChangeRoomSettings},
      {"SwitchRoomToCommonSection", 1, &EditCampaignTest::SwitchRoomToCommonSection},
      {"DropPart", 3, &EditCampaignTest::DropPart},
      {"DropLamp", 2, &EditCampaignTest::DropLamp},
      {"DropWallPart", 2, &EditCampaignTest::DropWallPart},
      {"CopyAndPastePart", 2, &EditCampaignTest::CopyAndPastePart},
      {"PastePartOnTreeItem", 2, &EditCampaignTest::PastePartOnTreeItem},
      {"PastePartClearOnFloorItem", 2, &EditCampaignTest::PastePartClearOnFloorItem},
      {"PastePartAtThePointer", 2, &EditCampaignTest::PastePartAtThePointer},
      {"MovePart", 3, &EditCampaignTest::MovePart},
      {"TurnPart", 2, &EditCampaignTest::TurnPart},
      {"ScalePart", 1, &EditCampaignTest::ScalePart},
      {"ScalePartBeyondItsLinks", 1, &EditCampaignTest::ScalePartBeyondItsLinks},
      {"ResizePart", 1, &EditCampaignTest::ResizePart},
      {"DeletePart", 2, &EditCampaignTest::DeletePart},
      {"DeletePartInTree", 1, &EditCampaignTest::DeletePartInTree},
      {"DeleteInTree", 2, &EditCampaignTest::DeleteInTree},
      {"MoveWallPart", 2, &EditCampaignTest::MoveWallPart},
      {"DropFinishInView", 3, &EditCampaignTest::DropFinishInView},
      {"DropFinishOnTreeItem", 3, &EditCampaignTest::DropFinishOnTreeItem},
      {"DropMaterialOnRaisedPanel", 2, &EditCampaignTest::DropMaterialOnRaisedPanel},
      {"EditMaterialInDialog", 1, &EditCampaignTest::EditMaterialInDialog},
      {"UndoSome", 4, &EditCampaignTest::UndoSome},
      {"RedoSome", 3, &EditCampaignTest::RedoSome},
  };
  // Besides the edits: the history checked whole, and the home saved and opened again.
  static constexpr int kHistoryWeight = 2;
  static constexpr int kReopenWeight = 2;

  // One step of the sequence, chosen and made; its random numbers depend
  // on the seed and its place alone, so that leaving steps out keeps the others.
  Step MakeStep(uint64_t seed, int index) {
    Rng rng(seed * 1000003u + static_cast<uint64_t>(index));
    int total = kHistoryWeight + kReopenWeight;
    for (const StepKind& kind : kKinds) total += kind.weight;
    for (int attempt = 0; attempt < 20; ++attempt) {
      int roll = Pick(rng, total);
      Step step;
      if ((roll -= kHistoryWeight) < 0) return Plain("history checked", Reach::kCheck);
      if ((roll -= kReopenWeight) < 0) {
        step = Plain("saved and opened again", Reach::kReopen);
        step.kind = "SaveAndReopen";
        return step;
      }
      for (const StepKind& kind : kKinds) {
        if ((roll -= kind.weight) >= 0) continue;
        doc->m_state.m_statusText.clear();
        committedText.clear();
        (this->*kind.make)(rng, step);
        if (!step.skipped) {
          step.what = std::string(kind.name) + ": " + step.what;
          step.kind = kind.name;
          return step;
        }
        break;
      }
    }
    return Plain("nothing to do", Reach::kHistory);
  }

  // What the checks found wrong, one complaint each.
  using Faults = std::vector<std::string>;

  // Runs a sequence; false when it ended at a fault.
  bool RunSequence(const std::string& home, uint64_t seed, const CampaignPlan& plan) {
    Rng homeRng(seed);
    Trail() = "home " + home + " seed " + std::to_string(seed) + "\n";
    if (!StartHome(home, homeRng)) return false;
    m_deletedWalls.clear();
    m_names = 0;
    ResetTree();
    StartSession();
    for (int i = 0; i < plan.steps; ++i) {
      if (plan.skipped.contains(i)) continue;
      const Snapshot before = Snap();
      const std::vector<uint8_t> saved = Save();
      const int undoIndex = doc->m_undoIndex;
      const int failures = FailuresSoFar();
      Step step = MakeStep(seed, i);
      Trail() += "  " + std::to_string(i) + " " + step.what + "\n";
      PollTree();
      Faults faults;
      if (step.reach == Reach::kCheck) {
        faults = CheckHistory();
      } else if (step.reach == Reach::kReopen) {
        faults = ReopenHome();
      } else if (step.reach != Reach::kHistory) {
        faults = CheckStep(step, before, saved, undoIndex);
        // Undo cannot take back a change without an undo step (a rename):
        // the history to check begins after it.
        if (!step.recorded && doc->m_undoIndex == undoIndex) StartSession();
      }
      if (FailuresSoFar() != failures) faults.push_back("a route of the step failed (above)");
      ++m_steps;
      if (faults.empty()) continue;
      Report(faults);
      return false;
    }
    const Faults faults = CheckHistory();
    if (!faults.empty()) {
      Report(faults);
      return false;
    }
    if (plan.trails) std::printf("%s", Trail().c_str());
    return true;
  }

  // Any fault fails the test with the steps that led to it.
  void Report(const Faults& faults) {
    std::string text;
    for (const std::string& fault : faults) text += "  " + fault + "\n";
    ADD_FAILURE() << Trail() << "failed at the last step:\n" << text;
  }
  static void Add(Faults& faults, const std::string& complaint, const std::string& detail) {
    if (!detail.empty()) faults.push_back(complaint + detail);
  }

  // What a step must keep: the aimed or structural comparison, then its undo
  // and redo against the bytes saved before and after it.
  Faults CheckStep(const Step& step, const Snapshot& before, const std::vector<uint8_t>& saved, int undoIndex) {
    const Snapshot after = Snap();
    const std::vector<uint8_t> edited = Save();
    const int made = doc->m_undoIndex - undoIndex;
    const Snapshot renamed = home::Renamed(before, step.renamed);
    Faults faults;
    // The route ended as the windows end it: nothing is left shown that is
    // neither committed nor taken back.
    if (GetPendingRec() != nullptr) faults.push_back("left a change pending, shown without an undo step");
    if (step.reach == Reach::kLocal) {
      Add(faults, "changed what it did not aim at:\n", home::Differences(renamed, after, &step.aims));
    } else {
      // A wall drawn says what it did when it stands; switching the tool off then empties the text.
      const std::string told = committedText.empty() ? doc->m_state.m_statusText : committedText;
      const std::string lost = home::Lost(home::Count(renamed), home::Count(after), step.targets, told);
      for (size_t from = 0; from < lost.size();) {
        const size_t to = lost.find('\n', from);
        faults.push_back(lost.substr(from + 2, to - from - 2));
        from = to + 1;
      }
    }
    if (step.check) Add(faults, "", step.check());
    if (made < 0) {
      faults.push_back("its undo steps went down by " + std::to_string(-made));
      return faults;
    }
    if (made == 0) {
      if (step.recorded) {
        Add(faults, "changed the home without an undo step: ",
            BytesApart(saved, edited) + "\n" + home::Differences(before, after, nullptr));
        if (BytesApart(saved, edited).empty()) faults.pop_back();
      }
      return faults;
    }
    for (int i = 0; i < made; ++i) Undone();
    Add(faults, "undo left:\n", home::Differences(before, Snap(), nullptr));
    Add(faults, "undo gave other bytes: ", BytesApart(saved, Save()));
    for (int i = 0; i < made; ++i) Redone();
    Add(faults, "redo left:\n", home::Differences(after, Snap(), nullptr));
    Add(faults, "redo gave other bytes: ", BytesApart(edited, Save()));
    if (step.check) Add(faults, "after redo: ", step.check());
    return faults;
  }

  // A session starts with the home as built or opened; a built home's own
  // steps stay below it in the history.
  void StartSession() {
    m_sessionStart = Save();
    m_sessionUndoIndex = doc->m_undoIndex;
  }

  // The whole history of the session: undone to the bytes it began with,
  // redone to those it had reached.
  Faults CheckHistory() {
    const std::vector<uint8_t> reached = Save();
    const Snapshot snap = Snap();
    const int depth = doc->m_undoIndex - m_sessionUndoIndex;
    Faults faults;
    for (int i = 0; i < depth; ++i) {
      if (Undone() == 1) continue;
      faults.push_back("undo " + std::to_string(i + 1) + " of " + std::to_string(depth) + " refused");
      return faults;
    }
    Add(faults, "undone to the start, other bytes than at the start: ", BytesApart(m_sessionStart, Save()));
    for (int i = 0; i < depth; ++i) {
      if (Redone() == 1) continue;
      faults.push_back("redo " + std::to_string(i + 1) + " of " + std::to_string(depth) + " refused");
      return faults;
    }
    Add(faults, "redone to the end, other bytes than at the end: ", BytesApart(reached, Save()));
    Add(faults, "redone to the end, the home differs:\n", home::Differences(snap, Snap(), nullptr));
    return faults;
  }

  // The home saved and opened again: the same home, the same bytes when
  // saved again; the campaign goes on in the reopened home.
  Faults ReopenHome() {
    const std::vector<uint8_t> bytes = Save();
    const Snapshot snap = Snap();
    CModelDoc* reopened = Reopen(bytes);
    Faults faults;
    if (reopened == nullptr) {
      faults.push_back("the saved home does not open: " + COrvModelApp::TakeLastError());
      return faults;
    }
    COrvModelApp::Delete(doc);
    doc = reopened;
    COrvModelApp::ActivateDoc(doc);
    Add(faults, "reopened differs:\n", home::Differences(snap, Snap(), nullptr));
    // Saved again, the same bytes but for the last bit of a number that the
    // rebuild after reading computes anew (a room's corner).
    Add(faults, "saved again, other bytes: ", BytesApart(bytes, Save()));
    ResetTree();
    StartSession();
    return faults;
  }

  std::vector<CLine2D> m_deletedWalls;
  int m_names = 0;
  std::unique_ptr<TreeItems> m_tree;
  std::vector<uint8_t> m_sessionStart;
  int m_sessionUndoIndex = 0;
  int m_steps = 0;
};

TEST_F(EditCampaignTest, RandomEditsKeepWhatTheyDoNotAimAt) {
#ifdef ORV_CAMPAIGN_SANITIZED
  __sanitizer_set_death_callback(PrintTrail);
#endif
  const CampaignPlan plan = ReadPlan();
  int runs = 0;
  for (uint64_t seed = plan.firstSeed; seed <= plan.lastSeed; ++seed) {
    for (const std::string& home : plan.homes) {
      RunSequence(home, seed, plan);
      ++runs;
    }
  }
  std::printf("%d sequences, %d steps made\n", runs, m_steps);
}

}  // namespace
