#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Quad.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/doc/LightDoc.h"
#include "light/export/LightViewer.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/exchange/LgtQuad.h"
#include "light/solver/records/ElmClc.h"

namespace large_quad_grid {

// A patch of width x height base cells of kCell mm, beside one tiny patch
// of its plane for every 256 of its cells, which keep its grid from being
// thinned.
struct LargeGrid {
  static constexpr double kCell = 64.0;
  LargeGrid(int width, int height) : owned(std::make_unique<CLgtMsh>()), mesh(*owned) {
    const double w = width * kCell;
    const double h = height * kCell;
    mesh.AddPatch(CQuad3D(CVector2D(0, 0), CVector2D(w, 0), CVector2D(w, h), CVector2D(0, h)), nullptr);
    for (int k = 0; k <= width * height / 256; ++k) {
      const double x = 2 * k * kCell;
      mesh.AddPatch(CQuad3D(CVector2D(x, -2 * kCell), CVector2D(x + kCell, -2 * kCell), CVector2D(x + kCell, -kCell),
                            CVector2D(x, -kCell)),
                    nullptr);
    }
    pats.resize(mesh.patches.size());
    for (size_t i = 0; i < pats.size(); ++i) pats[i].SetPatch(mesh.patches[i]);
    quad.Build(mesh, pats, kCell);
  }
  static std::array<uint8_t, 3> Color(const CLgtPat&, const std::array<float, 3>&) { return {1, 2, 3}; }
  std::unique_ptr<CLgtMsh> owned;  // until a panel takes it
  CLgtMsh& mesh;
  std::vector<CElmClc> pats;
  CLgtQuad quad;
};

// Writes a viewer file of one room whose floor is the grid's mesh, which the
// floor takes over; 1 when written.
inline int WriteFloorFile(LargeGrid& grid, const std::string& path) {
  CLightDoc doc(1);
  CLgtRoom* room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
  CLgtPanel* floor = room->panels.Append(std::make_unique<CLgtPanel>(kTypeFlrPnl));
  floor->room = room;
  const double far = 512 * LargeGrid::kCell;
  floor->loops.Add(std::make_unique<CLoop3D>(CQuad3D({0, -far, 0}, {far, -far, 0}, {far, far, 0}, {0, far, 0})));
  floor->mesh = std::move(grid.owned);
  KvvLight light;
  light.meshQuad = [&](const CLgtMsh& mesh) { return &mesh == floor->mesh.get() ? &grid.quad : nullptr; };
  light.quadColor = LargeGrid::Color;
  CRC rc;
  return WriteLightViewer(doc, path, &rc, nullptr, CKvvState(), light);
}

}  // namespace large_quad_grid
