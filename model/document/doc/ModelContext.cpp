// The document's answers to what its elements ask of it (model/context/ModelContext.h).
#include "model/document/doc/ModelDoc.h"
#include "model/document/doc/ModelModule.h"
#include "model/elements/sections/sections/Slp.h"
#include "model/elements/sections/sections/SlpEdg.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/walls/Wall.h"

const CWallDef& CModelDoc::GetWallDefaults() const { return m_wallDef; }
const CColumnDef& CModelDoc::GetColumnDefaults() const { return m_columnDef; }
const CBeamDef& CModelDoc::GetBeamDefaults() const { return m_beamDef; }
const CHolDef& CModelDoc::GetHoleDefaults() const { return m_holDef; }
const CRoomDef& CModelDoc::GetRoomDefaults() const { return m_roomDef; }

// Handed out by reference, so a caller that advances the number changes the document's own
// counter.
int32_t& CModelDoc::GetNameCounter(NameCounter which) { return m_counters[which]; }

CMaterialAry& CModelDoc::GetMaterials() { return m_materials; }
CTextureAry& CModelDoc::GetTextures() { return m_textures; }
CPartsAry& CModelDoc::GetParts() { return m_parts; }
const CMaterialAry& CModelDoc::GetMaterials() const { return m_materials; }
const CTextureAry& CModelDoc::GetTextures() const { return m_textures; }
const CPartsAry& CModelDoc::GetParts() const { return m_parts; }

const std::vector<CWall*>& CModelDoc::GetWalls() const { return m_walls; }
std::vector<const CLine2D*> CModelDoc::GetWallLines() const { return CWall::LiveLines(m_walls); }
const std::vector<CColumn*>& CModelDoc::GetColumns() const { return m_columns; }
const std::vector<CRoom*>& CModelDoc::GetRooms() const { return m_rooms; }
const CWallIndex* CModelDoc::GetWallIndex() const { return m_wallIndex.get(); }
// The list takes the pointer as it is, without looking for a duplicate. The destructor deletes
// each entry, so an element must be added only once and must not be deleted elsewhere while it is
// still listed.
void CModelDoc::AddElement(CWall* wall) { m_walls.push_back(wall); }
void CModelDoc::AddElement(CColumn* column) { m_columns.push_back(column); }
void CModelDoc::AddElement(CBeam* beam) { m_beams.push_back(beam); }
void CModelDoc::AddElement(CRoom* room) { m_rooms.push_back(room); }
// Removing only unlinks the element and does not delete it. The result is 0 for null or for an
// element that is not listed, so a second call does no harm.
int CModelDoc::RemoveElement(const CWall* wall) { return RemoveWall(wall); }
int CModelDoc::RemoveElement(const CColumn* column) { return RemoveColumn(column); }
int CModelDoc::RemoveElement(const CBeam* beam) { return RemoveBeam(beam); }
void CModelDoc::ReleaseBeams(const CContainer* panel) { CBeam::LeaveCarrier(m_beams, panel); }
int CModelDoc::RemoveElement(const CRoom* room) { return RemoveRoom(room); }

CWalPln& CModelDoc::GetSharedWallPlane() { return m_walPln; }
CRomPln& CModelDoc::GetSharedRoomPlane() { return m_romPln; }
CSlp* CModelDoc::GetGroundSection() const { return m_groundSlp.get(); }
CSlp* CModelDoc::GetFloorSection() const { return m_floorSlp.get(); }
CSlp* CModelDoc::GetCeilingSection() const { return m_ceilingSlp.get(); }

// The settings are a copy, so a later change of the state does not reach a caller that kept them.
// Most fields pass straight through, but snapping to surface edges needs both its own flag and
// m_switch: flags 1 and 0 give 0, and 2 and 1 give 1.
CInputSettings CModelDoc::GetInputSettings() const {
  const CModelState& state = m_state;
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

COptVector3D CModelDoc::GetToolStart() const { return m_state.m_start; }
int32_t CModelDoc::GetPickFilter() const { return m_state.m_pickFilter; }
bool CModelDoc::IsHiddenFromViewer(const CVector3D& normal, const CVector3D& point) const {
  return m_facing.IsHidden(normal, point);
}
void CModelDoc::SetSnapDirection(const CVector3D& direction) { m_state.m_snapDir = direction; }
// The code is read from the module's record, not from this document's state.
int CModelDoc::GetAxisHitCode() const { return ModelModule().lastHitCode; }

CMeasureDrag CModelDoc::GetMeasureDrag() const {
  CMeasureDrag drag;
  drag.dimension = m_state.m_pMsrDim;
  drag.scale = m_state.m_msrScale;
  drag.direction = m_state.m_msrDir;
  // The shift is the pointer's present position less the one where the drag began: from (100, 50)
  // to (130, 40) it is (30, -10).
  drag.pointerShift = m_gui.m_pointerPos - m_gui.m_dragBeginPos;
  return drag;
}

const CSlpEdg* CModelDoc::GetSelectedSlpEdge() const {
  const CModelState& state = m_state;
  // The sub-kind tells whether an edge was picked, and the edge itself is the second entry of the
  // selection. The size is tested before that entry is read, and its type before the cast, so a
  // selection of one element or one with another kind in second place gives null.
  const bool edgePicked = state.m_selSubKind == kSubKindSlpEdg || state.m_selSubKind == kSubKindSlpFrm;
  if (!edgePicked || state.m_selection.size() < 2 || state.m_selection[1]->m_type != kTypeSlpEdg) return nullptr;
  return static_cast<const CSlpEdg*>(state.m_selection[1]);
}

void CModelDoc::MarkMeasureChanged() { m_state.m_measureChanged = 1; }

// A measured length is offered to the host's measure field, which takes a
// typed distance only while one is.
void CModelDoc::SetMeasuredLength(double length) {
  // All three fields belong together: the mark tells of a change, the flag says that a length is
  // on offer, and the value carries it. ClearMeasuredLength sets the same three back.
  m_state.m_measureChanged = 1;
  m_state.m_valueShown = 1;
  m_state.m_lengthValue.Set(length);
}

void CModelDoc::ClearMeasuredLength() {
  // Taking the length away is a change as well, so the mark is raised here too and not lowered.
  m_state.m_measureChanged = 1;
  m_state.m_valueShown = 0;
  m_state.m_lengthValue = kNoValue;
}

void CModelDoc::NoteUnderlayImage(const double* north) {
  CModelState& state = m_state;
  // The image is noted in either case. With a null north the call ends here, and the show flag,
  // the floor's transparency and the north angle keep their values; the pointer is read only after
  // that test.
  state.m_hasImage = 1;
  if (north == nullptr) return;
  // The picture the wizard lays is shown, and the floor, made transparent
  // over it, says so in the byte the file keeps.
  state.m_showImage = 1;
  state.m_floorTransparent = 1;
  state.m_northAngle = *north;
}
