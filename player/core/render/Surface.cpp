#include "player/core/render/Surface.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "player/core/render/RenderContext.h"
#include "player/core/render/Snapshot.h"

namespace kvv {

namespace {

constexpr float kByte = 255.0f;
constexpr uint8_t kFlagTransparent = 3;
constexpr uint8_t kFlagExtra = 5;
constexpr double kMinLength = 0.001;
constexpr float kFlatTolerance = 0.001f;
constexpr float kHighlightAlphaSelected = 0.5f;
constexpr float kHighlightAlphaOther = 0.25f;
constexpr size_t kAllEdgesOption = 4;
constexpr size_t kRgba = 4;
// GL refuses line widths below this; a style without a width draws thin lines.
constexpr float kMinLineWidth = 1.0f;

CVector3D ToDouble(const CVector3F& p) { return {p.x, p.y, p.z}; }

}  // namespace

CSurface::CSurface(const CMeshElm& m, CMaterial* overrideMtl, CTexture* txt, int32_t identifier)
    : mesh(&m), overrideMaterial(overrideMtl), texture(txt), id(identifier), subId(m.subId) {
  own.color = CColor(m.color[0] / kByte, m.color[1] / kByte, m.color[2] / kByte);
  own.flags[kFlagTransparent] = m.color[3] != UINT8_MAX ? 1 : 0;
  own.transparency = static_cast<float>(UINT8_MAX - m.color[3]) / kByte;
  own.flags[kFlagExtra] = m.extra != 0 ? 1 : 0;
  own.extraFactor = m.extra / kByte;
  box.Reset();
  for (const CVector3F& p : m.positions) box.Extend(ToDouble(p));
  // Convex faces of 3 or 4 corners: a fan gives the pixels of one polygon.
  size_t at = 0;
  for (uint8_t n : m.faceSizes) {
    for (uint8_t k = 1; k + 1 < n; ++k) {
      triangles.push_back(static_cast<uint32_t>(m.indices[at]));
      triangles.push_back(static_cast<uint32_t>(m.indices[at + k]));
      triangles.push_back(static_cast<uint32_t>(m.indices[at + k + 1]));
    }
    at += n;
  }
  if (IsQuad() && m.positions.size() >= kQuadCorners) {
    for (size_t i = 0; i < kQuadCorners; ++i) quad[i] = ToDouble(m.positions[i]);
    centre = (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25;
    CVector3D a = quad[1] - quad[0];
    if (a.Length() < kMinLength) a = quad[2] - quad[3];
    CVector3D b = quad[3] - quad[0];
    if (b.Length() < kMinLength) b = quad[2] - quad[1];
    normal = a.Cross(b);
    if (normal.Length() >= kMinLength) normal = normal.GetUnit();
  } else if (!m.indices.empty() && !m.normals.empty()) {
    const auto first = static_cast<size_t>(m.indices[0]);
    centre = ToDouble(m.positions[first]);
    normal = ToDouble(m.normals[first]);
  }
}

bool CSurface::IsFlat() const {
  if (mesh->indices.empty() || mesh->normals.size() != mesh->positions.size()) return false;
  const CVector3F& n0 = mesh->normals[static_cast<size_t>(mesh->indices[0])];
  for (int32_t i : mesh->indices) {
    const CVector3F& n = mesh->normals[static_cast<size_t>(i)];
    if (std::fabs(n.x - n0.x) > kFlatTolerance || std::fabs(n.y - n0.y) > kFlatTolerance ||
        std::fabs(n.z - n0.z) > kFlatTolerance) {
      return false;
    }
  }
  return true;
}

void CSurface::BuildEdgeFlags() {
  if (!edgeFlags.empty() || IsQuad()) return;
  edgeFlags.assign(mesh->indices.size(), 0);
  // Each directed edge is matched once by an edge running the other way.
  std::multimap<std::pair<int32_t, int32_t>, size_t> open;
  std::vector<std::pair<int32_t, int32_t>> corners(mesh->indices.size());
  size_t at = 0;
  for (uint8_t n : mesh->faceSizes) {
    for (uint8_t k = 0; k < n; ++k) {
      const int32_t a = mesh->indices[at + k];
      const int32_t b = mesh->indices[at + (k + 1) % n];
      corners[at + k] = {a, b};
      const auto match = open.find({b, a});
      if (match != open.end()) {
        edgeFlags[match->second] = UINT8_MAX;  // shared: taken by its partner
        edgeFlags[at + k] = UINT8_MAX;
        open.erase(match);
      } else {
        open.emplace(std::make_pair(a, b), at + k);
      }
    }
    at += n;
  }
  edgeLines.clear();
  allLines.clear();
  for (size_t i = 0; i < edgeFlags.size(); ++i) {
    allLines.push_back(static_cast<uint32_t>(corners[i].first));
    allLines.push_back(static_cast<uint32_t>(corners[i].second));
    edgeFlags[i] = edgeFlags[i] == UINT8_MAX ? 0 : 1;
    if (edgeFlags[i] != 0) {
      edgeLines.push_back(static_cast<uint32_t>(corners[i].first));
      edgeLines.push_back(static_cast<uint32_t>(corners[i].second));
    }
  }
}

void CSurface::DrawFaces() const {
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangles.size()), GL_UNSIGNED_INT, triangles.data());
}

