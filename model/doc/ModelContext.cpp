/*
 * Gives callers access to the document through free functions, so that they need not know the
 * members of CModelDoc. Most functions hand out or forward to a single member, and the references
 * they return are the document's own data, valid no longer than the document. GetInputSettings and
 * GetMeasureDrag instead gather several values into a copy. The axis hit code is kept in the
 * module, not in a document.
 */
#include "model/context/ModelContext.h"

#include "model/doc/ModelDoc.h"
#include "model/doc/ModelModule.h"
#include "model/sections/Slp.h"
#include "model/sections/SlpEdg.h"

// Takes a pointer where the other functions take a reference, so it can be called when there is no
// document and then returns null.
CMaterial* GetDefaultMaterial(const CModelDoc* doc, CModelContext::DefaultMaterial which) {
  return doc != nullptr ? doc->GetDefaultMaterial(which) : nullptr;
}

const CWallDef& GetWallDefaults(const CModelDoc& doc) { return doc.m_wallDef; }
const CColumnDef& GetColumnDefaults(const CModelDoc& doc) { return doc.m_columnDef; }
const CBeamDef& GetBeamDefaults(const CModelDoc& doc) { return doc.m_beamDef; }
const CHolDef& GetHoleDefaults(const CModelDoc& doc) { return doc.m_holDef; }
const CRoomDef& GetRoomDefaults(const CModelDoc& doc) { return doc.m_roomDef; }

// The counter is returned by reference, so a caller that increments it changes the document's own
// count.
int32_t& GetNameCounter(CModelDoc& doc, CModelContext::NameCounter which) { return doc.m_counters[which]; }

CMaterialAry& GetMaterials(CModelDoc& doc) { return doc.m_materials; }
CTextureAry& GetTextures(CModelDoc& doc) { return doc.m_textures; }
CPartsAry& GetParts(CModelDoc& doc) { return doc.m_parts; }
const CMaterialAry& GetMaterials(const CModelDoc& doc) { return doc.m_materials; }
const CTextureAry& GetTextures(const CModelDoc& doc) { return doc.m_textures; }
const CPartsAry& GetParts(const CModelDoc& doc) { return doc.m_parts; }

// These lists may contain elements that are no longer alive, so users of them test IsAlive where
// it matters. Adding an element can move the list's storage, so do not add while iterating over
// it.
const std::vector<CWall*>& GetWalls(const CModelDoc& doc) { return doc.m_walls; }
const std::vector<CColumn*>& GetColumns(const CModelDoc& doc) { return doc.m_columns; }
const std::vector<CRoom*>& GetRooms(const CModelDoc& doc) { return doc.m_rooms; }
// The pointer is appended as it is, with no rebuild and no undo record made here; those steps are
// left to the caller.
void AddElement(CModelDoc& doc, CWall* wall) { doc.m_walls.push_back(wall); }
void AddElement(CModelDoc& doc, CColumn* column) { doc.m_columns.push_back(column); }
void AddElement(CModelDoc& doc, CBeam* beam) { doc.m_beams.push_back(beam); }
void AddElement(CModelDoc& doc, CRoom* room) { doc.m_rooms.push_back(room); }
int RemoveElement(CModelDoc& doc, const CWall* wall) { return doc.RemoveWall(wall); }
int RemoveElement(CModelDoc& doc, const CColumn* column) { return doc.RemoveColumn(column); }
int RemoveElement(CModelDoc& doc, const CBeam* beam) { return doc.RemoveBeam(beam); }
int RemoveElement(CModelDoc& doc, const CRoom* room) { return doc.RemoveRoom(room); }

CWalPln& GetSharedWallPlane(CModelDoc& doc) { return doc.m_walPln; }
CRomPln& GetSharedRoomPlane(CModelDoc& doc) { return doc.m_romPln; }
// The document keeps ownership of the sections; the result is null when it holds none.
CSlp* GetGroundSection(const CModelDoc& doc) { return doc.m_groundSlp.get(); }
CSlp* GetFloorSection(const CModelDoc& doc) { return doc.m_floorSlp.get(); }
CSlp* GetCeilingSection(const CModelDoc& doc) { return doc.m_ceilingSlp.get(); }

