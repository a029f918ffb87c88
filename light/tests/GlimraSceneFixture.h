/*
 * Builds a complete small document in memory, together with the light callbacks that the export
 * asks for colours. The constructor fills doc from the materials down to the cameras and then sets
 * light.recordLight, so a test can export at once or first change either member. light.lampDimming
 * is left unset, and a test that wants the spot lamp written sets it.
 */
#pragma once

// A small lit light document for the tests of the text scene export.
#include <array>
#include <memory>
#include <vector>

#include "core/scene/element/ElementType.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/surface/Material.h"
#include "light/doc/LightDoc.h"
#include "light/export/GlimraScene.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"

namespace glimra_scene_fixture {

// Every vertex lies in the plane z = 0 and faces up, so the expected text needs only x and y.
inline CLgtVtx Vertex(float x, float y) {
  CLgtVtx v;
  v.pos = CVector3F(x, y, 0.0f);
  v.normal = CVector3F(0.0f, 0.0f, 1.0f);
  return v;
}

// An unnamed room with a floor of one patch and an unnamed part of one
// triangle, a spot lamp, eleven cameras and no stored view state.
struct GlimraFixture {
  GlimraFixture() : doc(1) {
    doc.materials.Append(std::make_unique<CMaterial>());
    CLgtRoom* room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
    CLgtPanel* floor = room->panels.Append(std::make_unique<CLgtPanel>(kTypeFlrPnl));
    floor->GetTreeInfo()->SetName("床");
    floor->room = room;
    floor->mesh = std::make_unique<CLgtMsh>();
    CLgtPat patch;
    // Corners go row by row, (0, 0) and (1000, 0) before (0, 1000) and (1000, 1000), not round the
    // outline.
    patch.vtx = {Vertex(0, 0), Vertex(1000, 0), Vertex(0, 1000), Vertex(1000, 1000)};
    floor->mesh->patches.push_back(patch);
    CLgtAtc* part = floor->parts.Append(std::make_unique<CLgtAtc>(kCategoryAtc, kTypePrt));
    part->mesh = std::make_unique<CLgtMsh>();
    CLgtPgn record;
    record.faceSizes = {3};
    record.indices = {0, 1, 2};
    record.vtx = {Vertex(0, 0), Vertex(10, 0), Vertex(0, 10)};
    record.mtl = doc.materials[0];
    part->mesh->pgns.push_back(record);
    auto spot = std::make_unique<CLamp>();
    spot->GetTreeInfo()->SetName("スポット");
    spot->m_distribution = CLamp::kDistributionSpot;
    spot->m_spotExponent = 1.0f;
    // Read as radians, 0.5 is 28.65 degrees; the cutAngle of 57.3 that the test expects is twice
    // that.
    spot->m_cutoff = 0.5f;
    CLampItem item;
    item.lamp = doc.lamps.Add(std::move(spot));
    doc.lampItems.push_back(item);
    // Eleven is more than the nine Memory blocks the test expects. The x coordinate tells the
    // cameras apart, and the first looks at the origin.
    for (int i = 0; i < 11; ++i) {
      auto camera = std::make_unique<CCameraElm>();
      camera->m_camera.m_target = {static_cast<double>(i), 0, 0};
      camera->m_camera.m_eye = {static_cast<double>(i), -1000, 0};
      doc.cameras.Add(std::move(camera));
    }
    // One entry per vertex in both lists. The values differ between colours and radiance, so the
    // exported numbers show which list was used.
    light.recordLight = [](const CLgtPgn& pgn, std::vector<std::array<float, 3>>& colours,
                           std::vector<std::array<float, 3>>& radiance) {
      colours.assign(pgn.vtx.size(), {0.5f, 0.25f, 1.0f});
      radiance.assign(pgn.vtx.size(), {2.0f, 1.0f, 4.0f});
      return true;
    };
  }
  CLightDoc doc;
  GlimraLight light;
};

}  // namespace glimra_scene_fixture
