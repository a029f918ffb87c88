/*
 * Keeps one surface per scene mesh, at the mesh's own index, and draws them in several passes. The
 * constructor sets up surfaces, panels, layers and mirrors. After that a frame places the surfaces
 * from the scene's current state, SortDrawLists culls them and lets panel rectangles hide what
 * lies behind, and DrawObjects runs once per pass over those still visible. Draw makes the normal
 * frame straight into the buffer, while Render reads its passes back and composites them. Sorting
 * results live in the surfaces and the draw lists, so they hold one view at a time and stay in use
 * until the next sort.
 */
#include "player/core/render/SceneRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/scene/render/camera/Camera.h"
#include "player/core/mesh/KvvPanel.h"
#include "player/core/render/PlacementHandles.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/Snapshot.h"
#include "player/core/tree/KvvObjectTree.h"

namespace kvv {

namespace {

constexpr int kDrawAll = kDrawDepthTest | kDrawFilled | kDrawLighting;
constexpr int kDrawUnlit = kDrawDepthTest | kDrawFilled;
constexpr int kBitsPerChannel = 8;
constexpr uint32_t kChannelMask = 0xFF;
// The overlay's text sits this far from the lower left corner.
constexpr int kOverlayMargin = 8;
constexpr size_t kRgb = 3;
// GL refuses line widths below this; a style without a width draws thin lines.
constexpr float kMinLineWidth = 1.0f;

// An index that is negative or past the end gives null, so a mesh that names no material or
// texture needs no check by the caller.
template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].get() : nullptr;
}

// Gives the surfaces of meshes their override materials from a material list.
void SetOverrides(const std::vector<size_t>& meshIndices, const std::vector<std::unique_ptr<CMaterial>>& materials,
                  std::vector<std::unique_ptr<CSurface>>& surfaces) {
  // Mesh indices serve as surface indices too, since the constructor adds surfaces in mesh order.
  // One past the end is skipped.
  for (size_t i : meshIndices) {
    if (i >= surfaces.size()) continue;
    CSurface& s = *surfaces[i];
    s.overrideMaterial = At(materials, s.mesh->materialIndex);
  }
}

// Override materials from the node's part, and its display style when the
// part brings one and switches it on; the nodes inside draw in their own.
void SetNodeSurfaces(const CNode& node, const CKvvScene& scene, std::vector<std::unique_ptr<CSurface>>& surfaces) {
  // The material list is chosen afresh for each node: a child without a reference goes back to the
  // scene's list, even below a node that uses a part's.
  const CParts* part = node.hasReference ? node.reference.part : nullptr;
  SetOverrides(node.meshes, part != nullptr ? part->materials : scene.materials, surfaces);
  // The surface keeps a pointer into the part, so the part must stay in place as long as the
  // surface does.
  if (part != nullptr && part->hasStyle && part->styleByte != 0) {
    for (size_t i : node.meshes) {
      if (i < surfaces.size()) surfaces[i]->style = &part->style;
    }
  }
  for (const CNode& child : node.children) SetNodeSurfaces(child, scene, surfaces);
}

// Both fields are overwritten, not merged. A mesh listed in several places ends up with the values
// of the last call.
void HideSurfaces(const std::vector<size_t>& meshes, bool hidden, uint8_t alpha,
                  std::vector<std::unique_ptr<CSurface>>& surfaces) {
  for (size_t i : meshes) {
    if (i >= surfaces.size()) continue;
    surfaces[i]->hidden = hidden ? 1 : 0;
    surfaces[i]->groupAlpha = alpha;
  }
}

// A group left out of the display (by showing another group alone) hides its meshes.
void HideGroupSurfaces(const CMeshGroup& group, bool hidden, uint8_t alpha,
                       std::vector<std::unique_ptr<CSurface>>& surfaces) {
  // The group's own visible flag is not passed down: child groups receive only the hidden state
  // that came from above, and each adds its own flag.
  HideSurfaces(group.meshes, hidden || !group.visible, alpha, surfaces);
  for (const CMeshGroup& child : group.children) HideGroupSurfaces(child, hidden, alpha, surfaces);
}

