/*
 * Keeps walls, columns, beams and rooms for element tests that run without a document.
 * Construction ties the shared planes to the context, builds the sections on the main plane and
 * then registers the context through a static pointer; destruction takes the registration back
 * first and then deletes whatever is still listed. AddElement and RemoveElement maintain plain
 * pointer lists, and the wall, column and room getters hand these out by reference, so a test sees
 * elements appear and disappear as they are made and deleted. Since the registration is static,
 * contexts must live one after another, not side by side.
 */
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/context/ModelContext.h"
#include "model/elements/reference/planes/BasPln.h"
#include "model/elements/reference/planes/SurfacePln.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/beams/BeamDef.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/columns/ColumnDef.h"
#include "model/elements/structure/holes/HolDef.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/rooms/RoomDef.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/elements/structure/walls/WallDef.h"

// A context of the element floor's own, standing in for the document: plain
// lists and defaults, the three common sections on a main plane, and no host.
// While it lives it is the current context, so that elements made meanwhile
// belong to it; it frees what is left of them with itself.
class FakeContext : public CModelContext {
 public:
  FakeContext() {
    // The casts give the braced list a single element type; the three different plane classes
    // would not deduce one by themselves.
    for (CPln* plane : {static_cast<CPln*>(&m_basPln), static_cast<CPln*>(&m_walPln), static_cast<CPln*>(&m_romPln)}) {
      plane->m_pDoc = this;
    }
    // The extents are in place before any section is built on the plane. They reach 10000 from the
    // origin each way.
    m_basPln.SetExtents(-10000.0, 10000.0, -10000.0, 10000.0);
    // Ground and floor lie at the same height 0.0 and differ in their kind; the ceiling 2500.0
    // above them sets the storey height.
    m_ground = std::make_unique<CEvnSlp>(&m_basPln, 0.0, kSlpGround);
    m_floor = std::make_unique<CEvnSlp>(&m_basPln, 0.0, kSlpFloor);
    m_ceiling = std::make_unique<CEvnSlp>(&m_basPln, 2500.0, kSlpCeiling);
    s_current = this;
    // The lambda captures nothing and reads the static pointer when it is called, so it follows
    // s_current rather than a fixed this.
    SetCurrentContextSource([]() -> CModelContext* { return s_current; });
    // The maker is set through a static function and is not taken back by the destructor; a later
    // context sets the same one again.
    CCarriedElm::SetBeamMaker(CBeam::MakeForReader);
  }
  FakeContext(const FakeContext&) = delete;
  FakeContext& operator=(const FakeContext&) = delete;
  ~FakeContext() override {
    // Unregistered before the deletions, so that nothing running inside them can still reach this
    // context through s_current.
    SetCurrentContextSource(nullptr);
    s_current = nullptr;
    // Deleting an element may take it off its list through RemoveElement. Each loop therefore
    // walks a copy, because an erase in the member list would invalidate the iterators of a loop
    // over it.
    for (CColumn* column : std::vector<CColumn*>(m_columns)) delete column;
    for (CWall* wall : std::vector<CWall*>(m_walls)) delete wall;
    for (CBeam* beam : std::vector<CBeam*>(m_beams)) delete beam;
    for (CRoom* room : std::vector<CRoom*>(m_rooms)) delete room;
    // The sections stand on m_basPln and are released while the planes and the context's overrides
    // are still intact, after the elements are gone.
    m_ground.reset();
    m_floor.reset();
    m_ceiling.reset();
  }

  // Null for each kind until a test fills m_defaultMaterials; the context creates no materials.
  CMaterial* GetDefaultMaterial(DefaultMaterial which) const override { return m_defaultMaterials[which]; }
  const CWallDef& GetWallDefaults() const override { return m_wallDef; }
  const CColumnDef& GetColumnDefaults() const override { return m_columnDef; }
  const CBeamDef& GetBeamDefaults() const override { return m_beamDef; }
  const CHolDef& GetHoleDefaults() const override { return m_holDef; }
  const CRoomDef& GetRoomDefaults() const override { return m_roomDef; }
  // Returned by reference, so that naming an element counts up in m_counters itself, where a test
  // can read the result.
  int32_t& GetNameCounter(NameCounter which) override { return m_counters[which]; }

  CMaterialAry& GetMaterials() override { return m_materials; }
  CTextureAry& GetTextures() override { return m_textures; }
  CPartsAry& GetParts() override { return m_parts; }
  const CMaterialAry& GetMaterials() const override { return m_materials; }
  const CTextureAry& GetTextures() const override { return m_textures; }
  const CPartsAry& GetParts() const override { return m_parts; }

