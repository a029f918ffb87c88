#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/render/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/doc/LightDoc.h"
#include "light/export/LightViewer.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"

namespace viewer_fixture {

// A lighting window's viewer file written by the lighting export: a 4 m
// square floor lit evenly on an orange background, seen from the lighting
// view above its front edge and from two more cameras, with a view icon for
// each camera.
struct LitFloorFile {
  static constexpr float kSide = 4000.0f;
  static constexpr uint8_t kLight = 40;  // the small light bytes of a computed room
  static constexpr int kCameras = 3;
  static constexpr int kIconWidth = 16;
  static constexpr int kIconHeight = 12;

  LitFloorFile(const std::filesystem::path& path, int width, int height) : doc(1) {
    auto white = std::make_unique<CMaterial>();
    white->m_color = CColor(1.0f, 1.0f, 1.0f);
    doc.materials.Append(std::move(white));
    CMaterial* material = doc.materials[0];
    CLgtRoom* room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
    CLgtPanel* floor = room->panels.Append(std::make_unique<CLgtPanel>(kTypeFlrPnl));
    floor->room = room;
    floor->loops.Add(std::make_unique<CLoop3D>(CQuad3D({0, 0, 0}, {kSide, 0, 0}, {kSide, kSide, 0}, {0, kSide, 0})));
    floor->material = material;
    auto mesh = std::make_unique<CLgtMsh>();
    mesh->mtl = material;
    mesh->points = {{0, 0, 0}, {kSide, 0, 0}, {0, kSide, 0}, {kSide, kSide, 0}};
    mesh->edges = {{1, 0, 1}, {1, 2, 3}, {1, 0, 2}, {1, 1, 3}};
    CLgtPat patch;
    patch.owner = mesh.get();
    patch.edge = {0, 1, 2, 3};
    patch.edgeFwd = {1, 1, 0, 1};
    for (size_t k = 0; k < patch.vtx.size(); ++k)
      patch.vtx[k] = CLgtVtx{CVector3F(mesh->points[k]), CVector3F(0, 0, 1)};
    mesh->patches.push_back(patch);
    floor->mesh = std::move(mesh);

    rc.SetBackColor(CColor(0.8f, 0.6f, 0.2f));
    const CVector3D centre(kSide / 2, kSide / 2, 0);
    Look(rc.camera, {kSide / 2, -kSide, kSide}, centre, width, height);
    for (const CVector3D& eye : {CVector3D(2 * kSide, kSide / 2, kSide), CVector3D(kSide / 2, 2 * kSide, kSide)}) {
      auto camera = std::make_unique<CCamera>(rc.camera);
      Look(*camera, eye, centre, width, height);
      doc.cameras.Add(std::move(camera));
    }
    auto* icons = new std::vector<CBMP*>;
    for (int i = 0; i < kCameras; ++i) {
      const std::vector<uint8_t> rgb(static_cast<size_t>(kIconWidth * kIconHeight * 3), static_cast<uint8_t>(i * 60));
      icons->push_back(new CBMP(kIconWidth, kIconHeight, rgb.data()));
    }
    CKvvState settings;
    settings.viewIcon = 1;
    KvvLight light;
    light.patchColors = [](const CLgtPat&, std::array<std::array<uint8_t, 3>, 4>& corners) {
      corners.fill({kLight, kLight, kLight});
      return true;
    };
    written = WriteLightViewer(doc, path.string(), &rc, icons, settings, light);
  }

  // A perspective camera from eye to target with clip planes around the floor.
  static void Look(CCamera& camera, const CVector3D& eye, const CVector3D& target, int width, int height) {
    constexpr double kNear = 100.0;
    constexpr double kFar = 50000.0;
    camera.SetView(kViewPerspective);
    camera.m_eye = eye;
    camera.m_target = target;
    camera.m_up = {0, 0, 1};
    camera.m_eyeDistance = (eye - target).Length();
    camera.m_near = kNear;
    camera.m_far = kFar;
    camera.SetSize(&width, &height);
  }

  CLightDoc doc;
  ::CRC rc;
  int written = 0;
};

}  // namespace viewer_fixture
