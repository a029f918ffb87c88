#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Vector.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/camera/ViewState.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/context/ModelContext.h"
#include "model/document/doc/DrawChanges.h"
#include "model/document/doc/ViewFacing.h"
#include "model/document/doc/WindowBoxes.h"
#include "model/document/state/ModelState.h"
#include "model/elements/reference/planes/BasPln.h"
#include "model/elements/reference/planes/SurfacePln.h"
#include "model/elements/structure/beams/BeamDef.h"
#include "model/elements/structure/columns/ColumnDef.h"
#include "model/elements/structure/holes/HolDef.h"
#include "model/elements/structure/rooms/RoomDef.h"
#include "model/elements/structure/walls/WallDef.h"

class CTrmPnl;
class CAttach;
class CBMP;
class CBeam;
class CPC;
class CColumn;
class CContainer;
class CDrawRegion;
enum class DrawLayer;
class CElement;
class CLightCalcState;
class CPlyHol;
class CRC;
class CRoom;
class CSlp;
class CTreeElm;
class CUndoRec;
class CWall;

// One model document: the building elements, the libraries in use, cameras,
// work planes, the three common cross-sections, the element defaults, the
// undo stack and the two records the host polls.
//
// Elements: the document owns every wall, column, beam and room in its lists
// and deletes what is left of them with itself. An element takes itself off
// its list when it is destroyed; an undo record deletes the dead elements it
// added when it is discarded (CUndoRec). Element constructors that build for
// a document (walls from a segment, columns, rooms, panels) take their
// defaults, default materials and numbers from the current document;
// elements reach their document only through the CModelContext interface,
// which the document implements in document/doc/ModelContext.cpp.
//
// Where the members are defined: document/doc/ModelDoc.cpp (making, the lists
// and their queries), Select.cpp (picking), UpdateActive.cpp, ModelDraw.cpp,
// UndoStack.cpp, ModelRebuild.cpp (the structure rebuild), WallRebuild.cpp (its
// wall and column steps), RoomRebuild.cpp (its room steps); the conversion in
// convert/ModelToLight.cpp. The model file's reader and writer is a class of
// io/ that takes the document (CModelFile, model/io/ModelFile.h).
class CModelDoc : public CModelContext {
 public:
  // Heights of the common sections when a document is made, mm.
  static constexpr double kGroundHeight = 0.0;
  static constexpr double kFloorHeight = 0.0;
  static constexpr double kCeilingHeight = 2500.0;
  // Values of m_busy: what runs on the document while the host's messages
  // are pumped. The exports refuse to change, save, activate or delete a
  // busy document.
  static constexpr uint8_t kBusyLoading = 1;
  static constexpr uint8_t kBusyConverting = 2;

  // The file names of the default materials below the install folder.
  static const std::array<const char*, kDefaultMaterialCount> kDefaultMaterialFiles;

  // With withDefaults: the reference grid from the module's settings and the
  // ten default materials from `folder`. The three common sections always.
  CModelDoc(int withDefaults, const std::string& folder);
  CModelDoc(const CModelDoc&) = delete;
  CModelDoc& operator=(const CModelDoc&) = delete;
  ~CModelDoc();

  // Element lists. Each Remove takes the element off its list, keeping the
  // others in order; 1 when it was there.
  int RemoveWall(const CWall* wall);
  int RemoveColumn(const CColumn* column);
  int RemoveBeam(const CBeam* beam);
  int RemoveRoom(const CRoom* room);

  // The first live wall whose centre line passes within 0.001 of the point
  // between its ends; null when none.
  CWall* FindWallAtPoint(const CVector2D& point) const;
  // Union of the rooms' boxes.
  CBox3D GetRoomsBox() const;
  // Runs every room's update with the code; 1 when one of them changed.
  int UpdateRooms(int code);
  // Panels of the live rooms and faces of the live beams; kind 0 takes all,
  // another kind only the panels of that type.
  void CollectPanels(std::vector<CContainer*>& panels, int kind) const;
  // The placed attachments whose part is `part`.
  void CollectAttachmentsOfPart(const CParts* part, std::vector<CAttach*>& attachments) const;
  // Rooms and beams drop their highlight marks; the measuring mark goes too.
  void ClearHighlights();
  // The selection update: drops dead selections, fills the status text and
  // the values the host shows (withPoints also the start and end points).
  void UpdateActive(int withPoints) override;

