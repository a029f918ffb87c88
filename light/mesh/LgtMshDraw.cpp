// Drawing and picking of light meshes.
#include "light/mesh/LgtMsh.h"

#include <GL/gl.h>

#include <algorithm>

#include "core/geometry/primitives/Tolerance.h"
#include "core/scene/element/TreeInfo.h"
#include "core/scene/render/PickContext.h"
#include "core/scene/render/RenderContext.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/MultiTxtAry.h"
#include "core/scene/surface/Texture.h"

namespace {

// Depth-tested, filled and lit: elements without calculated colours.
constexpr int kDrawLit = kDrawDepthTest | kDrawFilled | kDrawLighting;
// Depth-tested and filled, unlit: elements coloured by the calculation.
constexpr int kDrawCalculated = kDrawDepthTest | kDrawFilled;
constexpr size_t kBytesPerVertex = 3;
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
  const bool isRefined = !refined.faceSizes.empty() && refined.colors.size() >= refined.pos.size() * kBytesPerVertex &&
                         patch.GetTxt() == nullptr;
  const bool calculated = patch.litColors.size() >= patch.vtx.size() * kBytesPerVertex;
  rc->SetDrawMode(calculated || isRefined ? kDrawCalculated : kDrawLit);
  // Layers over refined faces go over the whole patch in its corners' light.
  if (isRefined) {
    if (DrawsBase(rc, patch)) DrawRefined(rc, refined);
  } else if (DrawsBase(rc, patch)) {
    glBegin(GL_POLYGON);
    for (const size_t i : kOutline) {
      const CLgtVtx& v = patch.vtx[i];
      if (calculated) glColor3ubv(&patch.litColors[i * kBytesPerVertex]);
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

void CLgtMsh::DrawRefined(CRC* rc, const CLgtRefined& refined) {
  rc->SetDrawMode(kDrawCalculated);
  size_t at = 0;
  for (const uint8_t size : refined.faceSizes) {
    // A fan from the first corner: the solver orders a quad's corners for the diagonal it wants.
    glBegin(GL_TRIANGLE_FAN);
    for (size_t c = 0; c < size && at + c < refined.indices.size(); ++c) {
      const auto v = static_cast<size_t>(refined.indices[at + c]);
      glColor3ubv(&refined.colors[v * kBytesPerVertex]);
      glVertex3f(refined.pos[v].x, refined.pos[v].y, refined.pos[v].z);
    }
    glEnd();
    at += size;
  }
}

void CLgtMsh::DrawRecord(CRC* rc, const CLgtPgn& record) {
  MakeOwnCurrent(rc, record);
  if (!IsDrawn(rc, record) || record.vtx.empty()) return;
  const bool calculated = record.litColors.size() >= record.vtx.size() * kBytesPerVertex;
  rc->SetDrawMode(calculated ? kDrawCalculated : kDrawLit);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  if (calculated) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, record.litColors.data());
  }
  glVertexPointer(3, GL_FLOAT, sizeof(CLgtVtx), &record.vtx[0].pos);
  glNormalPointer(GL_FLOAT, sizeof(CLgtVtx), &record.vtx[0].normal);
  const bool textured = rc->texturing != 0;
  if (textured) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(CLgtVtx), &record.vtx[0].u);
  }
  if (DrawsBase(rc, record)) {
    size_t at = 0;
    for (const uint8_t size : record.faceSizes) {
      glBegin(GL_POLYGON);
      for (size_t c = 0; c < size && at + c < record.indices.size(); ++c) glArrayElement(record.indices[at + c]);
      glEnd();
      at += size;
    }
  }
  glColor4ub(255, 255, 255, 255);
  if (record.layers != nullptr) DrawLayers(rc, *record.layers, record.Faces());
  if (calculated) glDisableClientState(GL_COLOR_ARRAY);
  if (textured) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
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
