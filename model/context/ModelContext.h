#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/primitives/OptValue.h"
#include "core/geometry/primitives/Vector.h"

class CBeam;
class CBeamDef;
class CColumn;
class CColumnDef;
class CElement;
class CHolDef;
class CMaterial;
class CMaterialAry;
class CModelDoc;
class CPartsAry;
class CRomPln;
class CRoom;
class CRoomDef;
class CSlp;
class CSlpEdg;
class CTextureAry;
class CWalPln;
class CWall;
class CWallDef;

// What the elements need of the document they belong to. The elements sit
// below the document: they hold it as an opaque CModelDoc and reach it only
// through this header, which the document provides (model/doc/ModelContext.cpp).
// CModelDoc derives from CModelContext, so these names are its names too.
struct CModelContext {
  static constexpr int kDefaultMaterialCount = 10;
  // The default materials, in the order of their files.
  enum DefaultMaterial {
    kMtlInnerWall,
    kMtlColumn,
    kMtlBeam,
    kMtlOuterWall,
    kMtlFloor,
    kMtlCeiling,
    kMtlSkirting,
    kMtlCornice,
    kMtlSection,
    kMtlDrawing,
  };
  // The running counters that number new elements' names.
  enum NameCounter {
    kCountWall,
    kCountColumn,
    kCountBeam,
    kCountHole,
    kCountRoom,
    kCountLightPanel,
    kCountCamera,
    kNameCounterCount,
  };
  // The transparency of the floor material while a picture lies under it.
  static constexpr float kFloorTransparency = 0.5f;
  // Section kinds (the sub-kind byte of a section).
  static constexpr int kSlpGround = 11;
  static constexpr int kSlpFloor = 12;
  static constexpr int kSlpCeiling = 13;
};

// The document that element constructors build for: the document being
// loaded, else the active document, or null.
CModelDoc* CurrentModelDoc();

// The document's defaults. A default material is null without a document or
// in a document made without them.
CMaterial* GetDefaultMaterial(const CModelDoc* doc, CModelContext::DefaultMaterial which);
const CWallDef& GetWallDefaults(const CModelDoc& doc);
const CColumnDef& GetColumnDefaults(const CModelDoc& doc);
const CBeamDef& GetBeamDefaults(const CModelDoc& doc);
const CHolDef& GetHoleDefaults(const CModelDoc& doc);
const CRoomDef& GetRoomDefaults(const CModelDoc& doc);
// The counter that numbers the names of one kind of element.
int32_t& GetNameCounter(CModelDoc& doc, CModelContext::NameCounter which);

// The libraries that panel records index into.
CMaterialAry& GetMaterials(CModelDoc& doc);
CTextureAry& GetTextures(CModelDoc& doc);
CPartsAry& GetParts(CModelDoc& doc);
const CMaterialAry& GetMaterials(const CModelDoc& doc);
const CTextureAry& GetTextures(const CModelDoc& doc);
const CPartsAry& GetParts(const CModelDoc& doc);

// The element lists the document owns. An element joins its list when it is
// made for the document and leaves it when it is destroyed (1 when it was there).
const std::vector<CWall*>& GetWalls(const CModelDoc& doc);
const std::vector<CColumn*>& GetColumns(const CModelDoc& doc);
const std::vector<CRoom*>& GetRooms(const CModelDoc& doc);
void AddElement(CModelDoc& doc, CWall* wall);
void AddElement(CModelDoc& doc, CColumn* column);
void AddElement(CModelDoc& doc, CBeam* beam);
void AddElement(CModelDoc& doc, CRoom* room);
int RemoveElement(CModelDoc& doc, const CWall* wall);
int RemoveElement(CModelDoc& doc, const CColumn* column);
int RemoveElement(CModelDoc& doc, const CBeam* beam);
int RemoveElement(CModelDoc& doc, const CRoom* room);

// The shared surface planes (walls; floors, ceilings and beams) and the
// common ground, floor and ceiling sections.
CWalPln& GetSharedWallPlane(CModelDoc& doc);
CRomPln& GetSharedRoomPlane(CModelDoc& doc);
CSlp* GetGroundSection(const CModelDoc& doc);
CSlp* GetFloorSection(const CModelDoc& doc);
CSlp* GetCeilingSection(const CModelDoc& doc);

// The input settings that elements read: grids, snap switches and whether
// the underlay picture is shown.
struct CInputSettings {
  double gridSpacing = 0.0;
  double dispGridSpacing = 0.0;
  double snapDistance = 0.0;
  double angleGrid = 0.0;  // degrees
  double lengthGrid = 0.0;
  uint8_t snapAxisX = 0;  // vertical reference lines
  uint8_t snapAxisY = 0;  // horizontal reference lines
  uint8_t snapAxisFree = 0;
  uint8_t snapWall = 0;  // wall centre lines
  uint8_t snapSurfaceEdges = 0;
  uint8_t showImage = 0;  // the underlay picture is shown
};
CInputSettings GetInputSettings(const CModelDoc& doc);
// Whether the frame being drawn shows its viewer the back or the edge of a
// flat polygon of this unit normal through this point (never outside a frame).
bool IsHiddenFromViewer(const CModelDoc& doc, const CVector3D& normal, const CVector3D& point);
// The point where the current tool began; unset when none.
COptVector3D GetToolStart(const CModelDoc& doc);
// The host's pick filter.
int32_t GetPickFilter(const CModelDoc& doc);
// Remembers the direction of the last snap.
void SetSnapDirection(CModelDoc& doc, const CVector3D& direction);
// The hit code of the last pick of a reference line: which part a highlighted line shows.
int GetAxisHitCode();
void SetAxisHitCode(int code);

// The measuring line. A drag of a measuring dimension: the dimension being
// dragged (null when none), its screen scale and direction, and how far the
// pointer moved since the drag began, in window units.
struct CMeasureDrag {
  const CElement* dimension = nullptr;
  CVector2D scale;
  CVector2D direction;
  CVector2D pointerShift;
};
CMeasureDrag GetMeasureDrag(const CModelDoc& doc);
// The picked section edge when the selection is a section's edge or frame; null otherwise.
const CSlpEdg* GetSelectedSlpEdge(const CModelDoc& doc);
// Tell the host that the measurement changed, with its new length or none.
void MarkMeasureChanged(CModelDoc& doc);
void SetMeasuredLength(CModelDoc& doc, double length);
void ClearMeasuredLength(CModelDoc& doc);

// A picture now lies under the main plane; with a north angle it is shown.
void NoteUnderlayImage(CModelDoc& doc, const double* north);

// The requests elements make of their document: the selection update and
// the structure rebuild after elements on a moved reference line moved.
void UpdateActive(CModelDoc& doc, int withPoints);
int RebuildAfterEdit(CModelDoc& doc, const std::vector<CElement*>& changed);
