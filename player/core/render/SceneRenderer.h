#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/core/render/DrawList.h"
#include "player/core/render/Mirror.h"
#include "player/core/render/Panel.h"
#include "player/core/render/Surface.h"
#include "player/core/render/WalkIndicator.h"
#include "player/core/scene/KvvScene.h"

namespace kvv {

class CKvvRC;

// What a pick at a window point found: the surface's identifier and
// sub-identifier, or -1 and 255.
struct PickId {
  int32_t id = -1;
  uint8_t subId = UINT8_MAX;
};

// Draws the frames of one scene: its surfaces, panels and mirrors, the draw
// lists culled for each view, the opaque, transparent and highlight passes
// and the pick-identifier overlay.
class CSceneRenderer {
 public:
  static constexpr int kStillDetail = 8;

  // Surfaces for every mesh of the scene, numbered in reading order, with
  // their override materials and textures; then the mirrors. The scene's
  // meshes, materials and textures must stay while the renderer lives.
  explicit CSceneRenderer(CKvvScene& scene);

  // The surfaces of the parts hidden now are hidden, the others shown again.
  void UpdateHidden();
  // Deletes the GL textures of the scene's pictures and ramps, before the scene goes.
  void ReleaseTextures(CKvvRC& rc);

  // The normal frame; resort rebuilds the draw lists even without mirrors.
  void Draw(CKvvRC& rc, int resort);
  // The composite frame: colour, flag and light passes read back and
  // combined with the scene's tone mapping, transparent surfaces over them.
  void Render(CKvvRC& rc);
  // Culls the surfaces and fills the three draw lists, for the main view
  // (mirror null) or for a mirror's reflection.
  void SortDrawLists(CKvvRC& rc, const CMirror* mirror);
  // The filters of every texture but the environment ones and of the
  // background: their own (1) or nearest (0), kept as the context's filter
  // state; nothing when it is already so.
  void SetFilter(CKvvRC& rc, int linear);
  // The colour and flag passes of the composite frame over every surface.
  void DrawColourPass(CKvvRC& rc);
  void DrawFlagPass(CKvvRC& rc);
  // One pass over every surface, each in its part's display style when it has one.
  void DrawObjects(CKvvRC& rc);
  // The outline of every element block that has surfaces, as an edge line of
  // the display style when it draws edges.
  void DrawOutlines(CKvvRC& rc);
  // Builds the boundary edges of every mesh when the display style draws outlines or edges.
  void BuildEdgeFlags(CKvvRC& rc);
  // The surface drawn at a window point (y downwards), from identifier
  // colours drawn into that pixel of the back buffer, which is lost.
  PickId PickAt(CKvvRC& rc, int x, int y);
  // The overlay's text for a pick.
  static std::string PickText(const PickId& pick);
  // Places every surface by the move of its node or group since the scene
  // was read, and hides those of hidden parts, as the animations left their
  // parts' placements, display and groups.
  void PlaceSurfaces();

  CKvvScene& scene;
  std::vector<std::unique_ptr<CSurface>> surfaces;
  std::vector<std::unique_ptr<CPanel>> panels;
  CMirrorList mirrors;
  CDrawList sorted;  // panel rectangles, nearest first
  CDrawList quads;
  CDrawList meshes;
  int detail = kStillDetail;
  PickId picked;                                 // shown by the overlay
  const WalkIndicator* walkIndicator = nullptr;  // the document's, drawn while shown
  // Draws a text of the overlay at window x, y (from the bottom left) with
  // the view's font; without one the overlay draws nothing.
  std::function<void(int x, int y, const std::string& text)> drawText;

 private:
  // The occluding panels of the scene's grid panels; their cells' surfaces point to them.
  void BuildPanels();
  // The texture layers of every mesh that has layer coordinates, with the textures of their projections.
  void BuildLayers();
  void DrawPickOverlay(CKvvRC& rc);
  // The highlight overlay of the surfaces of a group and of the groups inside it.
  void DrawHighlight(CKvvRC& rc, const CMeshGroup& group);
  // The placement handles of a highlighted group's shape group: its pivot
  // frame and its local transform, where the group's parent places them now.
  void DrawHandles(CKvvRC& rc, const CMeshGroup& group);
};

}  // namespace kvv
