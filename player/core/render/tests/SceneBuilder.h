#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "player/core/scene/KvvParts.h"
#include "player/core/scene/KvvScene.h"
#include "player/core/tree/KvvObjectTree.h"

// Hand-made viewer scenes for the renderer's tests: rooms of coloured quads
// and boxes, in millimetres, z up.
namespace render_test {

using Corners = std::array<CVector3F, 4>;

// A quad mesh, counter-clockwise seen from its front; every corner takes
// the colour; alpha below 255 makes it see-through, extra above 0 a mirror.
inline kvv::CMeshElm& AddQuad(kvv::CKvvScene& scene, const Corners& c, kvv::Rgb rgb, uint8_t alpha = 255,
                              uint8_t extra = 0, bool panelCell = true) {
  auto mesh = std::make_unique<kvv::CMeshElm>();
  mesh->positions.assign(c.begin(), c.end());
  const CVector3F n = (c[1] - c[0]).Cross(c[3] - c[0]).Unit();
  mesh->normals.assign(4, n);
  mesh->texCoords = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  mesh->shadedColors.assign(4, rgb);
  mesh->rawColors = mesh->shadedColors;
  mesh->faceSizes = {4};
  mesh->indices = {0, 1, 2, 3};
  mesh->color = {rgb[0], rgb[1], rgb[2], alpha};
  mesh->extra = extra;
  mesh->panelCell = panelCell;
  mesh->flatQuad = panelCell;
  mesh->quad = c;
  scene.meshes.push_back(std::move(mesh));
  return *scene.meshes.back();
}

// A lit box mesh of twelve triangles over eight shared corners.
inline kvv::CMeshElm& AddBox(kvv::CKvvScene& scene, const CVector3F& lo, const CVector3F& hi, kvv::Rgb rgb) {
  auto mesh = std::make_unique<kvv::CMeshElm>();
  for (int i = 0; i < 8; ++i) {
    mesh->positions.emplace_back((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
  }
  // Faces counter-clockwise seen from outside, split along one diagonal.
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    for (int t : {f[0], f[1], f[2], f[0], f[2], f[3]}) mesh->indices.push_back(t);
    mesh->faceSizes.push_back(3);
    mesh->faceSizes.push_back(3);
  }
  const CVector3F centre = (lo + hi) * 0.5f;
  for (const CVector3F& p : mesh->positions) mesh->normals.push_back((p - centre).Unit());
  mesh->color = {rgb[0], rgb[1], rgb[2], 255};
  mesh->lit = true;
  scene.meshes.push_back(std::move(mesh));
  return *scene.meshes.back();
}

// A checker texture of two colours, side x side pixels in squares of cell,
// the top-left square (the last rows' first) of colour a.
inline kvv::CTexture& AddChecker(kvv::CKvvScene& scene, int side, int cell, kvv::Rgb a, kvv::Rgb b) {
  auto t = std::make_unique<kvv::CTexture>();
  t->width = side;
  t->height = side;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const kvv::Rgb& c = ((x / cell + (side - 1 - y) / cell) % 2 == 0) ? a : b;
      t->rgba.insert(t->rgba.end(), {c[0], c[1], c[2], 255});
    }
  }
  scene.textures.push_back(std::move(t));
  return *scene.textures.back();
}

inline constexpr float kRoomX = 4000.0f;
inline constexpr float kRoomY = 3000.0f;
inline constexpr float kRoomZ = 2400.0f;

// A box room seen from inside: floor, four walls and ceiling as panel
// cells facing in, each in its own colour.
inline void AddRoom(kvv::CKvvScene& scene, kvv::Rgb floor, kvv::Rgb walls, uint8_t floorExtra = 0) {
  const float x = kRoomX, y = kRoomY, z = kRoomZ;
  AddQuad(scene, {{{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0}}}, floor, 255, floorExtra);
  AddQuad(scene, {{{0, 0, z}, {0, y, z}, {x, y, z}, {x, 0, z}}}, {230, 230, 230});
  AddQuad(scene, {{{0, 0, 0}, {0, 0, z}, {x, 0, z}, {x, 0, 0}}}, walls);
  AddQuad(scene, {{{x, y, 0}, {x, y, z}, {0, y, z}, {0, y, 0}}}, walls);
  AddQuad(scene, {{{0, y, 0}, {0, y, z}, {0, 0, z}, {0, 0, 0}}}, {walls[2], walls[0], walls[1]});
  AddQuad(scene, {{{x, 0, 0}, {x, 0, z}, {x, y, z}, {x, y, 0}}}, {walls[1], walls[2], walls[0]});
}

// A part placed at a node whose group tree gathers the given meshes in one
// shape group under the part's root group; the meshes lie where the
// placement put them when the scene was read. Returns the shape group, whose
// local transform then moves them.
inline kvv::CShapeGroup& AddPartGroup(kvv::CKvvScene& scene, kvv::CParts& part, const std::vector<size_t>& meshes,
                                      const CMatrix3D& placement) {
  kvv::CShapeGroup& shape = part.AddChild();
  kvv::CNode node;
  node.hasReference = true;
  node.reference.part = &part;
  node.reference.placement = placement;
  node.meshes = meshes;
  kvv::CMeshGroup& root = node.groups.emplace_back();
  root.element = &part;
  kvv::CMeshGroup& group = root.children.emplace_back();
  group.element = &shape;
  group.meshes = meshes;
  scene.objects.emplace_back().blocks.emplace_back().nodes.push_back(std::move(node));
  kvv::NumberNodes(scene);
  kvv::RecordRestPlacement(scene);
  return shape;
}

}  // namespace render_test