int CSurface::Draw(CRC& rc, int /*detail*/) {
  if (mirrorInUse != 0 && rc.Reflecting()) return 0;
  // The pass depends on the material alone: surfaces of the other pass bind nothing.
  const CMaterial* drawn = fade ? &fade(*DrawMaterial()) : DrawMaterial();
  if (!rc.IsDrawPass(drawn)) return 0;
  rc.SetTexture(texture);
  rc.SetMaterial(drawn);
  const bool reflective = mesh->sphereMapped && texture != nullptr && rc.texturing != 0;
  rc.globals.environment = reflective ? DrawGlobals::kEnvSphereMap : 0;
  if (reflective) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    rc.globals.environment |= DrawGlobals::kEnvNormals;
  }

  const int a = rc.GetMtlAlpha();
  if (a == 0 && rc.textureBound == 0 && !layers) return 0;
  const CMeshElm& m = *mesh;
  const bool hasNormals = m.normals.size() == m.positions.size();
  const bool secondColors = (rc.frameWord & kFrameSecondColors) != 0;
  const std::vector<Rgb>& colors = secondColors ? m.rawColors : m.shadedColors;
  const bool hasColors = colors.size() == m.positions.size() && !colors.empty();
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(CVector3F), m.positions.data());
  bool colorArray = false;
  std::vector<uint8_t> translucent;
  if (m.lit || !hasColors) {
    rc.SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
    if (hasNormals) {
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(GL_FLOAT, sizeof(CVector3F), m.normals.data());
    } else {
      glNormal3d(normal.x, normal.y, normal.z);
    }
    if (!hasColors && a < UINT8_MAX && rc.groupAlpha != 0) {
      CColor diffuse = rc.currentDiffuse;
      diffuse.a = static_cast<float>(a) / kByte;
      glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    }
  } else {
    rc.SetDrawMode(kDrawDepthTest | kDrawFilled);
    glEnableClientState(GL_COLOR_ARRAY);
    colorArray = true;
    if (a == UINT8_MAX) {
      glColorPointer(3, GL_UNSIGNED_BYTE, sizeof(Rgb), colors.data());
    } else {
      translucent.resize(colors.size() * kRgba);
      for (size_t i = 0; i < colors.size(); ++i) {
        for (size_t c = 0; c < 3; ++c) translucent[i * kRgba + c] = colors[i][c];
        translucent[i * kRgba + 3] = static_cast<uint8_t>(a);
      }
      glColorPointer(static_cast<GLint>(kRgba), GL_UNSIGNED_BYTE, 0, translucent.data());
    }
  }
  if (rc.textureBound != 0) {
    if ((rc.globals.environment & DrawGlobals::kEnvSphereMap) == 0 && m.texCoords.size() == m.positions.size()) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, sizeof(CTexCoord), m.texCoords.data());
    } else if ((rc.globals.environment & DrawGlobals::kEnvNormals) != 0 && !m.lit && hasNormals) {
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(GL_FLOAT, sizeof(CVector3F), m.normals.data());
    }
  }
  DrawOutline(rc, colorArray);
  if (!layers || !layers->CoversBase(rc)) DrawFaces();
  glDisable(GL_POLYGON_OFFSET_FILL);
  DrawEdges(rc);
  if (layers) {
    if (colorArray) glEnableClientState(GL_COLOR_ARRAY);
    layers->DrawAll(rc, m, drawn);
  }
  glColor3f(1.0f, 1.0f, 1.0f);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  if (reflective) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
  }
  return static_cast<int>(m.faceSizes.size());
}

