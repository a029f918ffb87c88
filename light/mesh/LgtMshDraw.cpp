// Drawing and picking of light meshes.
#include "light/mesh/LgtMsh.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/element/TreeInfo.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/render/context/RenderContext.h"
#include "core/scene/render/pick/PickContext.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"

namespace {

// Depth-tested, filled and lit: elements without calculated colours.
constexpr int kDrawLit = kDrawDepthTest | kDrawFilled | kDrawLighting;
// Depth-tested and filled, unlit: elements coloured by the calculation.
constexpr int kDrawCalculated = kDrawDepthTest | kDrawFilled;
constexpr size_t kBytesPerVertex = 3;
constexpr int kOpaque = 255;
// The outline of a patch runs through its grid vertices in this order.
constexpr std::array<size_t, 4> kOutline{0, 1, 3, 2};

bool IsDrawn(const CRC* rc, const CLgtElement& element) {
  // A marked mirror surface is drawn by its mirror group.
  if (rc->group != 0 && element.groupMark != 0) return false;
  if (!rc->IsDrawPass(element.GetMtl())) return false;
  return rc->GetMtlAlpha() != 0 || rc->texturing != 0 || element.layers != nullptr;
}

// Whether the element's own faces are drawn: not when opaque layers cover
// them, nor when they are invisible.
bool DrawsBase(const CRC* rc, const CLgtElement& element) {
  if (element.layers == nullptr) return true;
  return element.layers->UseOffset(rc) == 0 && (rc->GetMtlAlpha() != 0 || rc->texturing != 0);
}

// A patch's texture coordinates at points of its plane: the affine map that
// takes its corners 0, 1 and 3 to theirs. Coordinates laid by a frame or a
// box projection are affine over a flat patch, so its refined vertices take
// the coordinates its own drawing would give them.
class PatchTexMap {
 public:
  explicit PatchTexMap(const CLgtPat& patch) : m_patch(patch) {
    m_e1 = At(1) - At(0);
    m_e2 = At(2) - At(0);
    m_a11 = m_e1.Dot(m_e1);
    m_a12 = m_e1.Dot(m_e2);
    m_a22 = m_e2.Dot(m_e2);
    m_det = m_a11 * m_a22 - m_a12 * m_a12;
  }
  void TexCoord(const CVector3F& p) const {
    const CVector3D d = CVector3D(p.x, p.y, p.z) - At(0);
    double a = 0.0;
    double b = 0.0;
    if (std::abs(m_det) > kTolerance) {
      const double r1 = d.Dot(m_e1);
      const double r2 = d.Dot(m_e2);
      a = (r1 * m_a22 - r2 * m_a12) / m_det;
      b = (m_a11 * r2 - m_a12 * r1) / m_det;
    }
    const CLgtVtx* v = m_patch.vtx.data();
    glTexCoord2d(v[0].u + a * (v[1].u - v[0].u) + b * (v[2].u - v[0].u),
                 v[0].v + a * (v[1].v - v[0].v) + b * (v[2].v - v[0].v));
  }

 private:
  CVector3D At(size_t i) const {
    const CVector3F& p = m_patch.vtx[i].pos;
    return {p.x, p.y, p.z};
  }
  const CLgtPat& m_patch;
  CVector3D m_e1;
  CVector3D m_e2;
  double m_a11 = 0.0;
  double m_a12 = 0.0;
  double m_a22 = 0.0;
  double m_det = 0.0;
};

void MakeOwnCurrent(CRC* rc, const CLgtElement& element) {
  if (element.mtl == nullptr) return;
  rc->SetTexture(element.txt);
  rc->SetMaterial(element.mtl);
}

}  // namespace

void CLgtMsh::CreateGL(CRC* rc) {
  if (dspState == kDisplayHidden || txtList == nullptr) return;
  txtList->CreateGL(rc);
}

void CLgtMsh::DeleteGL(CRC* rc) {
  if (dspState == kDisplayHidden || txtList == nullptr) return;
  txtList->DeleteGL(rc);
}