  // The pick selection: the kinds the state record's pick filter allows are
  // tried in a fixed order and the first that is hit becomes the selection,
  // or the pre-selection with the pre-selection bit; 1 when one was hit.
  int Select(CPC* pc);
  // The kind pickers, each 1 when it picked.
  int PickAttachment(CPC* pc, int pre);
  int PickEditLine(CPC* pc, int pre);
  int PickPlate(CPC* pc, int pre);
  int PickBeam(CPC* pc, int pre);
  int PickColumn(CPC* pc, int pre);
  int PickWall(CPC* pc, int pre);
  // With makePlane a panel stands for its own work plane, made on first use.
  int PickPanel(CPC* pc, int pre, int makePlane);
  int PickMeasure(CPC* pc, int pre);
  int PickPlaneLine(CPC* pc, int pre);
  // Lays the measuring line along the reference line, edit line or surface
  // edge under the pointer; 1 when it did something.
  int SelectMeasureAxis(CPC* pc);

  // Undo stack. PushUndo discards the redo tail, appends the record (applied
  // through its Redo when apply is set) and marks it done.
  int PushUndo(std::unique_ptr<CUndoRec> rec, int apply);
  // Pushes the record without applying it and runs its Do: the commit of a
  // tool's record. Returns what it said of the rooms, faces and parts the
  // change took out, which it appended to the tool's status text.
  std::string Commit(std::unique_ptr<CUndoRec> rec);
  int Undo();
  int Redo();
  // Deletes the records above rec, and rec unless keep; 1 when rec was found.
  int DropUndo(const CUndoRec* rec, int keep);
  // A change made without an undo record (a rename, the defaults dialogs):
  // the document is modified and the redo tail goes, so that no redo brings
  // an older state back over the change.
  void NoteUnrecordedChange();
  int GetUndoCount() const { return static_cast<int>(m_undo.size()); }
  CUndoRec* GetUndoRec(int i) const { return m_undo[static_cast<size_t>(i)].get(); }

  // The structure rebuild after tools changed walls or columns. The changed
  // elements may also be other kinds; only walls and columns are taken.
  // RebuildStructure (creation, deletion, column tools, wall moves) returns
  // the validity of the new structure and reports the elements it removed
  // and added; RebuildAfterEdit (undo and redo of structure records,
  // property changes) rebuilds everything around the changed elements.
  int RebuildStructure(const std::vector<CElement*>& changed, std::vector<CTreeElm*>& removedOut,
                       std::vector<CTreeElm*>& addedOut);
  int RebuildAfterEdit(const std::vector<CElement*>& changed) override;
  void FinishRebuild(int withDisplay);
  void RebuildSections();
  void UpdateDisplay(int code);
  // Re-places the walls, columns and attachments after a reference line of
  // planeOwner moved; the validity of the rebuild, or whether every
  // attachment could be placed. Without display the meshes the rebuild made
  // dirty stay to be built by the caller's display update.
  int ApplyLineMove(CPln* planeOwner, const std::vector<CElement*>& changed, std::vector<CTreeElm*>& removedOut,
                    std::vector<CTreeElm*>& addedOut, int withDisplay = 1);

  // The steps of the rebuild that belong to the wall network and the rooms.
  void ResetJoins();
  int UpdateColumnAry(const std::vector<CColumn*>& columns);
  int UpdateWallAry(const std::vector<CWall*>& walls);
  int UpdateColumns();
  int UpdateWalls();
  // Faces of walls (end faces and panels) and of columns that are alive and
  // not yet visited by the current trace; marking sets every live face visited.
  int CountUntracedWallFaces() const;
  int CountUntracedColumnFaces() const;
  void MarkWallFacesTraced();
  void MarkColumnFacesTraced();
  // Dissolves rooms that no longer close (into removedOut), tests walls and
  // columns and forms the rooms again; the validity of the structure.
  int DetectRooms(std::vector<CTreeElm*>& removedOut);
  // Walls and columns hand over their removed and added panels.
  void UpdateStructureLists(std::vector<CTreeElm*>& removedOut, std::vector<CTreeElm*>& addedOut);
  // Appends the rooms that the last room detection made; true when there was one.
  bool CollectNewRooms(std::vector<CTreeElm*>& addedOut);
  // After a rebuild: live rooms other than new (2) and dropped (3) ones go to state 0.
  void ResetRoomStates();
  // Loading, after the walls and columns were rebuilt and before rooms are
  // formed: the rooms read take the real faces and cut their surfaces; a
  // room whose faces are not found dies, keeping what it read, and goes to
  // unbound, to be formed anew. The number of stored surfaces of the bound
  // rooms that found no surface.
  int BindLoadedRooms(std::vector<CRoom*>& unbound);
  // Removed rooms and plates hand their surfaces over to the added rooms;
  // `refused`, when given, takes the parts on the removed rooms' floors and
  // ceilings that no added surface took.
  void HandOverSurfaces(const std::vector<CTreeElm*>& removed, const std::vector<CTreeElm*>& added,
                        std::vector<CAttach*>* refused = nullptr);
  // Walls and columns drop their temporary build data; room surfaces finish.
  void FinishStructure();
  // The attachments of every wall and column are re-placed on their panels.
  void MarkAttachmentsMoved();
  // Walls and columns rebuild their panel outlines from the sections.
  void BuildStructureOutlines();
  // Every live room rebuilds its surfaces and refreshes its panels.
  void RebuildRoomSurfaces();
  // Every room learns of the panels and rooms that a line move removed and added.
  void NotifyRooms(const std::vector<CTreeElm*>& removed, const std::vector<CTreeElm*>& added);

