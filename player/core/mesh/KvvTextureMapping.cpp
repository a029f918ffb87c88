/*
 * Gives each vertex a texture coordinate by taking its position into the mapping frame and
 * dividing two of the frame's axes by a laid width and height. MapTexture parts the frame into a
 * placement and the two sizes it carries and settles which size applies. MapLevel then does the
 * work, for the mesh and again for its coarse level with the same figures.
 */
#include "player/core/mesh/KvvTextureMapping.h"

#include <cmath>

#include "player/core/mesh/KvvNormals.h"

namespace kvv {

namespace {

constexpr double kMinLength = 0.001;
constexpr double kDefaultSize = 1000.0;  // millimetres
// Compared with a component of a unit normal, so it acts as a cosine: the normal must lie within
// about 38 degrees of the axis.
constexpr double kFacingAxis = 0.785398;
constexpr size_t kWidthElement = 3;
constexpr size_t kHeightElement = 7;
constexpr size_t kQuadCorners = 4;

double Laid(double size) { return size < kMinLength ? kDefaultSize : size; }

// The normal of a quad's corners: the first side, or the opposite one when
// shorter than the tolerance, across the side from corner 0 to corner 3.
CVector3D QuadNormal(const std::vector<CVector3F>& p) {
  CVector3D a = CVector3D(p[1] - p[0]);
  if (a.Length() < kMinLength) a = CVector3D(p[2] - p[3]);
  CVector3D b = CVector3D(p[3] - p[0]);
  if (b.Length() < kMinLength) b = CVector3D(p[2] - p[1]);
  CVector3D n = a.Cross(b);
  n.Normalize();
  return n;
}

void MapLevel(CMeshElm& mesh, const CMatrix3D& frame, double w, double h, double angle) {
  const bool turned = std::fabs(angle) > kMinLength;
  const bool box = mesh.matrixIndex >= 0;
  const bool quad = mesh.positions.size() == kQuadCorners && mesh.faceSizes.size() == 1;
  CVector3D quadNormal;
  if (box && quad) {
    // One normal serves all four corners, so they cannot end up on different axis pairs.
    quadNormal = QuadNormal(mesh.positions).Rotated(frame);
    quadNormal.Normalize();
  }
  // The loop reads a normal for each vertex, so a list of another length is rebuilt first.
  if (box && !quad && mesh.normals.size() != mesh.positions.size()) ComputeNormals(mesh);
  mesh.texCoords.resize(mesh.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const CVector3D p = CVector3D(mesh.positions[i]) * frame;
    CVector2D uv;
    if (!box) {
      CVector2D xy(p.x, p.y);
      if (turned) xy.Rotate(-angle);
      uv = CVector2D(xy.x / w, xy.y / h);
    } else {
      CVector3D n = quadNormal;
      if (!quad) {
        n = CVector3D(mesh.normals[i]).Rotated(frame);
        n.Normalize();
      }
      // Z is tried first, then x, and whatever is left maps x and z: a unit normal of (0, 0.707,
      // 0.707) passes neither test. Adding half the size puts the frame's origin at the middle of
      // the texture, so x = -1000 over a width of 2000 gives 0.
      if (std::fabs(n.z) >= kFacingAxis)
        uv = CVector2D((p.x + w / 2) / w, (p.y + h / 2) / h);
      else if (std::fabs(n.x) >= kFacingAxis)
        uv = CVector2D((p.y + w / 2) / w, (p.z + h / 2) / h);
      else
        uv = CVector2D((p.x + w / 2) / w, (p.z + h / 2) / h);
      // Here the turn comes after the division, in texture units; the planar branch turns the
      // lengths before dividing.
      if (turned) uv.Rotate(-angle);
    }
    mesh.texCoords[i] = CTexCoord(static_cast<float>(uv.x), static_cast<float>(uv.y));
  }
}

}  // namespace

void MapTexture(CMeshElm& mesh, const CTexture& texture) {
  if (!mesh.mappingFrame) return;
  // A copy, because the size elements are cleared below and the mesh's own frame must keep them.
  CMatrix3D frame = *mesh.mappingFrame;
  double w = frame.m[kWidthElement];
  double h = frame.m[kHeightElement];
  // The size elements are no part of the placement.
  frame.m[kWidthElement] = 0.0;
  frame.m[kHeightElement] = 0.0;
  // A face size too small to divide by falls back to the texture's, and Laid replaces that by 1000
  // if it is too small as well.
  if (texture.tiled || w < kMinLength || h < kMinLength) {
    w = Laid(texture.sizeWidth);
    h = Laid(texture.sizeHeight);
  }
  MapLevel(mesh, frame, w, h, texture.angle);
  if (mesh.coarse) {
    // MapLevel chooses planar or box mapping by this index, so both levels must carry the same
    // one.
    mesh.coarse->matrixIndex = mesh.matrixIndex;
    MapLevel(*mesh.coarse, frame, w, h, texture.angle);
  }
}

}  // namespace kvv
