#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/attach/AttachElm.h"
#include "core/scene/attach/AttachHolder.h"
#include "core/scene/attach/AttachList.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/mesh/FixedRange.h"
#include "core/scene/mesh/PgnOwner.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/StretchMap.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/projection/PrjAry.h"
#include "core/scene/render/camera/ViewState.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "platform/os/Time.h"

class CContainer;
class CParts;

// The parts of a model document or of a parent part, in insertion order;
// records refer to them by index. The array owns its parts.
class CPartsAry {
 public:
  CPartsAry();
  CPartsAry(const CPartsAry&) = delete;
  CPartsAry& operator=(const CPartsAry&) = delete;
  virtual ~CPartsAry();

  int GetSize() const { return static_cast<int>(m_parts.size()); }
  // Throws std::out_of_range for an index outside the array.
  CParts* GetAt(int i) const;
  CParts* operator[](int i) const { return GetAt(i); }

  // With `added` given, an equal part already held (same name, time stamp
  // and attach loops) is returned, the given one left with the caller and
  // *added set to 0; otherwise the array takes the part over, appends it and
  // sets *added to 1. Without `added` the part is appended without looking. Null for
  // null.
  CParts* Add(std::unique_ptr<CParts>& part, int* added = nullptr);
  // Appends an entry as it is, null included (the readers' way).
  CParts* Append(std::unique_ptr<CParts> part);
  // Position of this very part; -1 for null or when absent.
  int GetIndex(const CParts* part) const;
  // Deletes the part and takes it off the array; 1 when it was there.
  int DeletePtr(const CParts* part);
  // Replaces the contents of `target` (which does not own them) by the live
  // parts, in order.
  void CollectAlive(std::vector<CParts*>& target) const;
  // Hands every entry over to the caller, in order, leaving the array empty.
  std::vector<std::unique_ptr<CParts>> TakeAll();
  void DeleteAll();

 private:
  std::vector<std::unique_ptr<CParts>> m_parts;
};

// A piece of furniture or fitting: its shapes and shape groups, the
// materials, textures and projections they use, the child parts and lamps
// placed on it through its own attachments, and the settings and footprints
// by which it is placed on a floor, a ceiling, a wall or another part.
class CParts : public CAttachElm, public CAttachHolder, public CPgnOwner {
 public:
  // Carrier kinds.
  static constexpr uint8_t kCarrierFloor = 0;
  static constexpr uint8_t kCarrierCeiling = 1;
  static constexpr uint8_t kCarrierWall = 2;
  // The side of the part that meets a wall.
  static constexpr uint8_t kWallSideBack = 0;
  static constexpr uint8_t kWallSideFront = 1;
  static constexpr uint8_t kWallSideRight = 2;
  static constexpr uint8_t kWallSideLeft = 3;
  // Fixing methods.
  static constexpr uint8_t kFixOnSurface = 0;
  static constexpr uint8_t kFixHoleCut = 1;   // a floor part reaching the ceiling cuts it
  static constexpr uint8_t kFixEmbedded = 2;  // sunk into the carrying face
  static constexpr uint8_t kFixThroughWall = 3;
  // Placement flags.
  static constexpr uint8_t kPlaceRoomHeight = 0x01;   // stretched to the room height
  static constexpr uint8_t kPlaceHanging = 0x02;      // hangs from the ceiling
  static constexpr uint8_t kPlacePolygonHole = 0x04;  // else a rectangular hole
  static constexpr uint8_t kPlaceNoSkyLight = 0x08;
  // Contact modes.
  static constexpr uint8_t kContactNone = 0;
  static constexpr uint8_t kContactFloor = 1;
  static constexpr uint8_t kContactCeiling = 2;
  static constexpr uint8_t kContactBoth = 3;
  // Slots of the attach loops, hole outlines and depth offsets.
  static constexpr int kSlotCarrying = 0;
  static constexpr int kSlotOpposite = 1;
  static constexpr int kSlotOppositeOnFloor = 2;  // the opposite face of a part touching the floor

  static constexpr int32_t kDefaultNumber = -1;
  // Name of the materials that CollectMaterials gathers, numbered from 1.
  static constexpr const char* kCollectedMaterialName = "質感-%d";

  // An empty, alive part stamped 1999-07-07 00:00:00 local time.
  CParts();
  // A deep copy that shares nothing with its source, every link resolved
  // in its own arrays. Only the live attachments of its own child parts and
  // lamps are copied, without links; the stretch map, the thumbnail and the
  // display mesh are not.
  CParts(const CParts& other);
  CParts& operator=(const CParts&) = delete;
  ~CParts() override;

  // Both bases test picks: the display part with a placement, the
  // attachment list with the pick context alone.
  using CAttachHolder::HitTest;

