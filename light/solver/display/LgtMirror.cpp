/*
 * Groups mirror surfaces by plane and draws them as planar mirrors through the stencil buffer.
 * Rebuild collects patches and polygon records into groups, each with a plane, a reflection matrix
 * and a box. Draw then takes all groups through three passes: MarkStencil writes an id,
 * DrawReflection draws the rooms mirrored where that id stands, and DrawSurface blends the members
 * on top. The later passes rely on the marked and number fields MarkStencil sets. Groups point
 * into the meshes' own elements, so Rebuild must run again once those are moved or destroyed.
 */
#include "light/solver/display/LgtMirror.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/scene/element/TreeInfo.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtRoom.h"
#include "light/scene/LgtScene.h"

namespace {

constexpr float kSameNormal = 0.001f;
constexpr double kSameAxis = 0.001;
// This is a distance along the normal in scene units, whereas kSameAxis compares components of
// unit vectors.
constexpr double kSameOffset = 0.1;
constexpr int32_t kMaxStencil = 255;
constexpr GLuint kAllBits = 255;
constexpr int kMirrorMark = 1;
constexpr int kMirrorReflect = 2;
constexpr int kMirrorSurface = 3;
constexpr int kMirrorPlain = 0;
// The outline of a patch runs through its grid vertices in this order.
constexpr std::array<size_t, 4> kOutline{0, 1, 3, 2};

bool SameNormal(const CVector3F& a, const CVector3F& b) {
  return std::abs(a.x - b.x) <= kSameNormal && std::abs(a.y - b.y) <= kSameNormal && std::abs(a.z - b.z) <= kSameNormal;
}

// The reflection in the plane through p with unit normal n, for row vectors.
CMatrix3D Reflection(const CVector3D& n, const CVector3D& p) {
  // The linear part is the identity minus 2nn and the translation 2dn, so points of the plane stay
  // put. For n = (0, 0, 1) through z = 3, d is 3 and z = 5 becomes -5 + 6 = 1.
  CMatrix3D m;
  const double d = n.Dot(p);
  const double v[3] = {n.x, n.y, n.z};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m.m[r * 4 + c] = (r == c ? 1.0 : 0.0) - 2.0 * v[r] * v[c];
  }
  m.m[12] = 2.0 * d * n.x;
  m.m[13] = 2.0 * d * n.y;
  m.m[14] = 2.0 * d * n.z;
  return m;
}

CVector3D UnitNormal(const CVector3F& normal) {
  const CVector3D n(normal.x, normal.y, normal.z);
  // The floor keeps a zero normal from dividing by zero; it comes back as the zero vector.
  return n / std::sqrt(std::max(n.Dot(n), 1e-30));
}

// The plane a, b, c, d of a unit normal and a point: -n and p . n.
std::array<double, 4> PlaneOf(const CVector3D& n, const CVector3D& p) { return {-n.x, -n.y, -n.z, p.Dot(n)}; }

void DrawPatchOutline(const CLgtPat& patch) {
  glBegin(GL_POLYGON);
  for (const size_t i : kOutline) glVertex3f(patch.vtx[i].pos.x, patch.vtx[i].pos.y, patch.vtx[i].pos.z);
  glEnd();
}

// The corners of all faces lie end to end in indices: sizes 4 and 3 take entries 0 to 3 and 4 to
// 6. A size that would run past the end stops the drawing.
void DrawRecordFaces(const CLgtPgn& record) {
  size_t at = 0;
  for (const uint8_t size : record.faceSizes) {
    if (at + size > record.indices.size()) break;
    glBegin(GL_POLYGON);
    for (size_t c = 0; c < size; ++c) {
      const CVector3F& p = record.vtx[static_cast<size_t>(record.indices[at + c])].pos;
      glVertex3f(p.x, p.y, p.z);
    }
    glEnd();
    at += size;
  }
}