void CLgtMsh::DrawPatch(CRC* rc, const CLgtPat& patch) {
  MakeOwnCurrent(rc, patch);
  if (!IsDrawn(rc, patch)) return;
  const CLgtRefined& refined = patch.refined;
  const bool isRefined = !refined.faceSizes.empty() && refined.colors.size() >= refined.pos.size() * kBytesPerVertex;
  const bool calculated = patch.litColors.size() >= patch.vtx.size() * kBytesPerVertex;
  rc->SetDrawMode(calculated || isRefined ? kDrawCalculated : kDrawLit);
  // Layers over refined faces go over the whole patch in its corners' light.
  if (isRefined) {
    if (DrawsBase(rc, patch)) DrawRefined(rc, patch);
  } else if (DrawsBase(rc, patch)) {
    // A see-through material keeps its opacity under the calculated colours.
    const auto alpha = static_cast<GLubyte>(rc->GetMtlAlpha());
    glBegin(GL_POLYGON);
    for (const size_t i : kOutline) {
      const CLgtVtx& v = patch.vtx[i];
      if (calculated) {
        const uint8_t* c = &patch.litColors[i * kBytesPerVertex];
        glColor4ub(c[0], c[1], c[2], alpha);
      }
      glNormal3f(v.normal.x, v.normal.y, v.normal.z);
      if (rc->texturing != 0) glTexCoord2f(v.u, v.v);
      glVertex3f(v.pos.x, v.pos.y, v.pos.z);
    }
    glEnd();
  }
  if (patch.layers == nullptr) return;
  const CFaceAry faces = patch.Faces();
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(CLgtVtx), &patch.vtx[0].pos);
  glNormalPointer(GL_FLOAT, sizeof(CLgtVtx), &patch.vtx[0].normal);
  if (calculated && faces.colors != nullptr) glEnableClientState(GL_COLOR_ARRAY);
  DrawLayers(rc, *patch.layers, faces);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void CLgtMsh::DrawLayers(CRC* rc, const CMultiTxtAry& layers, const CFaceAry& faces) {
  // The layers make their own textures and materials current; the next
  // element finds the ones it would have found.
  CTexture* texture = rc->currentTexture;
  CMaterial* material = rc->currentMaterial;
  layers.BeginOffset(rc, faces);
  rc->SetTexture(texture);
  rc->SetMaterial(material);
}

void CLgtMsh::DrawRefined(CRC* rc, const CLgtPat& patch) {
  const CLgtRefined& refined = patch.refined;
  rc->SetDrawMode(kDrawCalculated);
  const auto alpha = static_cast<GLubyte>(rc->GetMtlAlpha());
  // A textured patch's texture runs over its refined faces as over its own.
  const std::optional<PatchTexMap> texMap =
      rc->texturing != 0 && patch.GetTxt() != nullptr ? std::optional<PatchTexMap>(patch) : std::nullopt;
  size_t at = 0;
  for (const uint8_t size : refined.faceSizes) {
    // A fan from the first corner: the solver orders a quad's corners for the diagonal it wants.
    glBegin(GL_TRIANGLE_FAN);
    for (size_t c = 0; c < size && at + c < refined.indices.size(); ++c) {
      const auto v = static_cast<size_t>(refined.indices[at + c]);
      const uint8_t* rgb = &refined.colors[v * kBytesPerVertex];
      glColor4ub(rgb[0], rgb[1], rgb[2], alpha);
      if (texMap) texMap->TexCoord(refined.pos[v]);
      glVertex3f(refined.pos[v].x, refined.pos[v].y, refined.pos[v].z);
    }
    glEnd();
    at += size;
  }
}