  // Fills a new light document with the model's scene; the result of its
  // preparation, 0 for a handle that is not an open light document.
  int ModelToLight(void* light);
  // Sets the progress fraction and the ratio flag of a long operation and
  // lets the host's pending messages run.
  void PublishProgress(float fraction);

  // Draws the work plane, every element in both passes, the snap marker and
  // the state record's selection and tool feedback. With a region of the changes last taken, only the walls,
  // columns and rooms whose window box (as then taken) touches it are drawn;
  // the rest is drawn whole, and the view keeps the pixels outside the region.
  void Draw(CRC* rc, const CDrawRegion* region = nullptr);
  // One layer of the picture drawn apart from the reference line of the work
  // plane `line` (see DrawLayer); nothing when it is not one of its lines.
  void DrawLayerOf(CRC* rc, DrawLayer layer, const CAxs* line);
  // What changed in the picture since the views last drew it.
  CDrawChanges m_drawChanges;
  // The viewer of the frame being drawn: panels facing away from it are left
  // out while the elements draw, and the rooms are drawn part by part (see
  // CRoom::Part). With shortcuts off every panel is drawn, room after room:
  // the same picture, drawn the long way.
  CViewFacing m_facing;
  bool m_shortcuts = true;
  // The window boxes the region checks of the views' frames took.
  CWindowBoxes m_windowBoxes;

  // The sections the document rebuilds: the common ones and those of the
  // live rooms.
  std::vector<CSlp*> GetSections() const;
  // The default material of a slot; null in a document made without them.
  CMaterial* GetDefaultMaterial(DefaultMaterial which) const override { return m_defMtl[which]; }

  // The rest of what the elements ask of their document
  // (document/doc/ModelContext.cpp).
  const CWallDef& GetWallDefaults() const override;
  const CColumnDef& GetColumnDefaults() const override;
  const CBeamDef& GetBeamDefaults() const override;
  const CHolDef& GetHoleDefaults() const override;
  const CRoomDef& GetRoomDefaults() const override;
  int32_t& GetNameCounter(NameCounter which) override;
  CMaterialAry& GetMaterials() override;
  CTextureAry& GetTextures() override;
  CPartsAry& GetParts() override;
  const CMaterialAry& GetMaterials() const override;
  const CTextureAry& GetTextures() const override;
  const CPartsAry& GetParts() const override;
  const std::vector<CWall*>& GetWalls() const override;
  std::vector<const CLine2D*> GetWallLines() const override;
  const std::vector<CColumn*>& GetColumns() const override;
  const std::vector<CRoom*>& GetRooms() const override;
  const CWallIndex* GetWallIndex() const override;
  void AddElement(CWall* wall) override;
  void AddElement(CColumn* column) override;
  void AddElement(CBeam* beam) override;
  void AddElement(CRoom* room) override;
  int RemoveElement(const CWall* wall) override;
  int RemoveElement(const CColumn* column) override;
  int RemoveElement(const CBeam* beam) override;
  void ReleaseBeams(const CContainer* panel) override;
  int RemoveElement(const CRoom* room) override;
  CWalPln& GetSharedWallPlane() override;
  CRomPln& GetSharedRoomPlane() override;
  CSlp* GetGroundSection() const override;
  CSlp* GetFloorSection() const override;
  CSlp* GetCeilingSection() const override;
  CInputSettings GetInputSettings() const override;
  bool IsHiddenFromViewer(const CVector3D& normal, const CVector3D& point) const override;
  COptVector3D GetToolStart() const override;
  int32_t GetPickFilter() const override;
  void SetSnapDirection(const CVector3D& direction) override;
  int GetAxisHitCode() const override;
  CMeasureDrag GetMeasureDrag() const override;
  const CSlpEdg* GetSelectedSlpEdge() const override;
  void MarkMeasureChanged() override;
  void SetMeasuredLength(double length) override;
  void ClearMeasuredLength() override;
  void NoteUnderlayImage(const double* north) override;