  const std::vector<CWall*>& GetWalls() const override { return m_walls; }
  // Worked out anew from m_walls at each call, unlike GetWalls, which returns the list itself and
  // so changes under a caller that deletes walls while iterating.
  std::vector<const CLine2D*> GetWallLines() const override { return CWall::LiveLines(m_walls); }
  const std::vector<CColumn*>& GetColumns() const override { return m_columns; }
  const std::vector<CRoom*>& GetRooms() const override { return m_rooms; }
  // Each element must be added once. The lists do not look for duplicates, and an entry left in
  // twice would be deleted twice by the destructor.
  void AddElement(CWall* wall) override { m_walls.push_back(wall); }
  void AddElement(CColumn* column) override { m_columns.push_back(column); }
  void AddElement(CBeam* beam) override { m_beams.push_back(beam); }
  void AddElement(CRoom* room) override { m_rooms.push_back(room); }
  int RemoveElement(const CWall* wall) override { return Remove(m_walls, wall); }
  int RemoveElement(const CColumn* column) override { return Remove(m_columns, column); }
  int RemoveElement(const CBeam* beam) override { return Remove(m_beams, beam); }
  void ReleaseBeams(const CContainer* panel) override { CBeam::LeaveCarrier(m_beams, panel); }
  int RemoveElement(const CRoom* room) override { return Remove(m_rooms, room); }

  CWalPln& GetSharedWallPlane() override { return m_walPln; }
  CRomPln& GetSharedRoomPlane() override { return m_romPln; }
  CSlp* GetGroundSection() const override { return m_ground.get(); }
  CSlp* GetFloorSection() const override { return m_floor.get(); }
  CSlp* GetCeilingSection() const override { return m_ceiling.get(); }

  CInputSettings GetInputSettings() const override { return m_settings; }
  bool IsHiddenFromViewer(const CVector3D& /*normal*/, const CVector3D& /*point*/) const override { return false; }
  COptVector3D GetToolStart() const override { return COptVector3D(COptVector3D::kUnset); }
  int32_t GetPickFilter() const override { return m_pickFilter; }
  void SetSnapDirection(const CVector3D& direction) override { m_snapDirection = direction; }
  int GetAxisHitCode() const override { return 0; }

  CMeasureDrag GetMeasureDrag() const override { return {}; }
  const CSlpEdg* GetSelectedSlpEdge() const override { return nullptr; }
  // The three measure calls share one counter and the length itself is dropped: a test can tell
  // that something was reported, not which call it was.
  void MarkMeasureChanged() override { ++m_measureChanges; }
  void SetMeasuredLength(double /*length*/) override { ++m_measureChanges; }
  void ClearMeasuredLength() override { ++m_measureChanges; }
  void NoteUnderlayImage(const double* /*north*/) override {}
  void UpdateActive(int /*withPoints*/) override {}
  // Answers 1 without rebuilding anything; a test runs the rebuild steps it needs by itself.
  int RebuildAfterEdit(const std::vector<CElement*>& /*changed*/) override { return 1; }

  // The empty braces set the entries to null, and those of m_counters below to 0; without them
  // both arrays would start undefined.
  std::array<CMaterial*, kDefaultMaterialCount> m_defaultMaterials{};
  CWallDef m_wallDef;
  CColumnDef m_columnDef;
  CBeamDef m_beamDef;
  CHolDef m_holDef;
  CRoomDef m_roomDef;
  std::array<int32_t, kNameCounterCount> m_counters{};
  CMaterialAry m_materials;
  CTextureAry m_textures;
  CPartsAry m_parts;
  std::vector<CWall*> m_walls;
  std::vector<CColumn*> m_columns;
  std::vector<CBeam*> m_beams;
  std::vector<CRoom*> m_rooms;
  // The planes are declared before the sections built on them: members are destroyed in reverse
  // order, so a section never outlives its plane.
  CBasPln m_basPln;
  CWalPln m_walPln;
  CRomPln m_romPln;
  std::unique_ptr<CSlp> m_ground;
  std::unique_ptr<CSlp> m_floor;
  std::unique_ptr<CSlp> m_ceiling;
  CInputSettings m_settings;
  int32_t m_pickFilter = 0;
  CVector3D m_snapDirection;
  int m_measureChanges = 0;

 private:
  // Takes the first match off the list and returns 1, or returns 0 and leaves the list alone when
  // the element is not in it. It does not delete the element, which lets a destructor call it.
  template <typename T>
  static int Remove(std::vector<T*>& list, const T* element) {
    const auto it = std::find(list.begin(), list.end(), element);
    if (it == list.end()) return 0;
    list.erase(it);
    return 1;
  }

  static inline FakeContext* s_current = nullptr;
};