  // 1 when the names (byte for byte) and the time stamps are equal.
  int IsEqual(const CParts& other) const;

  // Faces of the shapes, the groups (`all` passed on: hidden groups count
  // only with it) and the display mesh; cached in m_nPolygon.
  int CountPolygon(int all);
  // The same, after every live child part recounted itself, plus the cached
  // counts of the parts attached to this one, hidden ones only with
  // includeHidden; a sum beyond the int32 range stops at its largest value.
  // Lamps add nothing.
  int CountPolygonEx(int includeHidden);
  // Rebuilds the materials from those the shapes and groups use, named
  // "質感-1", "質感-2" ...
  void CollectMaterials();
  // The box of the shapes, the groups (updated first) and the display mesh.
  CBox3D GetBox();
  // The display box: GetBox and the elements of the live attachments under
  // their placements.
  void UpdateBox() override;
  // Welds (on non-zero) or unwelds every shape and group; 1 when any changed.
  int SetSmooth(int on);
  // Appends the shapes and then, group by group, the groups' polygons; the
  // part keeps them. Nothing for null.
  void GetAllShapes(std::vector<CPolygon*>* target) const;

  // The GL textures of this part and its child parts, skipping dead or
  // hidden parts with their children.
  void CreateTextures(CRC* rc);
  void DeleteTextures(CRC* rc);
  // Deletes the attachments, child parts, lamps, materials, textures and
  // projections that the part does not use; child parts purge themselves.
  void PurgeUnused();

  // Texture coordinates of the shapes and groups that follow their shapes
  // (UpdateAllTexCoord), and every shape, group and child part made to follow
  // them (EnableAutoTexCoord).
  void UpdateAllTexCoord();
  void EnableAutoTexCoord();

  // Attachments, shapes, groups and the display mesh, stretched to the
  // current attachment's fitted length unless a parent is already stretched.
  void Draw(CRC* rc) override;
  // The part (or an attached element) under the pointer, or null; with the
  // pick context's kPickOwnShapes bit only the own shapes and groups count.
  CDspObj* HitTest(CPC* pc, const CMatrix3D* placement) override;

  // Attachable element.
  void SetAttach(CAttach* attach) override { m_pAttach = attach; }
  CAttach* GetAttach() const { return m_pAttach; }
  // 1 + the fixing method for a valid carrier kind and method, else 0.
  int GetAttachKind() override;
  // Links the attachment to its carrier (and to the facing wall or the
  // ceiling above for parts that reach them), fits wall parts to the floor
  // or the ceiling and cuts the holes; 1 when done. 0 for a part without
  // a footprint, which nothing is changed for, and when a wall fitting found
  // no floor or ceiling line (the first link is set up then).
  int SetupAttach(CAttach* attach, int create) override;
  // The footprint (attach loop 0) placed by the placement, then by extra.
  int GetAttachOutline(CLoop3D& outline, const CMatrix3D& placement, const CMatrix3D* extra) const override;
  // The reference point and the footprint's normal.
  int GetAttachFrame(CVector3D& origin, CVector3D& axis) const override;

  // Polygon owner: the arrays the shapes refer to.
  CMaterialAry* GetPgnMaterials() const override { return &m_materials; }
  CTextureAry* GetPgnTextures() const override { return &m_textures; }

  // Placement and stretching, defined with the stretch map.
  // Clears the six placement bytes and puts the reference point at the
  // centre of the box and the direction up: a part fresh from an import.
  void ResetPlacement();
  // The footprint rectangle on the carrying face, from the box and the
  // reference point.
  CLoop3D GetAttachLoop() const;
  int GetLinkDirection(CVector3D* direction) const override;
  int GetLinkOffset(CVector3D* offset, CVector3D* direction) const;
  // Rebuilds the stretch map for a part that stretches.
  void UpdateStretchBox();
  // The stretch map fitted to the current attachment's fitted length, or
  // null when the part is drawn unstretched.
  CStretchMap* FitStretchBox();
  CFixedRangeList GetStretchRanges(int axis, const CFixedRangeList* list) const;

  // Slot i of the attach loops or hole outlines; null when the slot is
  // missing or empty.
  CLoop3D* GetAttachLoopAt(int i) const;
  CPolygon* GetHoleOutlineAt(int i) const;
  // The footprint on the carrying face, with at least three points not on
  // one line; null for a part that cannot be placed.
  const CLoop3D* GetFootprint() const;
  double GetDepthOffset(int i) const;