  int32_t m_constant = 1;
  int32_t m_serial = 0;
  std::unique_ptr<CBMP> m_thumbnail;
  CModelState m_state;
  CModelGUI m_gui;
  std::vector<std::unique_ptr<CUndoRec>> m_undo;
  int32_t m_undoIndex = 0;  // records below it are applied
  // The finished end faces of free wall ends after the last commit, undo or
  // redo, for the next commit to tell which of them it covered.
  std::vector<const CTrmPnl*> m_finishedEnds;
  std::array<int32_t, kNameCounterCount> m_counters{};
  CWallDef m_wallDef;
  CColumnDef m_columnDef;
  CBeamDef m_beamDef;
  CHolDef m_holDef;
  CRoomDef m_roomDef;
  std::vector<CWall*> m_walls;
  std::vector<CColumn*> m_columns;
  std::vector<CBeam*> m_beams;
  std::vector<CRoom*> m_rooms;
  CPartsAry m_parts;
  CPartsAry m_holes;  // surface-processing shapes
  CMaterialAry m_materials;
  CTextureAry m_textures;
  CCameraAry m_cameras;
  CViewStateAry m_viewStates;
  CBasPln m_basPln;
  CWalPln m_walPln;  // shared by wall surfaces without a plane of their own
  CRomPln m_romPln;  // shared by floor, ceiling and beam surfaces likewise
  std::unique_ptr<CSlp> m_groundSlp;
  std::unique_ptr<CSlp> m_floorSlp;
  std::unique_ptr<CSlp> m_ceilingSlp;
  std::unique_ptr<CUndoRec> m_savedPending;                  // this document's pending record while another is active
  std::array<CMaterial*, kDefaultMaterialCount> m_defMtl{};  // entries of m_materials
  std::unique_ptr<std::vector<std::unique_ptr<CBMP>>> m_icons;
  // The polygon processing shape being drawn: its first record, the shape
  // and its placement; empty when none is.
  struct CPolygonDraft {
    CUndoRec* rec = nullptr;
    CPlyHol* shape = nullptr;
    CAttach* attach = nullptr;
  };
  CPolygonDraft m_polygon;
  std::unique_ptr<CLightCalcState> m_lightCalcState;  // null until one is read or stored
  uint8_t m_busy = 0;

  // The element lists as the host's tree reads them, refreshed on request.
  void RefreshTreeLists();
  std::vector<CTreeElm*> m_treeRooms;
  std::vector<CTreeElm*> m_treeWalls;
  std::vector<CTreeElm*> m_treeColumns;
  std::vector<CTreeElm*> m_treeBeams;

 private:
  // The parts of a frame: the walls, columns and rooms in both passes (those
  // touching the region, with one), and the selection, pre-selection and
  // tool marks over them.
  void DrawElements(CRC* rc, const CDrawRegion* region);
  void DrawOver(CRC* rc);
  // The line's pixels as 1 in the stencil buffer (DrawLayer::kLineMask).
  void DrawLineMask(CRC* rc, CAxs& line);
  // Fills the selection or pre-selection with a picked element.
  void SetPicked(CPC* pc, int pre, int type, int subKind, std::vector<CElement*> elements);

  // What the last PickPanel hit: the panel, whose plane serves the measure
  // and plane-line pickers that follow in the same Select, and the kind and
  // item of its edge or vertex under the pointer.
  struct PanelHit {
    CContainer* panel = nullptr;
    int kind = 0;
    const void* item = nullptr;
  };
  PanelHit m_panelHit;
  // The walls by place while a structure rebuild finds joins (WallIndexScope).
  std::unique_ptr<CWallIndex> m_wallIndex;
  friend class CWallIndexScope;

  void AddReferenceGrid();
  void LoadDefaultMaterials(const std::string& folder);
};

// The document behind an element's context: every context above the element
// floor is a document (only the element floor's own tests make others).
inline CModelDoc* ModelDocOf(CModelContext* context) { return static_cast<CModelDoc*>(context); }
inline const CModelDoc* ModelDocOf(const CModelContext* context) { return static_cast<const CModelDoc*>(context); }
