#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/doc/LightDoc.h"
#include "light/export/ComputedLight.h"
#include "light/export/LightViewer.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/driver/LgtClc.h"
#include "testing/PointLamp.h"

namespace viewer_fixture {

// A lighting window's viewer file written by the lighting export: a 4 m
// square floor lit evenly on an orange background, seen from the lighting
// view above its front edge and from two more cameras, with a view icon for
// each camera; with `walking` every camera walks.
struct LitFloorFile {
  static constexpr float kSide = 4000.0f;
  static constexpr uint8_t kCornerGrey = 160;  // the colour its patch corners show
  static constexpr int kCameras = 3;
  static constexpr int kIconWidth = 16;
  static constexpr int kIconHeight = 12;

  LitFloorFile(const std::filesystem::path& path, int width, int height, bool walking = false) : doc(1) {
    AddFloor(doc);
    rc.SetBackColor(CColor(0.8f, 0.6f, 0.2f));
    const CVector3D centre(kSide / 2, kSide / 2, 0);
    Look(rc.camera, {kSide / 2, -kSide, kSide}, centre, width, height);
    for (const CVector3D& eye : {CVector3D(2 * kSide, kSide / 2, kSide), CVector3D(kSide / 2, 2 * kSide, kSide)}) {
      auto camera = std::make_unique<CCameraElm>(rc.camera);
      Look(camera->m_camera, eye, centre, width, height);
      camera->m_camera.m_fixedDistance = walking ? 1 : 0;
      doc.cameras.Add(std::move(camera));
    }
    rc.camera.m_fixedDistance = walking ? 1 : 0;
    auto* icons = new std::vector<CBMP*>;
    for (int i = 0; i < kCameras; ++i) {
      const std::vector<uint8_t> rgb(static_cast<size_t>(kIconWidth * kIconHeight * 3), static_cast<uint8_t>(i * 60));
      icons->push_back(new CBMP(kIconWidth, kIconHeight, rgb.data()));
    }
    CKvvState settings;
    settings.viewIcon = 1;
    KvvLight light;
    light.patchColors = [](const CLgtPat&, std::array<std::array<uint8_t, 3>, 4>& corners) {
      corners.fill({kCornerGrey, kCornerGrey, kCornerGrey});
      return true;
    };
    written = WriteLightViewer(doc, path.string(), &rc, icons, settings, light);
  }

  // The white 4 m square floor of one patch in the document's first room.
  static CLgtPanel* AddFloor(CLightDoc& doc) {
    auto white = std::make_unique<CMaterial>();
    white->m_color = CColor(1.0f, 1.0f, 1.0f);
    doc.materials.Append(std::move(white));
    CLgtRoom* room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
    return AddSquare(*room, doc.materials[0], {0, 0, 0}, kSide);
  }

  // A floor panel of one square patch facing up, its first corner at `origin`.
  static CLgtPanel* AddSquare(CLgtRoom& room, CMaterial* material, const CVector3D& origin, float side) {
    return AddPanel(room, material, nullptr, kTypeFlrPnl, origin, {side, 0, 0}, {0, side, 0}, nullptr);
  }

  // A panel of one patch from origin along x and y; with a frame, its pattern
  // is laid by that frame, which takes the world into the panel's plane.
  static CLgtPanel* AddPanel(CLgtRoom& room, CMaterial* material, CTexture* texture, int8_t type,
                             const CVector3D& origin, const CVector3D& x, const CVector3D& y, const CMatrix3D* frame) {
    CLgtPanel* panel = room.panels.Append(std::make_unique<CLgtPanel>(type));
    panel->room = &room;
    panel->loops.Add(std::make_unique<CLoop3D>(CQuad3D(origin, origin + x, origin + x + y, origin + y)));
    panel->material = material;
    panel->texture = texture;
    auto mesh = std::make_unique<CLgtMsh>();
    mesh->mtl = material;
    mesh->txt = texture;
    if (frame != nullptr) {
      panel->matrix = *frame;
      mesh->placement = &panel->matrix;
    }
    mesh->points = {origin, origin + x, origin + y, origin + x + y};
    mesh->edges = {{1, 0, 1}, {1, 2, 3}, {1, 0, 2}, {1, 1, 3}};
    CLgtPat patch;
    patch.owner = mesh.get();
    patch.edge = {0, 1, 2, 3};
    patch.edgeFwd = {1, 1, 0, 1};
    const CVector3F normal = CVector3F(x.Cross(y).GetUnit());
    for (size_t k = 0; k < patch.vtx.size(); ++k) patch.vtx[k] = CLgtVtx{CVector3F(mesh->points[k]), normal};
    mesh->patches.push_back(patch);
    panel->mesh = std::move(mesh);
    return panel;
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

// A computed room as the lighting window exports it: a brown floor lit by a
// lamp above it, or a glowing square panel lying on the floor, calculated
// with the display mapping adjusted to its light, written with the calculation's light and seen from
// the lighting view's camera high above the floor, which fills the middle of the view.
struct ComputedFloorFile {
  static constexpr float kCandela = 2000.0f;
  static constexpr float kLampHeight = 2400.0f;
  static constexpr float kPanelHeight = 10.0f;  // just above the floor
  static constexpr float kGlow = 1000.0f;       // the panel's emission, bright against the lamp

  ComputedFloorFile(const std::filesystem::path& path, int width, int height, bool glowing) : doc(1) {
    constexpr float kSide = LitFloorFile::kSide;
    floor = LitFloorFile::AddFloor(doc);
    doc.materials[0]->m_color = CColor(0.5f, 0.35f, 0.2f);
    if (glowing) AddGlowingPanel();
    AddPointLamp(doc, doc.rooms[0], CVector3F(kSide / 2, kSide / 2, kLampHeight), kCandela);
    doc.state.setup.useDaylight = 0;  // no sun, whatever the clock says
    // One step: the panel's shot when it glows, else the lamp's.
    computed = doc.Prepare(nullptr) == 1 && doc.clc->Calc(1, 1) == 1;
    // The brightness adjusted to the computed light, as the lighting window's tool does.
    if (computed) doc.clc->AdjustDisplay();
    LitFloorFile::Look(rc.camera, {kSide / 2, kSide / 4, kSide}, {kSide / 2, kSide / 2, 0}, width, height);
    const CKvvState settings;
    written = WriteLightViewer(doc, path.string(), &rc, new std::vector<CBMP*>, settings, ViewerLight(doc, settings));
  }

  // A surface that gives light has no light of its own to refine: its
  // mesh keeps the colours of its patch corners.
  void AddGlowingPanel() {
    constexpr float kSide = LitFloorFile::kSide;
    auto glow = std::make_unique<CMaterial>();
    glow->m_color = CColor(1.0f, 0.9f, 0.7f);
    glow->m_emissionOn = 1;
    glow->m_emission = kGlow;
    CMaterial* glowing = glow.get();
    doc.materials.Append(std::move(glow));
    panel = LitFloorFile::AddSquare(*doc.rooms[0], glowing, {kSide / 4, kSide / 4, kPanelHeight}, kSide / 2);
  }

  CLightDoc doc;
  CLgtPanel* floor = nullptr;
  CLgtPanel* panel = nullptr;
  ::CRC rc;
  bool computed = false;
  int written = 0;
};

}  // namespace viewer_fixture