  CBMP* GetThumbnail() const { return m_thumbnail.get(); }
  void SetThumbnail(std::unique_ptr<CBMP> thumbnail) { m_thumbnail = std::move(thumbnail); }
  void DeleteThumbnail() { m_thumbnail.reset(); }
  CStretchMap* GetStretchMap() const { return m_stretchMap.get(); }
  void SetStretchMap(std::unique_ptr<CStretchMap> map) { m_stretchMap = std::move(map); }
  // The fixed ranges of axis 0, 1 or 2; null when the part has none.
  CFixedRangeList* GetFixedRanges(int axis) const;
  // Both lengths leave at least 1 beside the fixed ranges of the axis.
  int CanStretch(int axis, double first, double second) const;
  // Empties the attach data: the depth offsets, the footprints and the hole
  // outlines of the carrying faces.
  void ClearAttachData();
  void SetFixedRanges(int axis, std::unique_ptr<CFixedRangeList> ranges);

  int32_t m_number = kDefaultNumber;  // stored and copied only
  uint8_t m_work = 0;                 // never stored, cleared by copying
  uint8_t m_pack = 0;                 // the next write stores only the items in use
  CTime m_time;                       // with the name, the identity of a library part
  int32_t m_nPolygon = 0;             // cache of CountPolygon and CountPolygonEx
  uint8_t m_carrierKind = kCarrierFloor;
  uint8_t m_wallSide = kWallSideBack;
  uint8_t m_fixing = kFixOnSurface;
  uint8_t m_placeFlags = 0;
  uint8_t m_contact = kContactNone;
  uint8_t m_sizeBoxMode = 0;             // the parts editor's size box; stored and copied only
  CVector3D m_reference;                 // the point on the carrying surface, in part coordinates
  CVector3D m_direction{0.0, 0.0, 1.0};  // stored and copied only
  // 0: depth on the carrying face; 1 and 2: on the opposite face.
  std::vector<double> m_depthOffsets;
  // 0: footprint on the carrying face; 1 and 2: on the opposite face or the
  // ceiling. Slots may be null.
  std::vector<std::unique_ptr<CLoop3D>> m_attachLoops;
  // Outlines of the holes cut into the carrying (0) and opposite faces (1,
  // 2); slots may be null.
  CPolygonAry m_holeOutlines;

  // Declared before the shapes that refer to them, so that the shapes go
  // first.
  mutable CMaterialAry m_materials;
  mutable CTextureAry m_textures;
  CPrjAry m_projections;  // refer to the textures
  CLampAry m_lamps;
  CPartsAry m_children;
  CPolygonAry m_shapes;  // owned by this part
  CShapeGrpAry m_groups;
  CViewState m_view;

 private:
  // Deep-copy steps, in order.
  void CopyPlacement(const CParts& other);
  void CopyItems(const CParts& other);
  void CopyShapes(const CParts& other);
  void CopyAttaches(const CParts& other);

  // Purge steps.
  void PurgeAttaches();
  void PurgeChildren();
  void PurgeLamps();
  void PurgeMaterials(const std::vector<CPolygon*>& shapes);
  void PurgeTextures(const std::vector<CPolygon*>& shapes);
  void PurgeProjections(const std::vector<CPolygon*>& shapes);

  void DrawOwnShapes(CRC* rc);
  CDspObj* HitOwnShapes(CPC* pc, const CMatrix3D* placement);
  CDspObj* HitAttaches(CPC* pc, const CMatrix3D* placement, CDspObj* result);

  // Placement steps of SetupAttach.
  int FitToWall(CAttach* attach);
  int FitWallFloor(CAttach* attach);
  int FitWallCeiling(CAttach* attach);
  int FitWallBoth(CAttach* attach);
  std::optional<CLoop3D> RaisedCorners(const CAttach& attach, const CVector3D& normal) const;
  // Moves the attachment up by dz on its carrier of the normal.
  static void RaiseAttach(CAttach* attach, double dz, const CVector3D& normal);
  int IsCarrierFlat(const CAttach* attach) const;
  void LinkOppositeFace(CAttach* attach, int create);
  void LinkCeilingAbove(CAttach* attach, int create);

  CAttach* m_pAttach = nullptr;  // the attachment the part is drawn or fitted for; not owned
  std::unique_ptr<CStretchMap> m_stretchMap;
  std::array<std::unique_ptr<CFixedRangeList>, CStretchMap::kAxisCount> m_fixedRanges;
  std::unique_ptr<CBMP> m_thumbnail;
};

// Names a part's attached elements by their index in its child parts (type
// 33) or lamps (type 61): how the part's record and its copy refer to them.
class CPartsElmIndex : public CAttachElmIndex {
 public:
  explicit CPartsElmIndex(const CParts& part) : m_part(part) {}
  int32_t GetIndex(const CAttachElm* elm) const override;
  CAttachElm* GetAt(int8_t type, int32_t index) const override;

 private:
  const CParts& m_part;
};
