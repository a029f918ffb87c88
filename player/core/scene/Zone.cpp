/*
 * Fades panels near the camera and picks their quads. CZoneList::Update decides from the camera
 * which zones are active and how strongly, and CZone::Apply then reads that state to alter a
 * material. Both Update and Pick skip a zone until its volume has its two quads, so volumes must
 * be finished and placed on the walls first.
 */
#include "player/core/scene/Zone.h"

#include <algorithm>
#include <cmath>

#include "player/core/scene/PickContext.h"
#include "player/core/scene/Volume.h"

namespace kvv {

namespace {

constexpr double kFadeReach = 1000.0;   // mm: zones farther than this stay
constexpr double kFadeMaxAngle = 45.0;  // degrees off square
constexpr double kFadeBase = 0.25;      // strength at the edge of the reach
constexpr double kFadeRise = 0.75;      // added as the eye comes to the quad
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr uint8_t kTransparentFlag = 3;  // index of the transparent flag

}  // namespace

const CMaterial& CZone::Apply(const CMaterial& material) const {
  if (!active) return material;
  // One scratch material serves all zones: the returned reference holds only until the next active
  // zone's Apply, and the caller's material stays untouched.
  static CMaterial scratch;
  scratch = material;
  const bool wasTransparent = scratch.flags[kTransparentFlag] != 0;
  scratch.flags[kTransparentFlag] = 1;
  scratch.transparency = wasTransparent ? 1.0f : strength;
  return scratch;
}

CZone* CZoneList::Add(const CVolume* volume) {
  zones.push_back(std::make_unique<CZone>());
  zones.back()->volume = volume;
  return zones.back().get();
}

bool CZoneList::Update(const CCamera& camera) {
  CVector3D view = camera.m_target - camera.m_eye;
  view.Normalize();
  bool any = false;
  for (const auto& zone : zones) {
    // Cleared before the tests, so a zone that drops out of reach does not keep its last strength.
    zone->active = 0;
    zone->strength = 0.0f;
    const CVolume* volume = zone->volume;
    if (!volume || !volume->hasPanel || !volume->hasQuad1 || !volume->hasQuad2) continue;
    const CVector3D& w = volume->quad1.normal;
    // Takes the quad whose normal points against the view, the one turned towards the eye.
    const CQuad3D& quad = view.Dot(w) < 0.0 ? volume->quad1 : volume->quad2;
    const double d = (quad.GetCenter() - camera.m_eye).Length();
    if (d > kFadeReach) continue;
    // Rounding can lift the product just above 1, where acos gives no number; the absolute value
    // treats both sides alike.
    const double angle = std::acos(std::min(1.0, std::abs(view.Dot(w)))) * kDegreesPerRadian;
    if (angle > kFadeMaxAngle) continue;
    zone->active = 1;
    // At 500 mm and 22.5 degrees: (0.25 + 0.75 * 0.5) * 0.5 = 0.3125.
    zone->strength =
        static_cast<float>((kFadeBase + kFadeRise * (1.0 - d / kFadeReach)) * (1.0 - angle / kFadeMaxAngle));
    any = true;
  }
  return any;
}

const CQuad3D* CZoneList::Pick(CKvvPC& pc) const {
  const CQuad3D* result = nullptr;
  for (const auto& zone : zones) {
    const CVolume* volume = zone->volume;
    if (!volume || !volume->hasQuad1 || !volume->hasQuad2) continue;
    const bool first = volume->quad1.HitTest(&pc) != 0;
    const bool second = volume->quad2.HitTest(&pc) != 0;
    // Both quads are tested first; the second wins if both are hit, and a later zone's hit
    // replaces an earlier one.
    if (second) {
      result = &volume->quad2;
    } else if (first) {
      result = &volume->quad1;
    }
  }
  return result;
}

}  // namespace kvv