// A hidden part hides its node's subtree and a faded one fades it, unless a
// part holding it already fades it; a node or group left out of the display
// hides its own meshes.
void HideNodeSurfaces(const CNode& node, bool hidden, uint8_t alpha, std::vector<std::unique_ptr<CSurface>>& surfaces) {
  // Alpha 0 means no fade so far, and the outermost fade wins: below a part with transparency 128,
  // a nested part with 60 leaves alpha at 128. Unlike a node's own visible flag, a hidden part is
  // carried into all groups and children below.
  if (node.hasReference) {
    hidden = hidden || node.reference.display == CPartsRef::kHidden;
    if (alpha == 0 && node.reference.transparency != kTransparencyHidden) alpha = node.reference.transparency;
  }
  HideSurfaces(node.meshes, hidden || !node.visible, alpha, surfaces);
  for (const CMeshGroup& group : node.groups) HideGroupSurfaces(group, hidden, alpha, surfaces);
  for (const CNode& child : node.children) HideNodeSurfaces(child, hidden, alpha, surfaces);
}

}  // namespace

// Overrides are set from object to block to node, so a mesh listed at more than one level keeps
// the innermost material. Panels and layers only need the surfaces to exist; the mirrors are built
// last, from surfaces that are already complete.
CSceneRenderer::CSceneRenderer(CKvvScene& s) : scene(s) {
  // The order matters: surfaces[i] must belong to scene.meshes[i], because groups, nodes and
  // placements all refer to surfaces by mesh index.
  for (size_t i = 0; i < scene.meshes.size(); ++i) {
    const CMeshElm& mesh = *scene.meshes[i];
    surfaces.push_back(
        std::make_unique<CSurface>(mesh, nullptr, At(scene.textures, mesh.textureIndex), static_cast<int32_t>(i)));
    // The zone pointer is captured by value, as the loop variable is gone when the function is
    // called during drawing. The zone itself must outlive the surface.
    if (const CZone* zone = mesh.zone; zone != nullptr)
      surfaces.back()->fade = [zone](const CMaterial& m) -> const CMaterial& { return zone->Apply(m); };
  }
  for (const CKvvObject& object : scene.objects) {
    SetOverrides(object.meshes, scene.materials, surfaces);
    for (const CElementBlock& block : object.blocks) {
      SetOverrides(block.meshes, scene.materials, surfaces);
      for (const CNode& node : block.nodes) SetNodeSurfaces(node, scene, surfaces);
    }
  }
  VisitPlacements(scene, [this](const PlacedMeshes& placed) {
    if (placed.group == nullptr) return;
    for (size_t i : placed.meshes) {
      if (i < surfaces.size()) surfaces[i]->group = placed.group;
    }
  });
  BuildPanels();
  BuildLayers();
  mirrors.Build(surfaces);
}

// Every state is worked out again from the scene, so nothing has to be undone when a part
// reappears. The flag of an object or block covers just the meshes it lists itself; the walk
// through the nodes starts unhidden and unfaded.
void CSceneRenderer::UpdateHidden() {
  for (const CKvvObject& object : scene.objects) {
    HideSurfaces(object.meshes, !object.visible, 0, surfaces);
    for (const CElementBlock& block : object.blocks) {
      HideSurfaces(block.meshes, !block.visible, 0, surfaces);
      for (const CNode& node : block.nodes) HideNodeSurfaces(node, false, 0, surfaces);
    }
  }
}

void CSceneRenderer::BuildLayers() {
  for (const auto& s : surfaces) {
    const CMeshElm& mesh = *s->mesh;
    // A mesh needs both layer coordinates and a valid projection table; without them its layers
    // pointer is left as it was.
    if (mesh.layerCoords.empty() || mesh.projectionTable < 0 ||
        static_cast<size_t>(mesh.projectionTable) >= scene.projectionTables.size())
      continue;
    const std::vector<KvvProjectionRecord>& table = scene.projectionTables[static_cast<size_t>(mesh.projectionTable)];
    auto layers = std::make_unique<CMultiTxtAry>();
    for (size_t i = 0; i < mesh.layerCoords.size() && i < mesh.layers.size(); ++i) {
      // An entry outside the table is dropped, so positions in the built list can differ from
      // those in mesh.layers.
      if (mesh.layers[i] >= table.size()) continue;
      CMultiTxt& layer = layers->layers.emplace_back();
      layer.texture = At(scene.textures, table[mesh.layers[i]].textureIndex);
      layer.perVertex = mesh.layerCoords[i].perVertex;
      layer.coords = mesh.layerCoords[i].coords;
      layer.UpdateCoverage(mesh);
    }
    layers->SetCurrent();
    s->layers = std::move(layers);
  }
}

