#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/scene/element/Element.h"
#include "core/scene/element/StructElm.h"
#include "model/elements/faces/panels/PanelHolder.h"
#include "model/elements/structure/rooms/RomLop.h"
#include "model/elements/structure/rooms/RoomDef.h"

class CArchive;
class CAttach;
class CContainer;
class CCutGrpAry;
class CModelContext;
class CPC;
class CPanelBase;
class CParts;
class CPolygon;
class CRC;
class CRoom;
class CSlp;

// The floor (kind 1) or ceiling (kind 0) plate of a room: its surfaces, an
// optional cross-section of its own and its moulding.
class CRomPlt : public CElement, public CPanelHolder {
 public:
  static constexpr uint8_t kCeiling = 0;
  static constexpr uint8_t kFloor = 1;

  CRomPlt(CRoom* room, uint8_t kind);
  CRomPlt(const CRomPlt&) = delete;
  CRomPlt& operator=(const CRomPlt&) = delete;
  ~CRomPlt() override;

  // The plate's own section, else (unless ownOnly) the document's common one:
  // the ceiling section, the ground section under the outer room, the floor
  // section under any other room.
  CSlp* GetSlope(int ownOnly) const;
  bool IsFloor() const { return m_subKind == kFloor; }
  // Every surface is deleted.
  void DeleteSurfaces();
  // One surface per group of the cut: the group's first loop the outline,
  // the others holes. The surfaces made are appended to made when given.
  void AddSurfaces(CCutGrpAry& cut, std::vector<CTreeElm*>* made);
  // Every surface of the plate takes the finish of the replaced surface
  // that covers its place (FindReplacedSurface), where one does.
  void TakeFinishes(const std::vector<const CPanelBase*>& replaced);
  // After the plate's section cut its unchanged place anew: TakeFinishes,
  // then a finish the user gave that no new surface took (none lies mostly
  // where it lay) goes onto the new surface covering most of its old place
  // that can give up its own: one wearing the home's finish, or one that
  // another new surface wears too. Where none can, it stays with the
  // replaced surface, for undo.
  void TakeRecutFinishes(const std::vector<const CPanelBase*>& replaced);
  // Rebuilds the moulding along the room's loops; with turn the section is
  // turned into the world around the work.
  void UpdateMolding(int turn);
  // In a highlight mode, the room's outline at floor or ceiling height, then
  // the section's edit lines.
  void Draw(CRC* rc);

  // The holder of its surfaces
  // (model/elements/structure/rooms/RoomPanelHolder.cpp).
  CTreeElm* GetHolderElement() override;
  void RemovePanel(const CContainer* panel) override;
  CContainer* FindFacingPanel(const CContainer& panel, const CVector3D& point) override;

  std::vector<CContainer*> m_surfaces;  // floor or ceiling surfaces, owned
  CRoom* m_pRoom;
  std::unique_ptr<CSlp> m_pSlp;          // null: the common section
  std::unique_ptr<CPolygon> m_pMolding;  // skirting or cornice
};

// A room (部屋), formed where wall and column faces close into a loop; the
// outer room (外壁) is the space around a building. Its first loop is its
// boundary, further loops are islands in it. A dead room never touches its
// faces: they may be freed before it.
class CRoom : public CStructElm, public CPanelHolder {
 public:
  // State byte values (m_status[kStatusState]).
  static constexpr int kStatusState = 0;
  static constexpr uint8_t kStateUnchanged = 0;
  static constexpr uint8_t kStateNew = 2;
  static constexpr uint8_t kStateInvalid = 3;
  static constexpr uint8_t kStateChanged = 4;
  // The name of a room the user has not named.
  static constexpr char kDefaultName[] = "部屋";

  // A room of the current document: it joins its room list, takes its room
  // defaults and the next room number.
  CRoom();
  CRoom(const CRoom&) = delete;
  CRoom& operator=(const CRoom&) = delete;
  // Takes the room off its document's list.
  ~CRoom() override;

  uint8_t GetState() const { return m_status[kStatusState]; }
  void SetState(uint8_t state) { m_status[kStatusState] = state; }
  bool IsOuter() const override { return m_outer != 0; }
  // With flag the outer room "外壁"; always a fresh, empty loop record.
  void SetOuter(int flag);
  // Takes the settings; the owner stays this room.
  void SetDef(const CRoomDef& def);