// A member of a mesh hidden since the list was built is not drawn, as the
// scene does not draw it.
bool Shown(const CLgtElement& element) { return element.owner == nullptr || element.owner->dspState != kDisplayHidden; }

}  // namespace

bool IsMirror(const CMaterial* material) {
  return material != nullptr && material->m_reflectionOn != 0 && material->m_reflection > 0.0f;
}

void CLgtMirror::SetMark(uint8_t mark) {
  for (CLgtPat* p : patches) p->groupMark = mark;
  for (CLgtPgn* r : pgns) r->groupMark = mark;
}

// The sign of the normal counts: the same plane facing the other way gives the opposite four
// numbers, so the two sides of a sheet form separate groups.
bool CLgtMirror::SamePlane(const std::array<double, 4>& o) const {
  return std::abs(plane[0] - o[0]) <= kSameAxis && std::abs(plane[1] - o[1]) <= kSameAxis &&
         std::abs(plane[2] - o[2]) <= kSameAxis && std::abs(plane[3] - o[3]) <= kSameOffset;
}

int32_t CLgtMirror::MarkStencil(CRC* rc, int32_t id) {
  // Cleared first, so that each early return below also keeps the group out of the reflection and
  // surface passes.
  marked = 0;
  if (id > kMaxStencil) return 0;
  GLdouble mv[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  const auto eye = [&mv](double x, double y, double z, double w) {
    return CVector3D(mv[0] * x + mv[4] * y + mv[8] * z + mv[12] * w, mv[1] * x + mv[5] * y + mv[9] * z + mv[13] * w,
                     mv[2] * x + mv[6] * y + mv[10] * z + mv[14] * w);
  };
  // The weight 1 lets the translation act on the point; the normal, a direction, takes 0.
  const CVector3D p = eye(point.x, point.y, point.z, 1.0);
  const CVector3D n = eye(normal.x, normal.y, normal.z, 0.0);
  // In eye space the viewer sits at the origin, so a positive product means the normal points
  // away. A mirror at (0, 0, -5) with normal (0, 0, 1) gives -5 and is drawn; the opposite normal
  // gives 5 and is skipped.
  if (p.Dot(n) > 0.0 || !box.IsInView(rc)) return 0;
  const bool shown = std::any_of(patches.begin(), patches.end(), [](const CLgtPat* e) { return Shown(*e); }) ||
                     std::any_of(pgns.begin(), pgns.end(), [](const CLgtPgn* e) { return Shown(*e); });
  if (!shown) return 0;
  // The id of this draw replaces the number given by NewGroup, since the later passes compare the
  // stencil with number.
  number = static_cast<uint8_t>(id);
  glStencilFunc(GL_ALWAYS, id, static_cast<GLuint>(id));
  for (const CLgtPat* patch : patches)
    if (Shown(*patch)) DrawPatchOutline(*patch);
  for (const CLgtPgn* record : pgns)
    if (Shown(*record)) DrawRecordFaces(*record);
  marked = 1;
  return 1;
}

void CLgtMirror::DrawReflection(CRC* rc, CLgtScene* scene) {
  if (marked == 0 || scene == nullptr) return;
  SetMark(1);
  // OpenGL transforms the plane by the modelview matrix current at this call, so it must be set
  // before the reflection is multiplied in. It keeps the half-space behind the mirror, where the
  // reflected room appears, and cuts what would be reflected in front of it.
  glClipPlane(GL_CLIP_PLANE0, plane.data());
  glStencilFunc(GL_EQUAL, number, kAllBits);
  rc->SetBlendMode(kPassOpaque);
  // A reflection reverses the winding of the faces, so the ones to cull now count as front faces.
  glCullFace(GL_FRONT);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // A row-vector matrix with its translation in elements 12 to 14 has the memory layout OpenGL
  // expects, so no transposing is needed.
  glMultMatrixd(mirror.m.data());
  for (size_t i = 0; i < scene->rooms.size(); ++i) scene->rooms[i]->Draw(rc);
  // Transparent surfaces come second, to blend over the finished opaque reflection.
  rc->SetBlendMode(kPassTransparent);
  for (size_t i = 0; i < scene->rooms.size(); ++i) scene->rooms[i]->Draw(rc);
  glPopMatrix();
  rc->SetBlendMode(kPassNone);
  SetMark(0);
}

void CLgtMirror::DrawSurface(CRC* rc) {
  if (marked == 0) return;
  glStencilFunc(GL_EQUAL, number, kAllBits);
  rc->SetBlendMode(kPassTransparent);
  const uint8_t group = rc->group;
  rc->group = 0;
  const auto drawAs = [&](CLgtMsh* mesh, auto& element) {
    CMaterial* m = element.GetMtl();
    if (m == nullptr || mesh == nullptr || !Shown(element)) return;
    // The reflection value stands in for the transparency while the element is drawn: reflection
    // 0.3 draws as transparency 0.3. The material may be shared, so its own values are kept here
    // and put back after drawing.
    const uint8_t on = m->m_transparencyOn;
    const float value = m->m_transparency;
    m->m_transparencyOn = 1;
    m->m_transparency = m->m_reflection;
    rc->SetMaterial(nullptr);
    rc->SetTexture(element.GetTxt());
    rc->SetMaterial(m);
    glColor4ub(255, 255, 255, rc->GetMtlAlpha());
    if constexpr (std::is_same_v<std::decay_t<decltype(element)>, CLgtPat>) {
      DrawPatchOutline(element);
    } else {
      DrawRecordFaces(element);
    }
    m->m_transparencyOn = on;
    m->m_transparency = value;
    rc->SetMaterial(nullptr);
  };
  for (CLgtPat* p : patches) drawAs(p->owner, *p);
  for (CLgtPgn* r : pgns) drawAs(r->owner, *r);
  rc->group = group;
  rc->SetBlendMode(kPassNone);
  SetMark(1);
}

int32_t CLgtMirrorAry::Rebuild(const std::vector<CLgtMsh*>& objects) {
  nextNumber = 1;
  groups.clear();
  if (owner == nullptr) return 0;
  for (CLgtMsh* mesh : objects) {
    // Once the last number is given out the scan ends, so later surfaces are left out even when
    // their plane already has a group.
    if (nextNumber > kMaxGroups) break;
    // A room panel's mesh is one mirror, or none while it is hidden.
    if (mesh->panelMesh != 0) {
      // The mesh's own material decides for the whole panel; the materials and normals of its
      // patches are not looked at.
      if (mesh->dspState != kDisplayHidden && IsMirror(mesh->mtl)) AddMesh(*mesh);
      continue;
    }
    for (CLgtPat& patch : mesh->patches) {
      if (nextNumber > kMaxGroups) break;
      if (!IsMirror(patch.GetMtl())) continue;
      // A patch whose vertex normals differ is curved in shading and has no single mirror plane,
      // so it is left out.
      bool flat = true;
      for (const CLgtVtx& v : patch.vtx) flat = flat && SameNormal(v.normal, patch.vtx[0].normal);
      if (!flat) continue;
      std::vector<CVector3F> vertices;
      for (const CLgtVtx& v : patch.vtx) vertices.push_back(v.pos);
      Offer(patch.vtx[0].pos, patch.vtx[0].normal, patch.GetMtl(), &patch, nullptr, vertices);
    }
    for (CLgtPgn& record : mesh->pgns) {
      if (nextNumber > kMaxGroups) break;
      // The check for empty indices must come before the first index is read below.
      if (!IsMirror(record.GetMtl()) || record.indices.empty()) continue;
      const CLgtVtx& first = record.vtx[static_cast<size_t>(record.indices[0])];
      bool flat = true;
      std::vector<CVector3F> vertices;
      for (const int32_t i : record.indices) {
        const CLgtVtx& v = record.vtx[static_cast<size_t>(i)];
        flat = flat && SameNormal(v.normal, first.normal);
        vertices.push_back(v.pos);
      }
      if (!flat) continue;
      Offer(first.pos, first.normal, record.GetMtl(), nullptr, &record, vertices);
    }
  }
  return 1;
}

void CLgtMirrorAry::AddMesh(CLgtMsh& mesh) {
  if (mesh.patches.empty()) return;
  const CLgtVtx& first = mesh.patches.front().vtx[0];
  // A panel gets its own group even if a coplanar one exists, but Offer may still add coplanar
  // surfaces of later meshes to it.
  CLgtMirror& group = NewGroup(first.pos, first.normal, mesh.mtl);
  group.isMesh = 1;
  for (CLgtPat& patch : mesh.patches) {
    group.patches.push_back(&patch);
    for (const CLgtVtx& v : patch.vtx) group.box.Extend(CVector3D(v.pos.x, v.pos.y, v.pos.z));
  }
}

// Callers must have checked the material with IsMirror, as it is dereferenced here, and nextNumber
// against kMaxGroups, so that the number fits its byte. The returned reference stays valid while
// groups grows, because the vector holds pointers.
CLgtMirror& CLgtMirrorAry::NewGroup(const CVector3F& position, const CVector3F& normal, CMaterial* material) {
  const CVector3D n = UnitNormal(normal);
  const CVector3D p(position.x, position.y, position.z);
  auto made = std::make_unique<CLgtMirror>();
  made->number = static_cast<uint8_t>(nextNumber++);
  made->marked = 1;
  made->material = material;
  made->transparent = static_cast<uint8_t>(material->m_transparencyOn != 0 && material->m_transparency > 0.0f ? 1 : 0);
  made->normal = normal;
  made->point = position;
  made->plane = PlaneOf(n, p);
  made->mirror = Reflection(n, p);
  made->box.Reset();
  groups.push_back(std::move(made));
  return *groups.back();
}

void CLgtMirrorAry::Offer(const CVector3F& position, const CVector3F& normal, CMaterial* material, CLgtPat* patch,
                          CLgtPgn* record, const std::vector<CVector3F>& vertices) {
  const std::array<double, 4> plane = PlaneOf(UnitNormal(normal), CVector3D(position.x, position.y, position.z));
  CLgtMirror* group = nullptr;
  for (auto& g : groups) {
    // Each candidate is compared with the plane of the group's founding surface, so the tolerance
    // does not creep as members join. Materials are not compared; DrawSurface takes each member's
    // own.
    if (g->SamePlane(plane)) {
      group = g.get();
      break;
    }
  }
  if (group == nullptr) {
    if (nextNumber > kMaxGroups) return;
    group = &NewGroup(position, normal, material);
  }
  if (patch != nullptr) group->patches.push_back(patch);
  if (record != nullptr) group->pgns.push_back(record);
  for (const CVector3F& v : vertices) group->box.Extend(CVector3D(v.x, v.y, v.z));
}

void CLgtMirrorAry::SetMarks(uint8_t mark) {
  for (auto& g : groups) g->SetMark(mark);
}

void CLgtMirrorAry::Draw(CRC* rc) {
  if (groups.empty() || rc->SetPass(kMirrorMark) == 0) return;
  int32_t id = 1;
  // A skipped mirror uses up no id: if the second of three faces away, the first gets 1 and the
  // third 2. All ids are written before the first reflection is drawn.
  for (auto& g : groups) id += g->MarkStencil(rc, id);
  rc->SetPass(kMirrorReflect);
  for (auto& g : groups) g->DrawReflection(rc, owner);
  rc->SetPass(kMirrorSurface);
  for (auto& g : groups) g->DrawSurface(rc);
  rc->SetPass(kMirrorPlain);
}