void CSurface::DrawOutline(CRC& rc, bool colorArray) const {
  if (rc.pass == kStencilReflect) return;
  if (rc.globals.outlines && !edgeFlags.empty()) {
    const int mode = rc.SetDrawMode(kDrawDepthTest);
    if (colorArray) glDisableClientState(GL_COLOR_ARRAY);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_2D);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(0.0f, rc.polygonOffsetUnits);
    glLineWidth(std::max(rc.style->outlineWidth, kMinLineWidth));
    glColor3fv(rc.style->outlineColor);
    // Whole faces, so that the diagonals of the fans stay undrawn.
    size_t at = 0;
    for (uint8_t n : mesh->faceSizes) {
      glDrawElements(GL_POLYGON, n, GL_UNSIGNED_INT, mesh->indices.data() + at);
      at += n;
    }
    glLineWidth(1.0f);
    glCullFace(GL_BACK);
    glDisable(GL_POLYGON_OFFSET_LINE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    if (texturing != GL_FALSE) glEnable(GL_TEXTURE_2D);
    if (colorArray) glEnableClientState(GL_COLOR_ARRAY);
    rc.SetDrawMode(mode);
    glFlush();
  } else if (rc.globals.edges) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
  }
}

void CSurface::DrawEdges(CRC& rc) const {
  if (rc.pass == kStencilReflect || !rc.globals.edges || edgeFlags.empty()) return;
  const int mode = rc.SetDrawMode(kDrawDepthTest);
  glDisableClientState(GL_COLOR_ARRAY);
  const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_2D);
  glColor3fv(rc.style->edgeColor);
  glLineWidth(std::max(rc.style->edgeWidth, kMinLineWidth));
  const std::vector<uint32_t>& lines = rc.style->options[kAllEdgesOption] != 0 ? allLines : edgeLines;
  glDrawElements(GL_LINES, static_cast<GLsizei>(lines.size()), GL_UNSIGNED_INT, lines.data());
  glLineWidth(1.0f);
  if (texturing != GL_FALSE) glEnable(GL_TEXTURE_2D);
  rc.SetDrawMode(mode);
  glFlush();
}

bool CSurface::BeginCompositePass(CRC& rc) {
  if (visible == 0 || !rc.IsDrawPass()) return false;
  rc.SetTexture(texture);
  rc.SetMaterial(&own);
  if (rc.GetMtlAlpha() == 0 && rc.textureBound == 0 && !layers) {
    EndCompositePass(rc);
    return false;
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(CVector3F), mesh->positions.data());
  return true;
}

void CSurface::EndCompositePass(CRC& rc) const {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  rc.SetTexture(nullptr);
  rc.SetMaterial(nullptr);
}

void CSurface::DrawColourPass(CRC& rc) {
  if (!BeginCompositePass(rc)) return;
  const float keep = 1.0f - own.extraFactor;
  if (rc.textureBound != 0) {
    glColor3f(keep, keep, keep);
    if (mesh->sphereMapped && mesh->normals.size() == mesh->positions.size()) {
      glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
      glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
      glEnable(GL_TEXTURE_GEN_S);
      glEnable(GL_TEXTURE_GEN_T);
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(GL_FLOAT, sizeof(CVector3F), mesh->normals.data());
    } else if (mesh->texCoords.size() == mesh->positions.size()) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, sizeof(CTexCoord), mesh->texCoords.data());
    }
  } else {
    glColor3f(own.color.r * keep, own.color.g * keep, own.color.b * keep);
  }
  if (!layers || !layers->CoversBase(rc)) DrawFaces();
  if (layers) {
    glColor3f(1.0f, 1.0f, 1.0f);
    layers->DrawAll(rc, *mesh, &own);
  }
  EndCompositePass(rc);
}

void CSurface::DrawFlagPass(CRC& rc, const CKvvSceneParam& param) {
  if (!BeginCompositePass(rc)) return;
  std::array<uint8_t, 3> flags{};
  EncodeFlagBytes(rc.material, rc.texture, param, flags.data());
  if (mirrorInUse != 0 && rc.Reflecting()) flags[0] |= kFlagMirror;
  glColor3ub(flags[0], flags[1], flags[2]);
  DrawFaces();
  EndCompositePass(rc);
}

int CSurface::DrawHighlight(CRC& rc) const {
  if ((rc.highlightMode & (kHighlightSelected | kHighlightDimmed | kHighlightGray)) == 0) return 0;
  CColor c = rc.highlightColor;
  c.a = (rc.highlightMode & kHighlightSelected) != 0 ? kHighlightAlphaSelected : kHighlightAlphaOther;
  const int mode = rc.SetDrawMode(kDrawFilled);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4fv(c);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(CVector3F), mesh->positions.data());
  DrawFaces();
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisable(GL_BLEND);
  rc.SetDrawMode(mode);
  glFlush();
  return 1;
}

}  // namespace kvv