// The result is a snapshot: later changes to the document's state do not reach it, so it has to be
// fetched again for each use that needs current values.
CInputSettings GetInputSettings(const CModelDoc& doc) {
  const CModelState& state = doc.m_state;
  CInputSettings settings;
  settings.gridSpacing = state.m_gridSpacing;
  settings.dispGridSpacing = state.m_dispGridSpacing;
  settings.snapDistance = state.m_snapDistance;
  settings.angleGrid = state.m_angleGrid;
  settings.lengthGrid = state.m_lengthGrid;
  settings.snapAxisX = state.m_snapAxisX;
  settings.snapAxisY = state.m_snapAxisY;
  settings.snapAxisFree = state.m_snapAxisFree;
  settings.snapWall = state.m_snapWall;
  // A dropped part, like a moved one, is not pulled onto its surface's own edges.
  settings.snapSurfaceEdges = state.m_snapSurfaceEdges != 0 && state.m_switch != 0 ? 1 : 0;
  settings.showImage = state.m_showImage;
  return settings;
}

COptVector3D GetToolStart(const CModelDoc& doc) { return doc.m_state.m_start; }
int32_t GetPickFilter(const CModelDoc& doc) { return doc.m_state.m_pickFilter; }
// CModelDoc::Draw begins and ends m_facing around its passes, so the answer belongs to the frame
// being drawn.
bool IsHiddenFromViewer(const CModelDoc& doc, const CVector3D& normal, const CVector3D& point) {
  return doc.m_facing.IsHidden(normal, point);
}
void SetSnapDirection(CModelDoc& doc, const CVector3D& direction) { doc.m_state.m_snapDir = direction; }
// There is one hit code for all documents, and each call of SetAxisHitCode replaces it, so it
// should be read before another hit test can set it.
int GetAxisHitCode() { return ModelModule().lastHitCode; }
void SetAxisHitCode(int code) { ModelModule().lastHitCode = code; }

CMeasureDrag GetMeasureDrag(const CModelDoc& doc) {
  CMeasureDrag drag;
  drag.dimension = doc.m_state.m_pMsrDim;
  drag.scale = doc.m_state.m_msrScale;
  drag.direction = doc.m_state.m_msrDir;
  // The shift is measured from where the drag began, not from the last move: a drag from x = 100
  // that is now at x = 130 gives 30.
  drag.pointerShift = doc.m_gui.m_pointerPos - doc.m_gui.m_dragBeginPos;
  return drag;
}

const CSlpEdg* GetSelectedSlpEdge(const CModelDoc& doc) {
  const CModelState& state = doc.m_state;
  const bool edgePicked = state.m_selSubKind == kSubKindSlpEdg || state.m_selSubKind == kSubKindSlpFrm;
  // The edge is the second entry of the selection. The size is tested before the entry is read,
  // and the type check is what makes the cast below valid; if any of the tests fails there is no
  // selected edge.
  if (!edgePicked || state.m_selection.size() < 2 || state.m_selection[1]->m_type != kTypeSlpEdg) return nullptr;
  return static_cast<const CSlpEdg*>(state.m_selection[1]);
}

void MarkMeasureChanged(CModelDoc& doc) { doc.m_state.m_measureChanged = 1; }

void SetMeasuredLength(CModelDoc& doc, double length) {
  doc.m_state.m_measureChanged = 1;
  doc.m_state.m_lengthValue.Set(length);
}

// Clearing stores kNoValue, not 0, so that an empty field differs from a measured length of 0. It
// raises the changed flag just as setting a length does.
void ClearMeasuredLength(CModelDoc& doc) {
  doc.m_state.m_measureChanged = 1;
  doc.m_state.m_lengthValue = kNoValue;
}

void NoteUnderlayImage(CModelDoc& doc, const double* north) {
  CModelState& state = doc.m_state;
  state.m_hasImage = 1;
  // Without a north angle only the presence of the image is noted, and its visibility and the
  // stored angle stay as they were. Passing a pointer lets an angle of 0 count as given.
  if (north == nullptr) return;
  state.m_showImage = 1;
  state.m_imageFlag2 = 1;
  state.m_northAngle = *north;
}

void UpdateActive(CModelDoc& doc, int withPoints) { doc.UpdateActive(withPoints); }

int RebuildAfterEdit(CModelDoc& doc, const std::vector<CElement*>& changed) { return doc.RebuildAfterEdit(changed); }
