/*
 * Draws planar reflections. Mirror surfaces are grouped by plane when the scene is built; per
 * frame, MarkStencils gives the visible groups a stencil value, Reflect draws the scene mirrored
 * where that value stands, and DrawSurfaces blends the mirrors themselves on top. The three steps
 * must run in this order, since MarkStencil sets the marked and stencilId that the other two rely
 * on. Draw does this directly in the frame, while Render first composes the reflections from
 * colour, flag and light pictures.
 */
#include "player/core/render/Mirror.h"

#include <GL/gl.h>

#include <cmath>

#include "core/scene/render/camera/Camera.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/SceneRenderer.h"
#include "player/core/render/Snapshot.h"
#include "player/core/render/Surface.h"

namespace kvv {

namespace {

constexpr size_t kFlagExtra = 5;
constexpr double kNormalTolerance = 0.001;
constexpr double kOffsetTolerance = 0.1;
constexpr int kStencilLimit = 256;
constexpr GLuint kStencilMask = 255;

CVector3D Unit(const CVector3D& v) { return v.Length() > 0.0 ? v.GetUnit() : v; }

// Whether the eight corners project onto the viewport.
bool BoxInView(const CCamera& camera, const CBox3D& box) {
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (const CVector3D& c : box.GetCorners()) {
    const CVector3D s = camera.WorldToScreen(c);
    minX = std::min(minX, s.x);
    minY = std::min(minY, s.y);
    maxX = std::max(maxX, s.x);
    maxY = std::max(maxY, s.y);
  }
  // An overlap test on the bounding rectangle, so a mirror larger than the view passes with its
  // corners outside: x from -50 to 900 on an 800 wide view gives 900 >= 0 and -50 <= 799.
  return maxX >= 0.0 && minX <= camera.m_width - 1 && maxY >= 0.0 && minY <= camera.m_height - 1;
}

}  // namespace

bool IsMirrorSurface(CSurface& surface) {
  const CMaterial& m = *surface.DrawMaterial();
  if (m.flags[kFlagExtra] == 0 || m.extraFactor <= 0.0f) return false;
  return surface.IsQuad() || surface.IsFlat();
}

std::array<double, 4> CMirror::PlaneOf(const CVector3D& point, const CVector3D& normal) {
  const CVector3D n = Unit(normal);
  // The normal is negated so that the half behind the mirror, where the reflected scene lies, is
  // what the clip plane keeps. Normal (0, 0, 1) through z = 2 gives {0, 0, -1, 2}: z = 0 yields 2
  // and stays, z = 5 yields -3 and goes.
  return {-n.x, -n.y, -n.z, n.Dot(point)};
}

CMirror::CMirror(CSurface& surface, int number)
    : stencilId(static_cast<uint8_t>(number)),
      material(surface.DrawMaterial()),
      point(surface.centre),
      normal(Unit(surface.normal)) {
  seeThrough = material->flags[CMaterial::kFlagTransparent] != 0 && material->transparency > 0.0f ? 1 : 0;
  plane = PlaneOf(point, normal);
  // x' = x - 2 n (n . (x - p)): symmetric, so the element order does not matter.
  const double d = normal.Dot(point);
  const double n[3] = {normal.x, normal.y, normal.z};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) reflection.m[static_cast<size_t>(j * 4 + i)] = (i == j ? 1.0 : 0.0) - 2.0 * n[i] * n[j];
  }
  // With normal (0, 0, 1) through z = 2, d is 2 and the shift is 4, so z = 5 maps to -5 + 4 = -1,
  // three units behind the plane instead of three before it.
  reflection.SetOrigin(normal * (2.0 * d));
  const CVector3D helper = std::fabs(normal.z) < 0.9 ? CVector3D(0.0, 0.0, 1.0) : CVector3D(1.0, 0.0, 0.0);
  const CVector3D x = Unit(helper.Cross(normal));
  CMatrix3D frame;
  frame.SetAxes(x, normal.Cross(x), normal);
  frame.SetOrigin(point);
  frame.Inverse(local);
  box.Reset();
  Add(surface);
}

