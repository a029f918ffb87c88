/*
 * Draws pictures laid over a mesh, with coordinates for each vertex or each face corner.
 * UpdateCoverage finds the faces a picture reaches, and Draw leaves out the others. SetCurrent
 * picks the lowest layer to draw; CoversBase and DrawAll rely on its result, so it has to run
 * again after the layers or their state change.
 */
#include "player/core/render/TextureLayers.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>

#include "player/core/render/RenderContext.h"

namespace kvv {

namespace {

using Outline = std::vector<CTexCoord>;

// Whether the segments a-b and c-d cross.
bool Crosses(const CTexCoord& a, const CTexCoord& b, const CTexCoord& c, const CTexCoord& d) {
  const auto side = [](const CTexCoord& p, const CTexCoord& q, const CTexCoord& r) {
    // Twice the signed area of the triangle p, q, r: its sign tells on which side of the line p-q
    // the point r lies, and 0 means on it.
    return (q.u - p.u) * (r.v - p.v) - (q.v - p.v) * (r.u - p.u);
  };
  const float d1 = side(a, b, c);
  const float d2 = side(a, b, d);
  const float d3 = side(c, d, a);
  const float d4 = side(c, d, b);
  return ((d1 > 0.0f) != (d2 > 0.0f)) && ((d3 > 0.0f) != (d4 > 0.0f));
}

// Whether p lies inside the outline (even-odd).
bool Inside(const Outline& outline, const CTexCoord& p) {
  bool inside = false;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const CTexCoord& a = outline[i];
    const CTexCoord& b = outline[j];
    // Counts the edges that a ray from p towards larger u crosses. The test on v skips edges of
    // constant v, so the division never has a zero divisor, and counts a corner shared by two
    // edges correctly.
    if ((a.v > p.v) != (b.v > p.v) && p.u < (b.u - a.u) * (p.v - a.v) / (b.v - a.v) + a.u) inside = !inside;
  }
  return inside;
}

// Whether the picture's unit square reaches the face of these corner coordinates.
bool Covers(const Outline& face) {
  // The face needs at least one corner.
  float minU = face[0].u, maxU = face[0].u, minV = face[0].v, maxV = face[0].v;
  for (const CTexCoord& t : face) {
    if (t.u < CMultiTxt::kOutside || t.v < CMultiTxt::kOutside) return false;
  }
  for (const CTexCoord& t : face) {
    if (t.u >= 0.0f && t.u <= 1.0f && t.v >= 0.0f && t.v <= 1.0f) return true;
    minU = std::min(minU, t.u);
    maxU = std::max(maxU, t.u);
    minV = std::min(minV, t.v);
    maxV = std::max(maxV, t.v);
  }
  if (maxU < 0.0f || minU > 1.0f || maxV < 0.0f || minV > 1.0f) return false;
  const std::array<CTexCoord, 4> square = {{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}};
  // Catches a face larger than the picture: one from -1 to 2 in both directions has no corner in
  // the square but holds all four of the square's.
  if (std::all_of(square.begin(), square.end(), [&](const CTexCoord& c) { return Inside(face, c); })) return true;
  // What remains is a face that passes through the square with its corners outside, such as a thin
  // strip; only crossing edges show it.
  for (size_t i = 0; i < face.size(); ++i) {
    for (size_t k = 0; k < square.size(); ++k) {
      if (Crosses(face[i], face[(i + 1) % face.size()], square[k], square[(k + 1) % square.size()])) return true;
    }
  }
  return false;
}

// The coordinate of a face corner: per vertex or per corner.
const CTexCoord& CornerCoord(const CMultiTxt& layer, const CMeshElm& mesh, size_t corner) {
  return layer.perVertex ? layer.coords[static_cast<size_t>(mesh.indices[corner])] : layer.coords[corner];
}

bool DrawsTextures(const CKvvRC& rc) { return (rc.drawMode & kDrawFilled) != 0 && rc.texturing != 0; }

}  // namespace

