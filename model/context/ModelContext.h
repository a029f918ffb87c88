#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/primitives/OptValue.h"
#include "core/geometry/primitives/Vector.h"

class CBeam;
class CBeamDef;
class CColumn;
class CColumnDef;
class CContainer;
class CElement;
class CHolDef;
class CLine2D;
class CMaterial;
class CMaterialAry;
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
class CWallIndex;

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

// A drag of the measuring line's dimension: the dimension being
// dragged (null when none), its screen scale and direction, and how far the
// pointer moved since the drag began, in window units.
struct CMeasureDrag {
  const CElement* dimension = nullptr;
  CVector2D scale;
  CVector2D direction;
  CVector2D pointerShift;
};

// What the elements need of the document they belong to. The elements sit
// below the document: they hold it as this interface, which the document
// implements (model/document/doc/ModelContext.cpp), so that they build and test
// without it.
class CModelContext {
 public:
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

  virtual ~CModelContext() = default;

  // The document's defaults. A default material is null in a document made
  // without them.
  virtual CMaterial* GetDefaultMaterial(DefaultMaterial which) const = 0;
  virtual const CWallDef& GetWallDefaults() const = 0;
  virtual const CColumnDef& GetColumnDefaults() const = 0;
  virtual const CBeamDef& GetBeamDefaults() const = 0;
  virtual const CHolDef& GetHoleDefaults() const = 0;
  virtual const CRoomDef& GetRoomDefaults() const = 0;
  // The counter that numbers the names of one kind of element.
  virtual int32_t& GetNameCounter(NameCounter which) = 0;

  // The libraries that panel records index into.
  virtual CMaterialAry& GetMaterials() = 0;
  virtual CTextureAry& GetTextures() = 0;
  virtual CPartsAry& GetParts() = 0;
  virtual const CMaterialAry& GetMaterials() const = 0;
  virtual const CTextureAry& GetTextures() const = 0;
  virtual const CPartsAry& GetParts() const = 0;

  // The element lists the document owns. An element joins its list when it
  // is made for the document and leaves it when it is destroyed (1 when it
  // was there).
  virtual const std::vector<CWall*>& GetWalls() const = 0;
  virtual const std::vector<CColumn*>& GetColumns() const = 0;
  virtual const std::vector<CRoom*>& GetRooms() const = 0;
  // The centre lines of the live walls, which input points on the main plane
  // snap to.
  virtual std::vector<const CLine2D*> GetWallLines() const = 0;
  // The index of the walls by place while a structure rebuild holds one; null otherwise.
  virtual const CWallIndex* GetWallIndex() const { return nullptr; }
  virtual void AddElement(CWall* wall) = 0;
  virtual void AddElement(CColumn* column) = 0;
  virtual void AddElement(CBeam* beam) = 0;
  virtual void AddElement(CRoom* room) = 0;
  virtual int RemoveElement(const CWall* wall) = 0;
  virtual int RemoveElement(const CColumn* column) = 0;
  virtual int RemoveElement(const CBeam* beam) = 0;
  // The panel is going: the beams it carries stay in the list, left without
  // a carrier and without their placement there.
  virtual void ReleaseBeams(const CContainer* panel) = 0;
  virtual int RemoveElement(const CRoom* room) = 0;

  // The shared surface planes (walls; floors, ceilings and beams) and the
  // common ground, floor and ceiling sections.
  virtual CWalPln& GetSharedWallPlane() = 0;
  virtual CRomPln& GetSharedRoomPlane() = 0;
  virtual CSlp* GetGroundSection() const = 0;
  virtual CSlp* GetFloorSection() const = 0;
  virtual CSlp* GetCeilingSection() const = 0;

  virtual CInputSettings GetInputSettings() const = 0;
  // Whether the frame being drawn shows its viewer the back or the edge of a
  // flat polygon of this unit normal through this point (never outside a frame).
  virtual bool IsHiddenFromViewer(const CVector3D& normal, const CVector3D& point) const = 0;
  // The point where the current tool began; unset when none.
  virtual COptVector3D GetToolStart() const = 0;
  // The host's pick filter.
  virtual int32_t GetPickFilter() const = 0;
  // Remembers the direction of the last snap.
  virtual void SetSnapDirection(const CVector3D& direction) = 0;
  // The hit code of the last pick of a reference line: which part a
  // highlighted line shows.
  virtual int GetAxisHitCode() const = 0;

  // The measuring line: the drag of its dimension, the picked section edge
  // when the selection is a section's edge or frame (null otherwise), and
  // telling the host that the measurement changed, with its new length or
  // none.
  virtual CMeasureDrag GetMeasureDrag() const = 0;
  virtual const CSlpEdg* GetSelectedSlpEdge() const = 0;
  virtual void MarkMeasureChanged() = 0;
  virtual void SetMeasuredLength(double length) = 0;
  virtual void ClearMeasuredLength() = 0;

  // A picture now lies under the main plane; with a north angle it is shown
  // and the floor over it is transparent.
  virtual void NoteUnderlayImage(const double* north) = 0;

  // The requests elements make of their document: the selection update and
  // the structure rebuild after elements on a moved reference line moved.
  virtual void UpdateActive(int withPoints) = 0;
  virtual int RebuildAfterEdit(const std::vector<CElement*>& changed) = 0;
};

// A default material of the context; null without one.
inline CMaterial* DefaultMaterialOf(const CModelContext* context, CModelContext::DefaultMaterial which) {
  return context != nullptr ? context->GetDefaultMaterial(which) : nullptr;
}

// The context that element constructors build for: the document being
// loaded, else the active document, or null. The document module names its
// source once (SetCurrentContextSource); until then there is none.
CModelContext* CurrentModelContext();
using ContextSource = CModelContext* (*)();
void SetCurrentContextSource(ContextSource source);