// The sign of the normal counts, so two surfaces back to back in one plane form two mirrors.
bool CMirror::Matches(const std::array<double, 4>& other) const {
  return std::fabs(plane[0] - other[0]) <= kNormalTolerance && std::fabs(plane[1] - other[1]) <= kNormalTolerance &&
         std::fabs(plane[2] - other[2]) <= kNormalTolerance && std::fabs(plane[3] - other[3]) <= kOffsetTolerance;
}

void CMirror::Add(CSurface& surface) {
  surfaces.push_back(&surface);
  box.Extend(surface.box);
}

void CMirror::MarkSurfaces(uint8_t flag) {
  for (CSurface* s : surfaces) s->mirrorInUse = flag;
}

int CMirror::MarkStencil(CKvvRC& rc, int id) {
  // Cleared first, so that an early return leaves the mirror out of Reflect and DrawSurfaces for
  // this frame.
  marked = 0;
  if (id >= kStencilLimit) return 0;
  const CMatrix3D& view = rc.camera.m_viewMatrix;
  const CVector3D v = view.Transform(point);
  const CVector3D n = view.Transform(point + normal) - v;
  // In view space the eye is the origin, so v runs from the eye to the mirror; a normal pointing
  // the same way means the mirror is seen from behind.
  if (Unit(v).Dot(Unit(n)) > 0.0) return 0;
  if (!BoxInView(rc.camera, box)) return 0;
  stencilId = static_cast<uint8_t>(id);
  glStencilFunc(GL_ALWAYS, id, static_cast<GLuint>(id));
  glEnableClientState(GL_VERTEX_ARRAY);
  for (const CSurface* s : surfaces) {
    s->DrawFaces();
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  marked = 1;
  return 1;
}

void CMirror::Reflect(CKvvRC& rc, CSceneRenderer& scene, const std::function<void()>& draw) {
  if (marked == 0) return;
  const CCamera saved(rc.camera);
  rc.camera.m_eye = reflection.Transform(saved.m_eye);
  rc.camera.m_target = reflection.Transform(saved.m_target);
  rc.camera.m_up = reflection.Transform(saved.m_up) - reflection.Transform(CVector3D());
  rc.LookAt();
  scene.SortDrawLists(rc, this);
  // The reflected camera serves the sorting alone. Drawing uses the real camera with the
  // reflection multiplied into the matrix, and keeping both would mirror the view twice.
  rc.camera = saved;
  rc.LookAt();
  MarkSurfaces(1);
  // GL transforms the plane by the matrix current at this call, so it is set in world space before
  // the reflection is multiplied in.
  glClipPlane(GL_CLIP_PLANE0, plane.data());
  glStencilFunc(GL_EQUAL, stencilId, kStencilMask);
  // A reflection reverses the winding of the faces, so front and back trade places.
  glCullFace(GL_FRONT);
  glPushMatrix();
  glMultMatrixd(reflection.m.data());
  draw();
  glPopMatrix();
  MarkSurfaces(0);
}

void CMirror::DrawReflection(CKvvRC& rc, CSceneRenderer& scene) {
  Reflect(rc, scene, [&] {
    rc.SetBlendMode(kPassOpaque);
    scene.DrawObjects(rc);
    rc.SetBlendMode(kPassTransparent);
    scene.DrawObjects(rc);
    rc.SetBlendMode(kPassNone);
  });
}

void CMirror::DrawSurfaces(CKvvRC& rc, int detail) {
  if (marked == 0) return;
  glStencilFunc(GL_EQUAL, stencilId, kStencilMask);
  rc.SetBlendMode(kPassTransparent);
  for (CSurface* s : surfaces) {
    CMaterial* m = s->DrawMaterial();
    const CMaterial kept = *m;
    m->flags[3] = 1;
    m->transparency = m->extraFactor;
    // The material's values changed under the same pointer: make it current anew.
    rc.SetMaterial(nullptr);
    s->Draw(rc, detail);
    // SetMaterial skips a pointer it already holds; without this the altered values would stay in
    // GL for the next user of the material.
    rc.SetMaterial(nullptr);
    *m = kept;
  }
  rc.SetBlendMode(kPassNone);
  MarkSurfaces(1);
}

int CMirrorList::Build(const std::vector<std::unique_ptr<CSurface>>& surfaces) {
  m_mirrors.clear();
  m_next = 1;
  for (const auto& s : surfaces) {
    if (m_next > kMaxMirrors) break;
    AddSurface(*s);
  }
  return 1;
}

int CMirrorList::AddSurface(CSurface& surface) {
  if (!IsMirrorSurface(surface)) return 0;
  const std::array<double, 4> plane = CMirror::PlaneOf(surface.centre, surface.normal);
  for (const auto& m : m_mirrors) {
    if (m->Matches(plane)) {
      m->Add(surface);
      return 1;
    }
  }
  // Tested after the search, so a full list still takes a surface that lies in a known plane.
  if (m_next > kMaxMirrors) return 0;
  m_mirrors.push_back(std::make_unique<CMirror>(surface, m_next++));
  return 1;
}

void CMirrorList::SetActive(uint8_t flag) {
  for (const auto& m : m_mirrors) m->MarkSurfaces(flag);
}

bool CMirrorList::CanReflect(const CKvvRC& rc) const {
  return (rc.drawMode & kDrawFilled) != 0 && rc.solid != 0 && rc.Reflecting() && rc.transparency != 0 &&
         !m_mirrors.empty();
}

void CMirrorList::MarkStencils(CKvvRC& rc) {
  int id = 1;
  // The value advances by the 1 or 0 returned: of three mirrors with the second facing away, the
  // first gets 1 and the third 2.
  for (const auto& m : m_mirrors) id += m->MarkStencil(rc, id);
}

void CMirrorList::ReflectAll(CKvvRC& rc, CSceneRenderer& scene, const std::function<void()>& draw) {
  for (const auto& m : m_mirrors) m->Reflect(rc, scene, draw);
}

int CMirrorList::Draw(CKvvRC& rc, CSceneRenderer& scene) {
  if (!CanReflect(rc)) return 0;
  rc.SetStencilMode(kStencilMark);
  MarkStencils(rc);
  rc.SetStencilMode(kStencilReflect);
  for (const auto& m : m_mirrors) m->DrawReflection(rc, scene);
  rc.SetStencilMode(kStencilSurfaces);
  for (const auto& m : m_mirrors) m->DrawSurfaces(rc, scene.detail);
  rc.SetStencilMode(kStencilOff);
  return 1;
}

int CMirrorList::Render(CKvvRC& rc, CSceneRenderer& scene) {
  if (!CanReflect(rc)) return 0;
  rc.SetStencilMode(kStencilMark);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  MarkStencils(rc);
  rc.frameWord = kFrameComposite | kFrameSecondColors;
  rc.SetBlendMode(kPassOpaque);
  rc.SetStencilMode(kStencilReflect);
  glEnable(GL_TEXTURE_2D);
  // The stencil buffer is left out of this clear, as the marks must last through the passes that
  // follow.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ReflectAll(rc, scene, [&] { scene.DrawColourPass(rc); });
  Snapshot color = ReadSnapshot(rc);

  glDisable(GL_TEXTURE_2D);
  const CColor clear = rc.backColor;
  rc.SetBackColor(CColor::Black);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ReflectAll(rc, scene, [&] { scene.DrawFlagPass(rc); });
  const Snapshot flags = ReadSnapshot(rc);

  const int textured = rc.EnableTexture(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ReflectAll(rc, scene, [&] { scene.DrawObjects(rc); });
  const Snapshot light = ReadSnapshot(rc);
  rc.SetBackColor(clear);
  if (textured != 0) rc.EnableTexture(1);
  CompositeSnapshots(color, flags, light, nullptr, scene.scene.param);
  rc.SetStencilMode(kStencilOff);
  WriteSnapshot(rc, color);

  rc.frameWord = kFrameComposite;
  rc.SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
  rc.SetBlendMode(kPassTransparent);
  glEnable(GL_TEXTURE_2D);
  // Switched on directly: SetStencilMode(kStencilReflect) would also draw a background picture,
  // over the composite just written.
  glEnable(GL_STENCIL_TEST);
  glEnable(GL_CLIP_PLANE0);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  ReflectAll(rc, scene, [&] { scene.DrawObjects(rc); });
  rc.SetBlendMode(kPassNone);
  rc.SetStencilMode(kStencilSurfaces);
  for (const auto& m : m_mirrors) m->DrawSurfaces(rc, scene.detail);
  rc.SetStencilMode(kStencilOff);
  rc.SetDrawMode(kDrawDepthTest | kDrawFilled);
  return 1;
}

}  // namespace kvv