void CMultiTxt::UpdateCoverage(const CMeshElm& mesh) {
  // Empty means that Draw takes all faces. It stays so for an opaque or repeating picture and when
  // there are too few coordinates.
  coverage.clear();
  if (texture == nullptr || !texture->alpha || texture->repeat) return;
  const size_t needed = perVertex ? mesh.positions.size() : mesh.indices.size();
  if (coords.size() < needed) return;
  size_t at = 0;
  for (uint8_t n : mesh.faceSizes) {
    Outline face;
    for (size_t k = 0; k < n; ++k) face.push_back(CornerCoord(*this, mesh, at + k));
    coverage.push_back(Covers(face) ? 1 : 0);
    at += n;
  }
}

void CMultiTxt::Draw(CKvvRC& rc, const CMeshElm& mesh, const CMaterial* material) const {
  if (!alive || !projectionAlive || texture == nullptr || (coords.empty() && !texture->sphereMap)) return;
  rc.SetTexture(texture);
  rc.SetMaterial(material);
  // In the transparent pass, blending is left as the pass has set it, neither changed here nor
  // turned off at the end.
  const bool blend = texture->alpha && rc.passMode != kPassTransparent;
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  if (material != nullptr && material->emission > 0.0f) {
    glDisableClientState(GL_COLOR_ARRAY);
    glColor3f(1.0f, 1.0f, 1.0f);
  }
  // The faces as fans over their corners; per-corner coordinates come with copies of the corners.
  std::vector<CVector3F> positions;
  std::vector<uint32_t> triangles;
  size_t at = 0;
  for (size_t face = 0; face < mesh.faceSizes.size(); ++face) {
    const uint8_t n = mesh.faceSizes[face];
    if (coverage.empty() || coverage[face] != 0) {
      for (uint8_t k = 1; k + 1 < n; ++k) {
        for (size_t corner : {at, at + k, at + k + 1}) {
          // Without coordinates per vertex, the index is the corner's place in mesh.indices, which
          // is also its place in coords and in the copied positions.
          triangles.push_back(perVertex ? static_cast<uint32_t>(mesh.indices[corner]) : static_cast<uint32_t>(corner));
        }
      }
    }
    // Moves on past faces left out as well, since their corners still take up places in the
    // arrays.
    at += n;
  }
  if (texture->sphereMap) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
  } else {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(CTexCoord), coords.data());
  }
  if (!perVertex) {
    // GL uses one index for all arrays, but a vertex may have other coordinates in each face, so
    // each corner gets its own copy: the indices 4, 7, 4 yield three positions.
    for (int32_t i : mesh.indices) positions.push_back(mesh.positions[static_cast<size_t>(i)]);
    // Colours and normals are numbered by vertex and would not match the copied corners.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(CVector3F), positions.data());
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangles.size()), GL_UNSIGNED_INT, triangles.data());
  // The copies are local and end with this call, so the pointer goes back to the mesh for the next
  // layer.
  if (!perVertex) glVertexPointer(3, GL_FLOAT, sizeof(CVector3F), mesh.positions.data());
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  if (blend) glDisable(GL_BLEND);
}

void CMultiTxtAry::SetCurrent() {
  hasLayers = false;
  offset = true;
  sphere = false;
  current = 0;
  bool seen = false;
  // Runs from the top layer down and stops at the first opaque picture, which hides those below.
  // With see-through, opaque and see-through layers, all alive, current ends at 1 and layer 0 is
  // not drawn.
  for (size_t i = layers.size(); i-- > 0;) {
    const CMultiTxt& layer = layers[i];
    if (!layer.alive) continue;
    seen = true;
    if (layer.texture == nullptr) continue;
    if (layer.texture->sphereMap) sphere = true;
    if (!layer.texture->alpha) {
      if (layer.projectionAlive) {
        offset = false;
        current = i;
        hasLayers = true;
      }
      return;
    }
    if (layer.projectionAlive) {
      current = i;
      hasLayers = true;
    }
  }
  hasLayers = seen;
}

bool CMultiTxtAry::CoversBase(const CKvvRC& rc) const { return DrawsTextures(rc) && hasLayers && !offset; }

void CMultiTxtAry::DrawAll(CKvvRC& rc, const CMeshElm& mesh, const CMaterial* material) const {
  if (!hasLayers || !DrawsTextures(rc)) return;
  // Here the base has been drawn in the same plane, so the layers are pulled slightly towards the
  // eye to show in front of it.
  if (offset) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);
  }
  for (size_t i = current; i < layers.size(); ++i) layers[i].Draw(rc, mesh, material);
  if (offset) glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace kvv