// Draw, Render, SortDrawLists and PickAt each call this, so a frame that sorts goes through it
// more than once.
void CSceneRenderer::PlaceSurfaces() {
  UpdateHidden();
  UpdatePlacement(scene);
  VisitPlacements(scene, [this](const PlacedMeshes& placed) {
    for (size_t i : placed.meshes) {
      if (i < surfaces.size()) surfaces[i]->Place(placed.move);
    }
  });
}

void CSceneRenderer::DrawHighlight(CKvvRC& rc, const CMeshGroup& group) {
  // Tests hidden, not visible: a surface that the last sort culled is still highlighted, but one
  // in a hidden part is not.
  for (size_t i : group.meshes) {
    if (i < surfaces.size() && surfaces[i]->hidden == 0) surfaces[i]->DrawHighlight(rc);
  }
  for (const CMeshGroup& child : group.children) DrawHighlight(rc, child);
}

void CSceneRenderer::DrawHandles(CKvvRC& rc, const CMeshGroup& group) {
  if (group.element == nullptr) return;
  // Without a matrix for the parent there is no frame to put the handles in, so none are drawn.
  const std::optional<CMatrix3D> parent = GroupParentMatrix(scene, group);
  if (!parent) return;
  // The mode is saved here and put back at the end, so a change made while drawing the axes does
  // not reach the caller.
  const int mode = rc.drawMode;
  glPushMatrix();
  glMultMatrixd(parent->m.data());
  DrawAxes(group.element->pivot, rc);
  DrawAxes(group.element->local, rc);
  glPopMatrix();
  rc.SetDrawMode(mode);
}

void CSceneRenderer::BuildPanels() {
  std::vector<CPanel*> byIndex;
  for (const auto& grid : scene.panels) {
    // Every grid gets an entry, null when it has no rectangles, so that mesh.panel can index this
    // list directly. With grids 0 and 2 filled and 1 empty, panels holds two items, yet panel
    // index 2 still finds the second of them.
    byIndex.push_back(nullptr);
    if (grid->rectangles.empty()) continue;
    const auto corners = [](const CMeshElm& rectangle) {
      std::array<CVector3F, CSurface::kQuadCorners> c;
      // Reads kQuadCorners positions without a check, so each rectangle must have at least that
      // many.
      std::copy_n(rectangle.positions.begin(), c.size(), c.begin());
      return c;
    };
    // The first rectangle creates the panel and is then added like the others in the loop below.
    CPanel& panel = *panels.emplace_back(std::make_unique<CPanel>(corners(grid->rectangles.front())));
    for (const CMeshElm& rectangle : grid->rectangles) panel.AddRectangle(corners(rectangle));
    byIndex.back() = &panel;
  }
  for (const auto& s : surfaces) {
    // An index of -1 becomes a huge number in this cast; the sign test on the original value
    // rejects it before byIndex is read.
    const auto index = static_cast<size_t>(s->mesh->panel);
    if (s->mesh->panel >= 0 && index < byIndex.size()) s->panel = byIndex[index];
  }
}

// GL deletes names in the current context, so nothing is deleted when the context cannot be made
// current.
void CSceneRenderer::ReleaseTextures(CKvvRC& rc) {
  if (!rc.MakeCurrent(1)) return;
  for (const auto& t : scene.textures) rc.DeleteTexture(*t);
  if (scene.background) rc.DeleteTexture(*scene.background);
  rc.DeleteRamps();
}

