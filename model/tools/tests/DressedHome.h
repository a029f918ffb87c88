#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/document/undo/PendingRec.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/faces/panels/WalPnl.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/sections/sections/UneSlp.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/rooms/RomLop.h"
#include "model/io/ModelFile.h"
#include "model/props/PrpDrivers.h"
#include "model/props/SrfPrpRec.h"
#include "model/tools/assign/AssignTools.h"
#include "model/tools/parts/PartRecords.h"
#include "model/tools/tests/HomeSnapshot.h"
#include "model/tools/tests/ToolFixture.h"
#include "testing/ArchiveBytes.h"

// A finished U-shaped home of five named rooms round a yard, drawn over an
// underlay picture and dressed as a designer leaves it: each room with its
// own settings and its own floor, wall and ceiling materials and patterns,
// doors, windows and an open doorway, a kitchen corner cut by a wall at 45
// degrees with a window, a column, a beam, a raised and a stepped ceiling,
// ceiling lamps and furniture, a reference line on the main plane and one on
// a wall face's own work plane, and a face with a mesh setting of its own.
// Its snapshot (HomeSnapshot.h) names everything a designer set, so that
// what an edit did not aim at can be compared before and after it.
class DressedHomeTest : public ToolTest {
 protected:
  using Snapshot = home::Snapshot;

