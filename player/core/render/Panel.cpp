/*
 * Derives a panel's local frame from the corners of its first rectangle and turns each merged
 * rectangle into a one-quad mesh with its own surface, both owned by the panel.
 */
#include "player/core/render/Panel.h"

namespace kvv {

namespace {

constexpr int kOpaqueAlpha = 255;

CVector3D ToDouble(const CVector3F& p) { return {p.x, p.y, p.z}; }

}  // namespace

CPanel::CPanel(const std::array<CVector3F, CSurface::kQuadCorners>& first) {
  const CVector3D origin = ToDouble(first[0]);
  const CVector3D x = (ToDouble(first[1]) - origin).GetUnit();
  const CVector3D z = x.Cross(ToDouble(first[3]) - origin).GetUnit();
  CMatrix3D frame;
  // The second axis is rebuilt from the other two, so the frame stays square when the corners are
  // not.
  frame.SetAxes(x, z.Cross(x), z);
  frame.SetOrigin(origin);
  frame.Inverse(local);
}

CSurface& CPanel::AddRectangle(const std::array<CVector3F, CSurface::kQuadCorners>& corners) {
  auto mesh = std::make_unique<CMeshElm>();
  mesh->positions.assign(corners.begin(), corners.end());
  mesh->faceSizes = {CSurface::kQuadCorners};
  mesh->indices = {0, 1, 2, 3};
  mesh->flatQuad = true;
  mesh->color[3] = kOpaqueAlpha;
  auto surface = std::make_unique<CSurface>(*mesh, nullptr, nullptr, -1);
  surface->panel = this;
  // Moving the pointer leaves the mesh at its address, so the surface built on it stays valid.
  meshes.push_back(std::move(mesh));
  rectangles.push_back(std::move(surface));
  return *rectangles.back();
}

}  // namespace kvv
