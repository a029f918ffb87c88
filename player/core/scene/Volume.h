#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/geometry/primitives/Quad.h"
#include "core/scene/viewerfile/KvvBox.h"

namespace kvv {

class CKvvPC;
class CZone;
class CZoneList;
struct CMeshElm;

// The quad of a panel cell or flat quad surface: the corners it was read
// with, else its first four positions.
CQuad3D SurfaceQuad(const CMeshElm& surface);

// A volume of a mesh group: a pick box, collision walls or floors, or a
// rectangle on a panel that may face the opposite wall and fade as a zone.
class CVolume {
 public:
  static constexpr uint8_t kPickBox = 0;
  static constexpr uint8_t kPickBoxToo = 1;
  static constexpr uint8_t kWalls = 2;
  static constexpr uint8_t kRectangle = 3;
  static constexpr uint8_t kFacingRectangle = 4;
  static constexpr uint8_t kFadeZone = 5;
  static constexpr uint8_t kFloors = 6;

  // Starts the volume of a group; `panel` (panel to world) is the frame of
  // the panel rectangle kinds and may be null.
  void Init(const CMatrix3D* panel, uint8_t kind, int32_t id);
  // A flat quad surface of the group; it takes the volume's identifier.
  void AddQuad(CMeshElm& surface, CZoneList& zones);
  // Any other surface of the group.
  void AddMesh(CMeshElm& surface, CZoneList& zones);
  // Builds the panel rectangle once the group is read.
  void Finish();
  // Tests the box's six faces; a hit records the volume, its identifier and
  // no sub-identifier. Fade zones and volumes without a valid identifier are
  // never picked.
  int Pick(CKvvPC& pc) const;

  // Identifier >= 0 without the own-quad bit.
  bool HasValidId() const;
  // The box's face quads in world coordinates, outward.
  std::array<CQuad3D, 6> BoxFaces() const;

  uint8_t hasGeometry = 0;
  uint8_t kind = 0;
  int32_t id = -1;
  CBox3F box;  // world (pick boxes) or panel coordinates (rectangles)
  bool hasPanel = false;
  CMatrix3D panel;  // panel to world
  bool hasQuad1 = false;
  bool hasQuad2 = false;
  CQuad3D quad1;
  CQuad3D quad2;
  std::vector<CQuad3D> quads;
  CZone* zone = nullptr;

 private:
  CZone* LinkZone(CMeshElm& surface, CZoneList& zones);
  CMatrix3D m_toPanel;  // world to panel
  void ExtendInPanel(const CVector3F& world);
};

// The volumes of a scene, one per mesh group that declares one.
class CVolumeList {
 public:
  // The volume at the current index, created on first use.
  CVolume& Current();
  // Moves on to the next group's volume.
  void Advance() { ++m_index; }
  // Gives each facing rectangle its image on the nearest opposite panel
  // behind it (frames panel to world), or itself reversed.
  void PlaceOnWalls(std::span<const CMatrix3D> panels);
  int Pick(CKvvPC& pc) const;

  std::vector<std::unique_ptr<CVolume>> volumes;

 private:
  size_t m_index = 0;
};

}  // namespace kvv