  // The home is drawn in a document made as a new one is made for a
  // designer, with the ten default materials, without a grid of lines.
  void SetUp() override {
    settings.m_axisSpacing = 0;
    ToolTest::SetUp();
    COrvModelApp::Delete(doc);
    doc = NewDoc(1);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetDefaultMaterial(CModelDoc::kMtlInnerWall), nullptr);
  }

  static std::vector<CContainer*> LiveSurfaces(const CRomPlt& plate) { return home::LiveSurfaces(plate); }
  static std::vector<CLinPnl*> Faces(const CRoom* room) { return home::Faces(room); }
  static std::string OwnerName(CLinPnl* face) { return home::OwnerName(face); }

  struct RoomPlan {
    const char* name;
    double x0, y0, x1, y1;  // the wall centre lines round it
    double skirting;        // its own skirting height
  };
  static constexpr RoomPlan kRooms[] = {{"寝室", 0, 0, 3000, 3000, 60},
                                        {"居間", 3000, 0, 6000, 3000, 80},
                                        {"台所", 6000, 0, 9000, 3000, 120},
                                        {"子供部屋", 0, 3000, 3000, 6000, 70},
                                        {"書斎", 6000, 3000, 9000, 6000, 90}};
  static constexpr double kHalfWall = 75.0;
  static constexpr int kFilterPlates = 0x1000;

  struct WallPlan {
    const char* name;
    double x0, y0, x1, y1;
  };
  // In the order drawn: no wall starts where a wall in line with it ends,
  // so that each is a wall of its own and none extends another.
  static constexpr WallPlan kWalls[] = {{"南壁", 0, 0, 7500, 0},           {"斜め壁", 7500, 0, 9000, 1500},
                                        {"東壁", 9000, 1500, 9000, 6000},  {"書斎北壁", 9000, 6000, 6000, 6000},
                                        {"東通り壁", 6000, 6000, 6000, 0}, {"中通り壁", 9000, 3000, 0, 3000},
                                        {"西壁", 0, 0, 0, 6000},           {"子供部屋北壁", 0, 6000, 3000, 6000},
                                        {"西通り壁", 3000, 6000, 3000, 0}};

  // Walls, rooms, the column, the beam and the raised ceiling first, as
  // their rebuilds cut the surfaces again; then the finishes and the parts.
  void BuildHome() {
    // The plan the home was drawn over, as the work-plane wizard hands it
    // to a new document.
    const uint8_t rows[] = {200, 200, 200, 255, 90, 90, 90, 255, 90, 90, 90, 255, 200, 200, 200, 255};
    auto underlay = std::make_unique<CTexture>();
    underlay->SetPictureWithColor(std::make_unique<CBMP>(2, 2, rows));
    underlay->m_pixelWidth = underlay->m_pixelHeight = 2;
    const double north = 0.0;
    doc->m_basPln.SetImage(std::move(underlay), CQuad2D({-1000, -1000}, {10000, -1000}, {10000, 7000}, {-1000, 7000}),
                           CQuad2D({0, 0}, {1, 0}, {1, 1}, {0, 1}), &north);
    for (const WallPlan& w : kWalls) DrawWalls({{w.x0, w.y0}, {w.x1, w.y1}});
    for (const WallPlan& w : kWalls) {
      CWall* wall = FindWall(w.x0, w.y0, w.x1, w.y1);
      ASSERT_NE(wall, nullptr) << w.name;
      wall->GetTreeInfo()->SetName(w.name);
    }
    // A column standing in the kitchen; the rooms are named once the
    // column has formed the kitchen's loops.
    doc->m_gui.m_moveMode = 0;
    Send(COrvModelApp::Column, kToolBegin);
    Send(COrvModelApp::Column, kToolClick, 7500, 1500);
    ASSERT_EQ(Send(COrvModelApp::Column, kToolCommit), 1);
    ASSERT_EQ(InnerRooms().size(), 5u);
    for (const RoomPlan& r : kRooms) {
      CRoom* room = RoomAt((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
      ASSERT_NE(room, nullptr) << r.name;
      CRoomDef def(room->m_def);
      def.m_skirtingHeight = r.skirting;
      ASSERT_EQ(ApplyRoomSettings(doc, room, r.name, def), 1) << r.name;
    }

    ASSERT_NE(TypeBeam(Room("居間"), 4500, 2100), nullptr);

    // The bedroom's own ceiling raised, the children's room's stepped.
    SelectElement(kTypeRomPlt, &Room("寝室")->m_ceiling);
    ASSERT_EQ(COrvModelApp::SlopeChange(2), 1);
    auto* raised = static_cast<CUneSlp*>(Room("寝室")->m_ceiling.m_pSlp.get());
    ASSERT_EQ(raised->m_type, kTypeUneSlp);
    // A frame round the corner of the bedroom at the section's origin,
    // raised 300 over the rest.
    SelectElement(kTypeRomPlt, &Room("寝室")->m_ceiling);
    Send(COrvModelApp::SlopeEdgeAdd, kToolBegin);
    doc->m_state.m_start.Set(CVector3D(2000, 2000, 2800));
    Send(COrvModelApp::SlopeEdgeAdd, kToolTyped);
    ASSERT_EQ(Send(COrvModelApp::SlopeEdgeAdd, kToolCommit), 1);
    ASSERT_GT(LiveSurfaces(Room("寝室")->m_ceiling).size(), 1u);
    SelectElement(kTypeRomPlt, &Room("子供部屋")->m_ceiling);
    ASSERT_EQ(COrvModelApp::SlopeChange(1), 1);
    doc->m_state.ClearSelection();

    for (const RoomPlan& r : kRooms) DressRoom(r.name);
    CMaterial timber;
    timber.GetTreeInfo()->SetName("梁材");
    for (CBeam* beam : doc->m_beams) {
      for (int i = 0; i < CBeam::kFaceCount; ++i) Drop(beam->GetFace(i), timber);
    }

    // Doors between rooms standing on the floor as the library's doors do,
    // an entrance door set from outside, an open doorway, windows in the
    // outer walls.
    door = FloorDoor("ドア", 800, 2000);
    entrance = FloorDoor("玄関ドア", 900, 2000);
    doorway = WallPart("開口", 900, 2100, CParts::kFixThroughWall);
    window = WallPart("窓", 1200, 1000, CParts::kFixThroughWall);
    EXPECT_NE(DropOn(entrance.get(), OuterFaceOf("南壁"), {1500, -kHalfWall, 0}), nullptr);
    PlaceOnWall(door.get(), "寝室", "西通り壁", {3000, 1500}, 0);
    PlaceOnWall(door.get(), "子供部屋", "中通り壁", {1500, 3000}, 0);
    PlaceOnWall(door.get(), "書斎", "中通り壁", {7000, 3000}, 0);
    PlaceOnWall(doorway.get(), "居間", "東通り壁", {6000, 1500}, 0);
    PlaceOnWall(window.get(), "居間", "南壁", {3800, 0}, 900);
    PlaceOnWall(window.get(), "寝室", "西壁", {0, 1500}, 900);
    PlaceOnWall(window.get(), "子供部屋", "子供部屋北壁", {1500, 6000}, 900);
    PlaceOnWall(window.get(), "書斎", "東壁", {9000, 4500}, 900);
    PlaceOnWall(window.get(), "台所", "斜め壁", {8250, 750}, 900);

    // Furniture on the floors and a lamp under every ceiling.
    const struct {
      const char* room;
      const char* part;
      double x, y, side;
    } furniture[] = {{"寝室", "ベッド", 1200, 1500, 1400},
                     {"居間", "ソファ", 4500, 900, 1000},
                     {"台所", "食卓", 8200, 2200, 800},
                     {"子供部屋", "机", 1000, 4200, 700},
                     {"書斎", "書棚", 7000, 5400, 600}};
    for (const auto& f : furniture) {
      hostParts.push_back(Block(f.part, f.side, CParts::kCarrierFloor));
      ASSERT_NE(DropOn(hostParts.back().get(), FirstSurface(Room(f.room)->m_floor), {f.x, f.y, 0}), nullptr) << f.part;
    }
    // Each lamp inside the flat part of its ceiling, clear of the column.
    const struct {
      const char* room;
      double x, y;
    } lamps[] = {{"寝室", 1000, 1000},
                 {"居間", 4900, 1800},
                 {"台所", 8100, 2200},
                 {"子供部屋", 1900, 4800},
                 {"書斎", 7900, 4800}};
    for (const auto& l : lamps) {
      hostParts.push_back(CeilingLamp(std::string("照明-") + l.room));
      CRomPnl* ceiling = CeilingSurfaceAt(Room(l.room), l.x, l.y);
      ASSERT_NE(ceiling, nullptr) << l.room;
      ASSERT_NE(DropOn(hostParts.back().get(), ceiling, {l.x, l.y, CeilingHeight(ceiling)}), nullptr) << l.room;
    }
    // A reference line on the living room's south face, on the face's own
    // work plane, typed as the host passes a line's place.
    SelectElement(kTypeWalPnl, FaceOf("居間", "南壁"));
    COrvModelApp::UpdateActive(doc, 0);
    ASSERT_EQ(doc->m_state.m_selType, kTypeWalPln);
    ASSERT_EQ(Type(COrvModelApp::AxisAddX, kTypedPoints, {Number(&CModelState::m_typedValue, kFaceLine)}, false), 1);
    // The study's east face meshed finer for the light calculation.
    CPgnAttr fine = FaceOf("書斎", "東壁")->m_attr;
    fine.SetMeshDivision(1);
    fine.SetLevel(2);
    ASSERT_EQ(ChangeSurface(doc, FaceOf("書斎", "東壁"), fine), 1);
    doc->m_state.ClearSelection();
    Preselect(nullptr);
  }
  static constexpr double kFaceLine = 1000.0;  // the place of the line on the living room's south face

  // Every surface of the room takes a material and a pattern of its own:
  // the floor, the ceiling and each wall and column face.
  void DressRoom(const std::string& name) {
    CRoom* room = Room(name);
    ASSERT_NE(room, nullptr) << name << ": " << RoomNames();
    const auto dress = [&](CContainer* surface, const std::string& what, float shade) {
      CMaterial material;
      material.GetTreeInfo()->SetName(what + "-" + name);
      material.m_color = CColor(shade, 0.5f, 1.0f - shade);
      CTexture pattern;
      pattern.GetTreeInfo()->SetName(what + "柄-" + name);
      Drop(surface, material);
      Drop(surface, pattern);
    };
    for (CContainer* surface : LiveSurfaces(room->m_floor)) dress(surface, "床", 0.2f);
    for (CContainer* surface : LiveSurfaces(room->m_ceiling)) dress(surface, "天井", 0.9f);
    for (CLinPnl* face : Faces(room)) dress(face, "壁-" + OwnerName(face), 0.5f);
  }

  // A material or a pattern dragged from the library over the surface in a
  // view and let go: the drop tool begins, previews on the surface under the
  // pointer and commits.
  void Drop(CContainer* surface, CMaterial material) {
    COrvModelApp::AttachMtl(doc, &material, nullptr, kToolBegin);
    Preselect(surface);
    COrvModelApp::AttachMtl(doc, &material, nullptr, kToolDrag);
    EXPECT_EQ(COrvModelApp::AttachMtl(doc, &material, nullptr, kToolCommit), 1) << material.GetTreeInfo()->GetName();
    Preselect(nullptr);
  }
  void Drop(CContainer* surface, CTexture pattern) {
    COrvModelApp::AttachTxt(doc, &pattern, nullptr, kToolBegin);
    Preselect(surface);
    COrvModelApp::AttachTxt(doc, &pattern, nullptr, kToolDrag);
    EXPECT_EQ(COrvModelApp::AttachTxt(doc, &pattern, nullptr, kToolCommit), 1) << pattern.GetTreeInfo()->GetName();
    Preselect(nullptr);
  }

  // An edit line of a section picked and moved by a typed value: along the
  // section (the measure field), or up (the point fields); 1 when the move
  // was committed.
  static constexpr bool kUp = false;
  static constexpr bool kAlong = true;
  int MoveEditLine(CSlpEdg* line, bool along, double by) {
    CSlp* section = line->m_pOwner;
    SelectElement(section->m_type, section);
    doc->m_state.m_selSubKind = kSubKindSlpEdg;
    doc->m_state.m_selection = {section, line};
    doc->m_state.m_pickPoint = CVector3D(line->m_pos, 0.0, line->m_height);
    doc->m_state.m_sectionMode = 0;
    const CVector3D typed = along ? CVector3D(line->m_pos + by, 0, 0) : CVector3D(line->m_pos, line->m_height + by, 0);
    const int committed = Type(COrvModelApp::SlopeEdgeMove, along ? kTypedMeasure : kTypedPoints,
                               {[typed](CModelState& state) { state.m_start.Set(typed); }}, false);
    doc->m_state.ClearSelection();
    return committed;
  }

  // Host parts: a wall part cutting through its wall, a floor or ceiling
  // part with a square footprint, a ceiling part carrying a lamp.
  static std::unique_ptr<CParts> WallPart(const char* name, double width, double height, uint8_t fixing) {
    auto part = std::make_unique<CParts>();
    part->GetTreeInfo()->SetName(name);
    part->m_carrierKind = CParts::kCarrierWall;
    part->m_fixing = fixing;
    const double h = width / 2;
    for (int side = 0; side < (fixing == CParts::kFixThroughWall ? 2 : 1); ++side) {
      auto footprint = std::make_unique<CLoop3D>();
      footprint->points = {{-h, 0, 0}, {h, 0, 0}, {h, height, 0}, {-h, height, 0}};
      footprint->CalcNormal();
      part->m_attachLoops.push_back(std::move(footprint));
    }
    return part;
  }
  // A door through the wall standing on the floor, as the library's doors
  // do: fitted to the floor line, with a footprint of its own on the far
  // face for a part touching the floor.
  static std::unique_ptr<CParts> FloorDoor(const char* name, double width, double height) {
    auto part = WallPart(name, width, height, CParts::kFixThroughWall);
    part->m_contact = CParts::kContactFloor;
    part->m_attachLoops.push_back(std::make_unique<CLoop3D>(*part->m_attachLoops.front()));
    return part;
  }
  static std::unique_ptr<CParts> Block(const std::string& name, double side, uint8_t carrier) {
    auto part = std::make_unique<CParts>();
    part->GetTreeInfo()->SetName(name);
    part->m_carrierKind = carrier;
    auto footprint = std::make_unique<CLoop3D>();
    const double h = side / 2;
    footprint->points = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    footprint->CalcNormal();
    part->m_attachLoops.push_back(std::move(footprint));
    return part;
  }
  static std::unique_ptr<CParts> CeilingLamp(const std::string& name) {
    auto part = Block(name, 400, CParts::kCarrierCeiling);
    auto lamp = std::make_unique<CLamp>();
    lamp->GetTreeInfo()->SetName("電球");
    lamp->m_lightType = CLamp::kLightPoint;
    lamp->Calc();  // as a lamp read from the library carries its flux
    CLamp* bulb = part->m_lamps.Add(std::move(lamp));
    auto placed = std::make_unique<CAttach>();
    placed->SetElement(bulb, part.get());
    placed->m_placement.SetOrigin(CVector3D(0, 0, -150));
    part->CAttachHolder::Add(std::move(placed));
    return part;
  }

  // The host's drag of a part over the surface to the world point, let go;
  // the placement made, or null when the drop was refused.
  CAttach* DropOn(CParts* part, CContainer* surface, const CVector3D& point) {
    const int undoIndex = doc->m_undoIndex;
    COrvModelApp::Attach(doc, part, nullptr, kToolBegin);
    Preselect(surface);
    doc->m_state.m_cursor = COptVector3D(point, COptVector3D::kSet);
    doc->m_state.m_pSnapPlane = nullptr;
    COrvModelApp::Attach(doc, part, nullptr, kToolDrag);
    auto* pending = dynamic_cast<CPrtAtcRec*>(GetPendingRec());
    CAttach* placed = pending != nullptr ? pending->GetAttach() : nullptr;
    const int committed = COrvModelApp::Attach(doc, part, nullptr, kToolCommit);
    Preselect(nullptr);
    return committed == 1 && doc->m_undoIndex == undoIndex + 1 ? placed : nullptr;
  }
  // A wall part on the room's face of the wall, across from the plan point
  // on the wall's line, at the height.
  void PlaceOnWall(CParts* part, const char* room, const char* wall, const CVector2D& at, double height) {
    CLinPnl* face = FaceOf(room, wall);
    ASSERT_NE(face, nullptr) << room << " " << wall;
    const CVector2D p = OnFace(face, at);
    EXPECT_NE(DropOn(part, face, {p.x, p.y, height}), nullptr) << part->GetTreeInfo()->GetName() << " in " << room;
  }
  // The plan point taken onto the face's line.
  static CVector2D OnFace(const CLinPnl* face, const CVector2D& at) {
    const CLine2D& s = face->m_segment;
    const CVector2D d = s.end - s.start;
    const double t = ((at - s.start).x * d.x + (at - s.start).y * d.y) / (d.x * d.x + d.y * d.y);
    return s.start + d * t;
  }

  // A perpendicular beam from the room's south face at x, at the height.
  CBeam* TypeBeam(CRoom* room, double x, double height) {
    CLinPnl* face = FaceOf(room, "南壁");
    if (face == nullptr) return nullptr;
    SelectElement(kTypeWalPnl, face);
    doc->m_state.m_command = 209;
    Send(COrvModelApp::Beam, kToolBegin);
    doc->m_state.m_start = SetPoint(face->GetWalPln()->ToPlane({x, face->m_segment.start.y, height}));
    Send(COrvModelApp::Beam, kToolTyped);
    const int made = Send(COrvModelApp::Beam, kToolCommit);
    doc->m_state.ClearSelection();
    return made == 1 ? doc->m_beams.back() : nullptr;
  }

  void SelectElement(int type, CElement* element) {
    doc->m_state.ClearSelection();
    doc->m_state.m_selType = type;
    doc->m_state.m_selection = {element};
  }
  void Preselect(CContainer* panel) {
    doc->m_state.m_preType = panel != nullptr ? panel->m_type : 0;
    doc->m_state.m_preselection.clear();
    if (panel != nullptr) doc->m_state.m_preselection.push_back(panel);
  }

  // Lookups by the names the designer gave and by plan places.
  CWall* FindWall(double x0, double y0, double x1, double y1) const {
    for (CWall* wall : LiveWalls()) {
      const CLine2D& l = wall->m_line;
      if ((l.start.IsEqual({x0, y0}) && l.end.IsEqual({x1, y1})) ||
          (l.start.IsEqual({x1, y1}) && l.end.IsEqual({x0, y0}))) {
        return wall;
      }
    }
    return nullptr;
  }
  CWall* WallNamed(const std::string& name) const {
    for (CWall* wall : LiveWalls()) {
      if (wall->GetTreeInfo()->GetName() == name) return wall;
    }
    return nullptr;
  }
  CRoom* RoomAt(double x, double y) const {
    for (CRoom* room : InnerRooms()) {
      const CBox3D box = room->GetBox();
      if (box.min.x < x && x < box.max.x && box.min.y < y && y < box.max.y) return room;
    }
    return nullptr;
  }
  std::string RoomNames() const {
    std::string names;
    for (CRoom* room : InnerRooms()) names += room->GetTreeInfo()->GetName() + " ";
    return names;
  }
  CRoom* Room(const std::string& name) const {
    for (CRoom* room : InnerRooms()) {
      if (room->GetTreeInfo()->GetName() == name) return room;
    }
    return nullptr;
  }
  static CRomPnl* FirstSurface(const CRomPlt& plate) {
    const auto live = LiveSurfaces(plate);
    return live.empty() ? nullptr : static_cast<CRomPnl*>(live.front());
  }
  // The ceiling surface over the plan point.
  static CRomPnl* CeilingSurfaceAt(const CRoom* room, double x, double y) {
    for (CContainer* surface : LiveSurfaces(room->m_ceiling)) {
      const CLoop3D* outline = surface->GetOutline();
      if (outline != nullptr && Covers(*outline, x, y)) return static_cast<CRomPnl*>(surface);
    }
    return nullptr;
  }
  // The height of the surface's outline where it is lowest.
  static double CeilingHeight(CContainer* surface) {
    double low = 1e9;
    for (const CVector3D& p : surface->GetOutline()->points) low = std::min(low, p.z);
    return low;
  }
  // Whether the plan point lies inside the outline's plan (crossing count).
  static bool Covers(const CLoop3D& loop, double x, double y) {
    bool inside = false;
    const auto& p = loop.points;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
      if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
        inside = !inside;
      }
    }
    return inside;
  }
  CLinPnl* FaceOf(CRoom* room, const std::string& wall) const {
    if (room == nullptr) return nullptr;
    for (CLinPnl* face : Faces(room)) {
      if (OwnerName(face) == wall) return face;
    }
    return nullptr;
  }
  CLinPnl* FaceOf(const std::string& room, const std::string& wall) const { return FaceOf(Room(room), wall); }
  // The wall's face on the outside of the home.
  CLinPnl* OuterFaceOf(const std::string& wall) const {
    for (CRoom* room : doc->m_rooms) {
      if (room->IsAlive() && room->IsOuter()) return FaceOf(room, wall);
    }
    return nullptr;
  }

  home::Snapshot Snap() const { return home::SnapOf(*doc); }

  // The file's bytes, and a document read back from them as the host opens a file.
  std::vector<uint8_t> Save() const { return Save(*doc); }
  static std::vector<uint8_t> Save(CModelDoc& home) {
    return StoreBytes([&](CArchive& ar) { CModelFile(home).Write(ar, nullptr, nullptr); });
  }
  // Null when the reader refuses the bytes; COrvModelApp::TakeLastError then says why.
  CModelDoc* Reopen(const std::vector<uint8_t>& bytes) {
    CModelDoc* reopened = NewDoc(0);
    LoadBytes(bytes, [&](CArchive& ar) { COrvModelApp::Serialize(reopened, ar); });
    COrvModelApp::ActivateDoc(doc);
    return COrvModelApp::FindDocHandle(reopened) != nullptr ? reopened : nullptr;
  }

  std::unique_ptr<CParts> door, entrance, doorway, window;
  std::vector<std::unique_ptr<CParts>> hostParts;
};