// The choice is made per surface: a part's own style decides for its surfaces, the context's style
// for the rest. With the quality switch off no edges are built.
void CSceneRenderer::BuildEdgeFlags(CKvvRC& rc) {
  if (rc.quality == 0) return;
  for (const auto& s : surfaces) {
    const COpenGLInfo& style = s->style != nullptr ? *s->style : *rc.style;
    // Edge flags follow the edge-line option; outlines are drawn only where they exist.
    if (style.options[COpenGLInfo::kEdges] != 0) s->BuildEdgeFlags();
  }
}

// Opaque surfaces come first, then outlines, then transparent surfaces that blend over both.
// Highlight, walk indicator and pick text follow on top. A resort value other than 1 keeps the
// previous draw lists unless mirrors were drawn.
void CSceneRenderer::Draw(CKvvRC& rc, int resort) {
  if (scene.ready == 0) return;
  PlaceSurfaces();
  rc.UpdateDrawGlobals();
  glMatrixMode(GL_MODELVIEW);
  rc.SetDrawMode(0);
  rc.SetDrawMode(kDrawAll);
  glLineWidth(1.0f);
  const bool texturing = rc.solid != 0 && rc.texturing != 0;
  if (texturing) {
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  rc.SetTexture(nullptr);
  rc.SetMaterial(nullptr);
  // A nonzero result means the background image is not drawn again here, and it forces a sort,
  // because the mirrors' views share the lists and flags that the main view needs.
  const int reflected = mirrors.Draw(rc, *this);
  if (reflected == 0) rc.DrawBackImage();
  if (resort == 1 || reflected != 0) SortDrawLists(rc, nullptr);
  rc.SetBlendMode(kPassOpaque);
  DrawObjects(rc);
  DrawOutlines(rc);
  rc.SetBlendMode(kPassTransparent);
  DrawObjects(rc);
  rc.SetBlendMode(kPassNone);
  if (rc.highlightGroup != nullptr) {
    rc.SetHighlight(kHighlightSelected);
    DrawHighlight(rc, *rc.highlightGroup);
    DrawHandles(rc, *rc.highlightGroup);
    rc.SetHighlight(0);
  }
  mirrors.SetActive(0);
  if (texturing) glDisable(GL_TEXTURE_2D);
  rc.SetTexture(nullptr);
  rc.SetMaterial(nullptr);
  if (walkIndicator != nullptr) DrawWalkIndicator(rc, *walkIndicator);
  glLineWidth(1.0f);
  if (scene.ready != 0 && scene.pickOverlay != 0) DrawPickOverlay(rc);
  glFlush();
}

// Runs five steps whose order matters: the background is saved, the colour, flag and light passes
// are drawn and read back one after another, the composite is written to the buffer, and
// transparent surfaces are blended over it. Each pass clears the buffer, so its predecessor must
// have been read by then.
void CSceneRenderer::Render(CKvvRC& rc) {
  PlaceSurfaces();
  rc.UpdateDrawGlobals();
  glMatrixMode(GL_MODELVIEW);
  rc.SetDrawMode(kDrawUnlit);
  rc.SetMaterial(nullptr);
  rc.SetTexture(nullptr);
  // Kept because the flag and light passes clear to black; it is set again once both have been
  // read.
  const CColor clear = rc.backColor;
  glEnable(GL_TEXTURE_2D);
  const int reflected = mirrors.Render(rc, *this);
  if (reflected == 0) rc.DrawBackImage();
  // Must be read before the clear below: the composite takes its mirror pixels from this picture.
  const Snapshot background = ReadSnapshot(rc);
  if (reflected != 0) SortDrawLists(rc, nullptr);
  // The value returned here decides at the end whether a transparent pass is run.
  const int blended = rc.SetBlendMode(kPassOpaque);
  if (rc.quality2 != 0 && scene.background) rc.SetBackImage(scene.background.get());
  glEnable(GL_TEXTURE_2D);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  rc.DrawBackImage();
  glEnable(GL_TEXTURE_2D);
  rc.SetDrawMode(kDrawUnlit);
  DrawColourPass(rc);
  Snapshot color = ReadSnapshot(rc);

  glDisable(GL_TEXTURE_2D);
  rc.SetBackColor(CColor::Black);  // pixels no surface covers get no flags
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawFlagPass(rc);
  const Snapshot flags = ReadSnapshot(rc);

  mirrors.SetActive(0);
  // The light pass is drawn without textures; the texture's share comes from the colour pass
  // during compositing. Texturing is turned on again only if this call returned nonzero.
  const int textured = rc.EnableTexture(0);
  rc.frameWord = kFrameComposite | kFrameSecondColors;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawObjects(rc);
  const Snapshot light = ReadSnapshot(rc);
  rc.SetBackColor(clear);
  if (textured != 0) rc.EnableTexture(1);

  // The colour snapshot is both input and result. All four snapshots are read with the same camera
  // size, which the shared pixel offsets depend on.
  CompositeSnapshots(color, flags, light, &background, scene.param);
  WriteSnapshot(rc, color);
  glEnable(GL_TEXTURE_2D);
  rc.frameWord = kFrameComposite;
  // Transparent surfaces are drawn after the write-back, so they blend with tone-mapped pixels and
  // are not tone-mapped by the composite themselves.
  if (blended != 0) {
    rc.SetBlendMode(kPassTransparent);
    rc.SetDrawMode(kDrawAll);
    DrawObjects(rc);
    rc.SetBlendMode(kPassNone);
    rc.SetDrawMode(0);
  }
  glDisable(GL_TEXTURE_2D);
  rc.SetTexture(nullptr);
  rc.SetMaterial(nullptr);
}

void CSceneRenderer::SetFilter(CKvvRC& rc, int linear) {
  // Any nonzero request counts as 1, so 1 and 5 are the same state and the second call returns
  // early.
  const auto wanted = static_cast<uint8_t>(linear != 0 ? 1 : 0);
  if (wanted == rc.filter) return;
  // Set before the loop, since ApplyFilters is given no filter value and can learn the new one
  // only from the context.
  rc.filter = wanted;
  const auto apply = [&](const CTexture& t) {
    glBindTexture(GL_TEXTURE_2D, rc.TextureName(t));
    rc.ApplyFilters(t);
  };
  for (const auto& t : scene.textures) {
    if (!t->sphereMap) apply(*t);
  }
  if (scene.background) apply(*scene.background);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The bindings above bypass SetTexture, so the context's record of the bound texture is cleared
  // to match GL.
  rc.texture = nullptr;
}

void CSceneRenderer::DrawColourPass(CKvvRC& rc) {
  for (const auto& s : surfaces) s->DrawColourPass(rc);
}

void CSceneRenderer::DrawFlagPass(CKvvRC& rc) {
  // Flag bytes are read back bit by bit, and dithering could alter the low ones. A shift code of 2
  // turned into 3 would double the pixel's light.
  glDisable(GL_DITHER);
  for (const auto& s : surfaces) s->DrawFlagPass(rc, scene.param);
  glEnable(GL_DITHER);
}

void CSceneRenderer::DrawObjects(CKvvRC& rc) {
  const COpenGLInfo* current = rc.style;
  for (const auto& s : surfaces) {
    if (s->visible == 0) continue;
    // A part's own style holds while its surfaces draw, with the quality switch on.
    const COpenGLInfo* wanted = rc.quality != 0 && s->style != nullptr ? s->style : current;
    // Globals are refreshed only when the style changes, so neighbouring surfaces of one part
    // share one update. A surface without a style returns to the caller's style, not to that of
    // the surface before it.
    if (wanted != rc.style) {
      rc.style = wanted;
      rc.UpdateDrawGlobals();
    }
    s->Draw(rc, detail);
  }
  // The last surface may have left its part's style behind; the caller must get its own back.
  if (rc.style != current) {
    rc.style = current;
    rc.UpdateDrawGlobals();
  }
}

void CSceneRenderer::DrawOutlines(CKvvRC& rc) {
  // Only the context's style is asked here; the styles of parts have no effect on block outlines.
  if (rc.quality == 0 || rc.solid == 0 || rc.style->options[COpenGLInfo::kEdges] == 0) return;
  const int mode = rc.SetDrawMode(kDrawDepthTest);
  const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_2D);
  glColor3fv(rc.style->edgeColor);
  glLineWidth(std::max(rc.style->edgeWidth, kMinLineWidth));
  for (const CKvvObject& object : scene.objects) {
    for (const CElementBlock& block : object.blocks) {
      // A hidden block's outline is hidden with its surfaces.
      if (!block.visible || block.meshes.empty() || block.outline.empty()) continue;
      // A line loop joins the last point to the first, so the outline need not repeat its start.
      glBegin(GL_LINE_LOOP);
      for (const CVector3F& p : block.outline) glVertex3d(p.x, p.y, p.z);
      glEnd();
    }
  }
  glLineWidth(1.0f);
  if (texturing != GL_FALSE) glEnable(GL_TEXTURE_2D);
  rc.SetDrawMode(mode);
}