void CLgtMsh::DrawRecord(CRC* rc, const CLgtPgn& record) {
  MakeOwnCurrent(rc, record);
  if (!IsDrawn(rc, record) || record.vtx.empty()) return;
  // Colours of a mesh the solver has reset belong to the light it dropped:
  // until it colours the mesh again, its records show their material.
  const bool calculated = dirty == 0 && record.litColors.size() >= record.vtx.size() * kBytesPerVertex;
  rc->SetDrawMode(calculated ? kDrawCalculated : kDrawLit);
  // Opaque colours come from the colour array; a see-through material's
  // vertices take their colour with its opacity one by one.
  const int alpha = rc->GetMtlAlpha();
  const bool colorArray = calculated && alpha == kOpaque;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  if (colorArray) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, record.litColors.data());
  }
  glVertexPointer(3, GL_FLOAT, sizeof(CLgtVtx), &record.vtx[0].pos);
  glNormalPointer(GL_FLOAT, sizeof(CLgtVtx), &record.vtx[0].normal);
  const bool textured = rc->texturing != 0;
  // An environment map reflects the surroundings: its coordinates follow
  // the normals as seen from the eye, not the stored ones.
  const bool sphereMap = textured && rc->currentTexture != nullptr && rc->currentTexture->m_reflectionOn != 0;
  if (sphereMap) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
  } else if (textured) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(CLgtVtx), &record.vtx[0].u);
  }
  if (DrawsBase(rc, record)) {
    size_t at = 0;
    for (const uint8_t size : record.faceSizes) {
      glBegin(GL_POLYGON);
      for (size_t c = 0; c < size && at + c < record.indices.size(); ++c) {
        const int32_t index = record.indices[at + c];
        if (calculated && !colorArray && static_cast<size_t>(index) < record.vtx.size()) {
          const uint8_t* rgb = &record.litColors[static_cast<size_t>(index) * kBytesPerVertex];
          glColor4ub(rgb[0], rgb[1], rgb[2], static_cast<GLubyte>(alpha));
        }
        glArrayElement(index);
      }
      glEnd();
      at += size;
    }
  }
  // The layers lay their own coordinates.
  if (sphereMap) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
  }
  glColor4ub(255, 255, 255, 255);
  if (record.layers != nullptr) DrawLayers(rc, *record.layers, record.Faces());
  if (colorArray) glDisableClientState(GL_COLOR_ARRAY);
  if (textured && !sphereMap) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void CLgtMsh::Draw(CRC* rc) {
  if (dspState == kDisplayHidden || rc == nullptr) return;
  if (mtl != nullptr) {
    rc->SetTexture(txt);
    rc->SetMaterial(mtl);
  }
  for (const CLgtPat& patch : patches) DrawPatch(rc, patch);
  for (const CLgtPgn& record : pgns) DrawRecord(rc, record);
  glFlush();
}

int CLgtMsh::HitTest(CPC* pc) {
  if (pc == nullptr || pc->camera == nullptr) return 0;
  int hit = 0;
  for (CLgtPat& patch : patches) {
    const CQuad3D quad(CVector3D(patch.vtx[0].pos), CVector3D(patch.vtx[1].pos), CVector3D(patch.vtx[3].pos),
                       CVector3D(patch.vtx[2].pos));
    if (quad.HitTest(pc) != 0) {
      pc->hitElement = &patch;
      hit = 1;
    }
  }
  // Faces of polygon records are tested as faces, without their edges.
  const uint8_t faceFlags = pc->faceFlags;
  pc->faceFlags = static_cast<uint8_t>(faceFlags & ~CPC::kEdgesFirst);
  for (CLgtPgn& record : pgns) {
    size_t at = 0;
    for (const uint8_t size : record.faceSizes) {
      if (size >= 3 && at + size <= record.indices.size()) {
        const auto corner = [&](size_t c) {
          return CVector3D(record.vtx[static_cast<size_t>(record.indices[at + std::min<size_t>(c, size - 1)])].pos);
        };
        CQuad3D quad(corner(0), corner(1), corner(2), size >= 4 ? corner(3) : corner(0));
        if (quad.normal.Length() >= kTolerance && quad.HitTest(pc) != 0) {
          pc->hitElement = &record;
          hit = 1;
        }
      }
      at += size;
    }
  }
  pc->faceFlags = faceFlags;
  return hit;
}
