/*
 * Checks how a fade zone reacts to the camera and what it then does to a material. A fixture ties
 * one volume with two opposite quads to one zone. The first test moves the camera and reads the
 * state that Update leaves in the zone; the second sets that state by hand and looks at the
 * material Apply returns.
 */
#include "player/core/scene/Zone.h"

#include <gtest/gtest.h>

#include "player/core/scene/Volume.h"

namespace kvv {
namespace {

// A fade zone on the wall y = 0 facing +y (1 m square around x = 0, z = 1400).
struct ZoneFixture {
  // The second quad has the corners of the first in the order 2, 1, 4, 3, so it covers the same
  // square but winds the other way. Zone and volume point at each other, so a fixture must stay
  // where it was built.
  ZoneFixture() {
    volume.hasPanel = true;
    volume.hasQuad1 = volume.hasQuad2 = true;
    volume.quad1.Set({-500, 0, 900}, {500, 0, 900}, {500, 0, 1900}, {-500, 0, 1900});
    volume.quad2.Set({500, 0, 900}, {-500, 0, 900}, {-500, 0, 1900}, {500, 0, 1900});
    zone = zones.Add(&volume);
    volume.zone = zone;
  }
  CVolume volume;
  CZoneList zones;
  CZone* zone = nullptr;
};

CCamera Looking(const CVector3D& eye, const CVector3D& target) {
  CCamera camera;
  camera.m_eye = eye;
  camera.m_target = target;
  return camera;
}

TEST(ZoneTest, AZoneFadesByDistanceAndAngle) {
  ZoneFixture f;
  f.volume.quad1.normal = {0.0, 1.0, 0.0};
  struct Case {
    const char* name;
    CVector3D eye;
    CVector3D target;
    bool active;
    float strength;
  };
  const Case cases[] = {
      {"just out of reach", {0, 1000.5, 1400}, {0, 0, 1400}, false, 0.0f},
      {"square at 500", {0, 500, 1400}, {0, 0, 1400}, true, 0.625f},
      {"from behind, through the second quad", {0, -500, 1400}, {0, 0, 1400}, true, 0.625f},
      {"more than 45 degrees off", {0, 500, 1400}, {600, 0, 1400}, false, 0.0f},
  };
  // The cases share one zone, so their order counts: the last follows an active one and passes
  // only if Update also resets active and strength. There the eye looks 600 sideways over 500 of
  // depth, about 50 degrees off.
  for (const Case& c : cases) {
    const bool any = f.zones.Update(Looking(c.eye, c.target));
    EXPECT_EQ(any, c.active) << c.name;
    EXPECT_EQ(f.zone->active != 0, c.active) << c.name;
    EXPECT_NEAR(f.zone->strength, c.strength, 1e-6) << c.name;
  }
}

TEST(ZoneTest, AnActiveZoneMakesItsMaterialsTransparent) {
  ZoneFixture f;
  CMaterial opaque;
  opaque.transparency = 0.0f;
  EXPECT_EQ(&f.zone->Apply(opaque), &opaque);
  f.zone->active = 1;
  f.zone->strength = 0.625f;
  // This reference is to the scratch material, so it has to be checked before the next call of
  // Apply.
  const CMaterial& faded = f.zone->Apply(opaque);
  EXPECT_EQ(faded.flags[3], 1);
  EXPECT_EQ(faded.transparency, 0.625f);
  EXPECT_EQ(opaque.flags[3], 0);
  CMaterial glass;
  glass.flags[3] = 1;
  glass.transparency = 0.3f;
  // A material that is already transparent vanishes entirely: the result is 1, not the sum 0.3 +
  // 0.625.
  EXPECT_EQ(f.zone->Apply(glass).transparency, 1.0f);
}

}  // namespace
}  // namespace kvv
