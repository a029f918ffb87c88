#pragma once

#include <cstdint>

#include "core/geometry/primitives/Vector.h"

class CCamera;

// What a pick test hit, in the context's hitKind. Element classes store their
// own codes there as well.
inline constexpr int kHitKindNone = 0;
inline constexpr int kHitKindPoint = 2;      // a point of a loop
inline constexpr int kHitKindSegment = 4;    // a segment or an edge
inline constexpr int kHitKindLoopFace = 10;  // the face of a loop

// The distance that a fresh pick starts from: any hit is nearer or equal.
inline constexpr double kNoPickDistance = 1e10;

// A segment is picked within this many pixels of its projection; picks of
// lines and thin elements allow the pointer the same slack.
inline constexpr double kPickNearPixels = 5.0;

// The pointer position of a view and the result of the pick tests run against
// it: each primitive projects itself with the context's camera, tests the
// pointer in window pixels and records itself when it lies nearer along the
// pick ray than the best hit so far.
class CPC {
 public:
  // pickMode values and bits.
  static constexpr uint8_t kPointSet = 1;
  static constexpr uint8_t kPickOwnShapes = 0x08;  // a part answers for its own shapes only
  static constexpr uint8_t kPickAttachedParts = 0x10;
  // faceFlags bits.
  static constexpr uint8_t kFrontFaces = 1;
  static constexpr uint8_t kBackFaces = 2;
  static constexpr uint8_t kEdgesFirst = 4;
  // planeSource values; any other value means the document's main work plane.
  static constexpr uint8_t kPlaneOfSelection = 2;
  static constexpr uint8_t kPlaneOfKeptElement = 3;

  CPC() = default;

  // Stores the pointer position in window pixels, y downwards.
  void SetPoint(int x, int y);
  // Forgets the hit before a round of tests; hitPoint and hitNormal keep
  // their values.
  void ResetHit();

  uint8_t pickMode = 0;
  uint8_t faceFlags = 0;
  uint8_t planeSource = 0;
  uint8_t refSnap = 1;  // tool input snaps to reference lines
  CVector2D point;
  // Unused; kept in their place among the context's fields.
  CVector2D reservedPoint;
  double reservedTolerance = 0.001;
  // The camera of the view's render context; the pick tests need it set.
  const CCamera* camera = nullptr;
  uint8_t hit = 0;
  CVector3D hitPoint;
  const void* hitItem = nullptr;  // sub-item of the hit element
  CVector3D hitNormal;
  CVector2D snapDir;              // unit direction from the snapped to the raw point
  CVector3D snapPoint;            // snapped point in plane coordinates
  double best = kNoPickDistance;  // distance along the pick ray of the nearest hit
  double second = kNoPickDistance;
  int hitType = 0;  // element type code of the hit element
  int hitKind = kHitKindNone;
  void* hitElement = nullptr;
  const void* hitObject = nullptr;  // the primitive hit: segment, loop or loop point
  // Window-pixel vector whose dot product with a pointer displacement gives
  // the displacement in model units along the hit handle's drag direction.
  CVector2D dragFactor;
  // What the parts editor's attachment test leaves out: corners and edges
  // (bit 0), the area (bit 1).
  uint8_t attachFlags = 0;
};