  int GetLoopCount() const { return static_cast<int>(m_loops.size()); }
  CRomLop* GetLoop(int i) const { return m_loops[static_cast<size_t>(i)].get(); }
  CRomLop* AddLoop(std::unique_ptr<CRomLop> loop);
  // Area of the first loop, mm²; 0 while the room has no loops.
  double GetArea() const;
  // Floor area in m², rounded to a multiple of 0.001 with halves away from zero.
  double GetFloorArea() const;
  // The room's loops as plan loops, for cutting the sections.
  std::vector<CLoop2D> GetPlanLoops() const;

  // The box of its faces and surfaces; empty while none is built.
  CBox3D GetBox() const;
  void ExtendBox(CBox3D& box) const;
  // The display update of every face and surface with the flag.
  void UpdateAll(int flag);
  // Sets the dirty mark of every face and surface.
  void SetPanelFlag(int flag);
  // The document's room update by code: the mouldings of dirty rooms (1 when rebuilt).
  int Update(int code);
  // Appends its live faces, ceiling surfaces and floor surfaces.
  void GetPanelAry(std::vector<CContainer*>& panels) const;
  // The same list of elements, led with platesFirst (not in the outer room,
  // which has neither floor nor ceiling) by the ceiling plate and the floor
  // plate themselves: what the element tree shows under the room.
  void GetPanelAry(std::vector<CElement*>& list, int platesFirst) const;
  // The live attachments of the part held by its faces and surfaces.
  void CollectAttachments(const CParts* part, std::vector<CAttach*>& attachments) const;
  // Faces re-place what they carry after they moved; 0 for a dead room.
  int UpdateAttachments();
  // Floor and then ceiling surfaces re-home their attachments onto the new
  // elements; `refused`, when given, takes those that none took. 1.
  int ReplaceAttachments(const std::vector<CTreeElm*>& added, std::vector<CAttach*>* refused = nullptr);
  // How many faces the loops of the two rooms have in common; the faces are
  // only compared, so either room may be dead.
  int CountSharedFaces(const CRoom& other) const;
  // How long the faces they have in common are, in their present places.
  double MeasureSharedFaces(const CRoom& other) const;
  // The faces of its loops that no live room holds any more and that wear a
  // finish a designer gave them: the finishes left with the room.
  std::vector<const CLinPnl*> FacesWithLostFinish() const;
  // Whether it has such a face.
  bool LostDesignedFaceFinish() const;
  // The live doors, windows and beams carried by faces of its loops that no
  // live room holds any more: no room shows or keeps them, so they left
  // with the room (undo brings the room back).
  std::vector<const CAttach*> StrandedPlacements() const;
  // A room formed in place of the one before it takes its name, display
  // byte, settings and copies of its own sections.
  void InheritFrom(const CRoom& before);
  // Copies of the room's own floor and ceiling sections.
  void InheritSections(const CRoom& from);
  // Faces point back to the room and the loops' points follow the faces.
  void AttachRoom();
  // Display state for a live room with a tree item, passed to its faces and surfaces.
  void SetDisplay(std::vector<CTreeElm*>* changed, char state) override;
  // The measure marks of the planes of its faces and surfaces go.
  void ClearPlaneMarks();
  void ClearHighlight();
  void Draw(CRC* rc);

  // The holder of its loops' side panels
  // (model/elements/structure/rooms/RoomPanelHolder.cpp).
  CTreeElm* GetHolderElement() override;
  void GetHeldPanels(std::vector<CContainer*>& panels) const override;
  const CSlp* GetFloorSection() const override;
  const CSlp* GetCeilingSection() const override;
  void OnPanelMeshBuilt() override;
  // The parts of a room in the order Draw draws them. A document draws each
  // part of all its rooms before the next part, so that GL changes material
  // a few times a frame instead of several times a room; the rooms do not
  // touch one another, so the picture is the same.
  enum class Part { kFaces, kCeiling, kFloor, kCornice, kSkirting };
  static constexpr Part kParts[] = {Part::kFaces, Part::kCeiling, Part::kFloor, Part::kCornice, Part::kSkirting};
  void DrawPart(CRC* rc, Part part);
  // Whether the part is drawn as panels alone (faces, ceiling and floor
  // surfaces), not as mouldings.
  static constexpr bool IsPanelPart(Part part) {
    return part == Part::kFaces || part == Part::kCeiling || part == Part::kFloor;
  }
  // With the document's pick filter: faces, ceiling and floor surfaces; the
  // result of the last one that was hit.
  int HitTest(CPC* pc);
  CAttach* HitTestAttachments(CPC* pc);