// Panel rectangles that pass the window test become the possible occluders; surfaces that pass are
// split into quads and meshes and then tested against them. For a mirror, the window shrinks to
// the screen area of the mirror's box.
void CSceneRenderer::SortDrawLists(CKvvRC& rc, const CMirror* mirror) {
  PlaceSurfaces();
  sorted.Clear();
  quads.Clear();
  meshes.Clear();
  const CCamera& camera = rc.camera;
  CullWindow window{0.0, 0.0, static_cast<double>(camera.m_width), static_cast<double>(camera.m_height), nullptr};
  if (mirror != nullptr) {
    // Starts inside out, so the first corner sets all four sides and later ones only widen them.
    window = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, &mirror->local};
    for (const CVector3D& c : mirror->box.GetCorners()) {
      const CVector3D p = camera.WorldToScreen(c);
      window.left = std::min(window.left, p.x);
      window.bottom = std::min(window.bottom, p.y);
      window.right = std::max(window.right, p.x);
      window.top = std::max(window.top, p.y);
    }
    // Clips to the viewport: in a view 800 wide, a mirror spanning -50 to 900 gives 0 to 800. One
    // lying wholly at 900 to 1000 gives left 900 and right 800, an empty window.
    window.left = std::max(window.left, 0.0);
    window.bottom = std::max(window.bottom, 0.0);
    window.right = std::min(window.right, static_cast<double>(camera.m_width));
    window.top = std::min(window.top, static_cast<double>(camera.m_height));
  }
  ScreenBox box;
  bool occluder = false;
  for (const auto& panel : panels) {
    for (const auto& r : panel->rectangles) {
      if (IsVisible(camera, *r, window, box, occluder)) sorted.Add(camera, r.get(), box, occluder);
    }
  }
  for (const auto& s : surfaces) {
    // A surface of an active fade zone hides nothing.
    if (s->mesh->zone != nullptr) s->faded = s->mesh->zone->active != 0 ? 1 : 0;
    if (s->hidden != 0 || !IsVisible(camera, *s, window, box, occluder)) {
      s->visible = 0;
    } else if (s->IsQuad()) {
      quads.Add(camera, s.get(), box, occluder);
    } else {
      // Meshes are added with false in place of the occluder result, unlike quads.
      meshes.Add(camera, s.get(), box, false);
    }
  }
  // Has to follow the last Add and precede the hiding, which works through the rectangles nearest
  // first.
  sorted.SortByDepth();
  for (size_t i = 0; i < quads.Count(); ++i) sorted.HideQuad(quads[i]);
  for (size_t i = 0; i < meshes.Count(); ++i) sorted.HideMesh(meshes[i]);
}

