#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/viewerfile/KvvBox.h"
#include "player/core/KvvScene.h"

namespace kvv {

class CPanel;

// Four corners with their normal and centre.
struct CKvvQuad {
  std::array<CVector3F, 4> corners;
  CVector3F normal;
  CVector3F centre;
  // Takes the corners and computes the normal and centre.
  void Set(const std::array<CVector3F, 4>& points);
  bool empty = true;
};

// What a mesh group declares about its meshes: a pick box (kinds 0 and 1),
// collision walls (2), a rectangle on its panel (3), with its image on the
// facing wall (4), which also fades (5), or floors (6).
class CVolume {
 public:
  static constexpr uint8_t kWalls = 2;
  static constexpr uint8_t kRectangle = 3;
  static constexpr uint8_t kFacing = 4;
  static constexpr uint8_t kFading = 5;
  static constexpr uint8_t kFloors = 6;

  CVolume(std::shared_ptr<const CPanel> panel, uint8_t kind, int32_t identifier);
  // Valid pick identifiers are not negative and have bit 30 clear.
  bool ValidId() const;
  // A flat quad of the group: it takes the identifier; the volume grows by it or collects it.
  void AddQuad(CMeshElm& mesh, const CKvvQuad& quad);
  // Any other mesh of the group.
  void AddMesh(CMeshElm& mesh);
  // Kinds 3 to 6: the box's rectangle on the panel, taken to the world.
  void Finish();
  // Kinds 4 and 5: quad 2 on the nearest panel facing quad 1 from behind, else quad 1 turned round.
  void PlaceOnWall(const std::vector<std::shared_ptr<CPanel>>& panels);

  bool hasGeometry = false;
  uint8_t kind = 0;
  int32_t identifier = -1;
  CBox3F box;  // world (kinds 0 and 1) or panel (3 to 5) bounds
  std::shared_ptr<const CPanel> panel;
  CKvvQuad quad1;
  CKvvQuad quad2;
  std::vector<CKvvQuad> quads;  // kinds 2 and 6
  bool fades = false;           // kind 5: its meshes fade as the camera comes near

 private:
  CVector3F Local(const CVector3F& p) const;
};

// The quad of a panel mesh's corners, and whether they lie flat: the
// normalised crosses at corners 0 and 2 agree within 0.999.
bool IsFlatQuad(const std::array<CVector3F, 4>& corners);

}  // namespace kvv