  // The state check of a formation pass (Part of forming rooms): 0 unchanged,
  // 3 when a face is gone or the chain broke, 4 when faces moved but the
  // loop still closes.
  int CheckState();
  // New surfaces from the sections for a room in state 4; the old ones die.
  // Surfaces that died and were made are appended to changed. 1 when done.
  // Given sections, only the plates that follow one of them are cut again:
  // the floor under a changed ceiling keeps its surfaces and what they carry.
  int UpdateSlopeMesh(std::vector<CTreeElm*>& changed, const std::vector<const CSlp*>* sections = nullptr);
  // Cuts the floor and ceiling surfaces from the sections (not in the outer
  // room); the surfaces made are appended to made when given. Only the
  // plate given, when one is.
  void BuildSurfaces(std::vector<CTreeElm*>* made, CRomPlt* only = nullptr);
  // Rebuilds the skirting and cornice of a live, inner room that is dirty
  // (or always with force); with turn the sections are turned into place.
  // 1 when rebuilt.
  int UpdateMolding(int force, int turn);

  // The room record. Reading fills a room made for the reader: its loops
  // and surfaces stand on placeholders carrying the stored panel settings
  // until BindStored; a damaged record throws CArchiveException (the caller
  // deletes the room). `panelRead`, when given, runs after every panel
  // record read, for the loader's progress.
  void Write(CArchive& ar, const CModelContext& doc) const;
  void Read(CArchive& ar, CModelContext& doc, const std::function<void()>& panelRead = {});
  // After the walls and columns of a loaded document were rebuilt: each
  // loop takes the real faces at its stored points, which take over the
  // stored settings, and the surfaces are cut again and take over those of
  // the stored surfaces in order (those left over stay stored). A face is
  // bound to one room only: `bound` holds those taken before and takes this
  // room's. 0, and nothing taken, when a face is not found free.
  int BindStored(const class CFaceIndex& faces, std::unordered_set<const CLinPnl*>& bound);
  bool HasStored() const { return !m_storedFaces.empty(); }
  // For a room formed anew where a stored room did not bind: takes the
  // stored room's name, settings and own sections, cuts its surfaces again
  // and lets them take over the stored ones in order. The number of stored
  // surfaces that found none.
  int TakeStoredRoom(CRoom& stored);
  // Frees what the reader read and nothing took, with the loops standing on
  // it: those panels carry parts and beams, which must still exist when the
  // panels go.
  void DropStored();

  CRoomDef m_def;
  uint8_t m_outer = 0;
  uint8_t m_dirty = 0;
  uint8_t m_loopsOuter = 0;  // the loop record's byte
  std::vector<std::unique_ptr<CRomLop>> m_loops;
  CRomPlt m_floor;
  CRomPlt m_ceiling;
  // What the reader read, until the faces and surfaces are bound.
  std::vector<std::unique_ptr<CPanelBase>> m_storedFaces;
  std::vector<std::unique_ptr<CPanelBase>> m_storedFloor;
  std::vector<std::unique_ptr<CPanelBase>> m_storedCeiling;
};

// Whether the dropped room stood where the new room stands: its floor and
// ceiling surfaces' box overlaps the box of the new room's loops. A moved
// wall carries its face into rooms the room it closed never stood in, which
// therefore do not go on as that room. A room without surfaces has no place
// to tell by and counts as standing there.
bool StoodWhere(const CRoom& old, const CRoom& made);

// For every new inner room among added that took the place of two or more
// dropped inner rooms among removed, the names of those rooms in the order
// of removed: the rooms an edit joined. A dropped room goes on in the new
// room it stood in that took over the longest run of its faces, of equals
// the larger; a new room that took over only some faces of it (a column
// moved out of one room into another takes its faces along) did not take
// its place.
std::vector<std::vector<std::string>> FindJoinedRooms(const std::vector<CTreeElm*>& removed,
                                                      const std::vector<CTreeElm*>& added);