// Considers only surfaces the last sort left visible. A point outside the view, or a context that
// cannot be made current, returns an empty pick and leaves the overlay's last pick alone; a point
// inside that hits nothing replaces it with an empty one.
PickId CSceneRenderer::PickAt(CKvvRC& rc, int x, int y) {
  PickId pick;
  if (!rc.MakeCurrent(1) || x < 0 || y < 0 || x >= rc.camera.m_width || y >= rc.camera.m_height) return pick;
  PlaceSurfaces();
  glMatrixMode(GL_MODELVIEW);
  const int mode = rc.SetDrawMode(kDrawDepthTest | kDrawFilled);
  const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_2D);
  // Blending or dithering would change the colours, and with them the surface numbers read back.
  glDisable(GL_BLEND);
  glDisable(GL_DITHER);
  glEnableClientState(GL_VERTEX_ARRAY);
  // Only the pixel is drawn, and only the surfaces whose window box holds it.
  const int row = rc.camera.m_height - 1 - y;
  // GL counts rows from the bottom: in a view 600 high, y 0 is row 599.
  glScissor(x, row, 1, 1);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const CullWindow around{x - 1.0, y - 1.0, x + 1.0, y + 1.0, nullptr};
  ScreenBox box;
  bool occluder = false;
  // Colour n + 1 stands for surface n; black for none.
  for (size_t i = 0; i < surfaces.size(); ++i) {
    const CSurface& s = *surfaces[i];
    if (s.visible == 0 || !IsVisible(rc.camera, s, around, box, occluder)) continue;
    // Surface 299 has code 300, drawn as red 44, green 1, blue 0. Reading gives 44 + 1 * 256 =
    // 300, and code - 1 leads back to 299. Three bytes allow for 16777215 surfaces.
    const auto code = static_cast<uint32_t>(i + 1);
    glColor3ub(static_cast<GLubyte>(code & kChannelMask),
               static_cast<GLubyte>((code >> kBitsPerChannel) & kChannelMask),
               static_cast<GLubyte>((code >> (2 * kBitsPerChannel)) & kChannelMask));
    s.DrawFaces();
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  std::array<GLubyte, kRgb> rgb{};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, row, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  glDisable(GL_SCISSOR_TEST);
  const uint32_t code = rgb[0] | (static_cast<uint32_t>(rgb[1]) << kBitsPerChannel) |
                        (static_cast<uint32_t>(rgb[2]) << (2 * kBitsPerChannel));
  // The upper bound keeps a colour that matches no surface from indexing past the end.
  if (code != 0 && code <= surfaces.size()) {
    const CSurface& s = *surfaces[code - 1];
    pick = {s.id, s.subId};
  }
  glEnable(GL_DITHER);
  if (texturing != GL_FALSE) glEnable(GL_TEXTURE_2D);
  // The clear colour was changed directly in GL, so the context's own is set again.
  rc.SetBackColor(rc.backColor);
  rc.SetDrawMode(mode);
  picked = pick;
  return pick;
}

std::string CSceneRenderer::PickText(const PickId& pick) {
  std::array<char, 64> text{};
  // An empty pick reads "PICK ID = -1 : SUB ID = -1", as sub-identifier 255 is shown as -1. The
  // longest text has 36 characters and fits the buffer.
  std::snprintf(text.data(), text.size(), "PICK ID = %d : SUB ID = %d", pick.id,
                pick.subId == UINT8_MAX ? -1 : static_cast<int>(pick.subId));
  return text.data();
}

void CSceneRenderer::DrawPickOverlay(CKvvRC& rc) {
  if (!drawText) return;
  const int mode = rc.SetDrawMode(0);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Makes one unit equal one pixel, so the margin and the offsets below count pixels from the
  // lower left corner.
  gluOrtho2D(0.0, rc.camera.m_width - 1, 0.0, rc.camera.m_height - 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const std::string text = PickText(picked);
  // Black at the four neighbours, white on top: readable on any picture.
  glColor3f(0.0f, 0.0f, 0.0f);
  const std::array<std::array<int, 2>, 4> around = {{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}};
  for (const auto& d : around) drawText(kOverlayMargin + d[0], kOverlayMargin + d[1], text);
  // White has to come last, at 8, 8, or the black copies at distance 1 would cover it.
  glColor3f(1.0f, 1.0f, 1.0f);
  drawText(kOverlayMargin, kOverlayMargin, text);
  // A pop acts on the current matrix mode, so the modelview matrix is restored before switching to
  // the projection. The modelview mode is left selected.
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  rc.SetDrawMode(mode);
}

}  // namespace kvv
