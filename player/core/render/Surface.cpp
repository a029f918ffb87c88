/*
 * Draws one mesh through fixed-function OpenGL in several passes: the normal one, shaded plainly
 * or in the bands of a ramp, two composite ones and a highlight overlay. Construction fixes the
 * detail levels and a rest pose; Place derives the current pose from that rest pose, and drawing
 * puts the same move on the modelview. Draw settles texture, material and alpha in the render
 * context first, and the helpers read them back from there. The helpers also hand GL state on to
 * each other: the outline step leaves the fill pushed back, the edge step ends that, and EndLevel
 * turns the client arrays off.
 */
#include "player/core/render/Surface.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/geometry/primitives/ScopedPlacement.h"
#include "player/core/render/KeptArrays.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/Snapshot.h"
#include "player/core/scene/Volume.h"
#include "player/core/texture/KvvRampTexture.h"

namespace kvv {

namespace {

constexpr float kByte = 255.0f;
constexpr double kMinLength = 0.001;
constexpr float kFlatTolerance = 0.001f;
constexpr float kHighlightAlphaSelected = 0.5f;
constexpr float kHighlightAlphaOther = 0.25f;
constexpr size_t kRgba = 4;
// GL refuses line widths below this; a style without a width draws thin lines.
constexpr float kMinLineWidth = 1.0f;
// A ramp is one row of texels: sampled through its middle.
constexpr float kRampRow = 0.5f;
// Three channels at their top value, 3 * 255, so that white has brightness 1.
constexpr float kRgbSum = 765.0f;
constexpr size_t kMatrixElements = 16;
// GL matrices are stored by column: row r of column c is element c * 4 + r.
constexpr size_t kMatrixColumn = 4;
constexpr uint8_t kQuadEdgeAll = 1;
constexpr uint8_t kQuadEdgeOwn = 2;

CVector3D ToDouble(const CVector3F& p) { return {p.x, p.y, p.z}; }

// Calls `f` with each array of a level that stays as read while the surface draws it.
template <class F>
void ForEachReadArray(const CSurfaceLevel& level, F f) {
  // The constructor keeps and the destructor forgets through this one list, so both handle the
  // same arrays as long as levels does not change in between.
  const CMeshElm& m = *level.mesh;
  f(m.positions);
  f(m.normals);
  f(m.texCoords);
  f(m.rawColors);
  f(m.shadedColors);
  f(level.triangles);
}

// Gives the render context a group alpha for the time of one draw when it has none.
class GroupAlpha {
 public:
  // A group alpha of 0 means none. An outer fade of 128 therefore wins over the surface's own, and
  // a surface without a fade passes 0 and changes nothing.
  GroupAlpha(CKvvRC& rc, uint8_t alpha) : m_rc(rc), m_outer(rc.groupAlpha) {
    if (m_outer == 0) m_rc.groupAlpha = alpha;
  }
  // Being a destructor, this also runs on the early returns of Draw.
  ~GroupAlpha() { m_rc.groupAlpha = m_outer; }
  GroupAlpha(const GroupAlpha&) = delete;
  GroupAlpha& operator=(const GroupAlpha&) = delete;

 private:
  CKvvRC& m_rc;
  uint8_t m_outer;
};

}  // namespace

CSurface::CSurface(const CMeshElm& m, CMaterial* overrideMtl, CTexture* txt, int32_t identifier)
    : mesh(&m), overrideMaterial(overrideMtl), texture(txt), id(identifier), subId(m.subId) {
  own.color = CColor(m.color[0] / kByte, m.color[1] / kByte, m.color[2] / kByte);
  // Alpha 255 is opaque; alpha 204 sets the flag and gives a transparency of 51 / 255 = 0.2.
  own.flags[CMaterial::kFlagTransparent] = m.color[3] != UINT8_MAX ? 1 : 0;
  own.transparency = static_cast<float>(UINT8_MAX - m.color[3]) / kByte;
  own.flags[CMaterial::kFlagExtra] = m.extra != 0 ? 1 : 0;
  own.extraFactor = m.extra / kByte;
  // The highlight and glow that the file gives the mesh's own material.
  own.flags[CMaterial::kFlagHighlight] = m.highlight ? 1 : 0;
  own.specular = m.specular;
  own.gloss = m.gloss;
  own.emission = m.emission;
  own.ramp = m.ramp;
  box.Reset();
  // The bounds come from the full mesh even when a coarse level exists, so they hold for the
  // finest drawing.
  for (const CVector3F& p : m.positions) box.Extend(ToDouble(p));
  if (m.coarse) levels.emplace_back(*m.coarse);
  // This level is added in any case, so levels has at least one entry; Level and the uses of
  // levels.front() rely on that.
  levels.emplace_back(m);
  if (IsQuad() && (m.quad || m.positions.size() >= kQuadCorners)) {
    // The cell's four corners as read, whatever grid of faces the light
    // refined it into; a side collapsed to a point takes the opposite side
    // for the normal.
    const CQuad3D outline = SurfaceQuad(m);
    quad = outline.corners;
    centre = outline.GetCenter();
    normal = outline.normal;
  } else if (!m.indices.empty() && !m.normals.empty()) {
    const auto first = static_cast<size_t>(m.indices[0]);
    centre = ToDouble(m.positions[first]);
    normal = ToDouble(m.normals[first]);
  }
  // The rest pose is what Place starts from on each call, so it has to be saved once the values
  // above are final.
  restBox = box;
  restQuad = quad;
  restCentre = centre;
  restNormal = normal;
  // Comes after the last emplace_back, because level.triangles belongs to an element of levels and
  // a growing vector relocates its elements.
  for (const CSurfaceLevel& level : levels) ForEachReadArray(level, [](const auto& a) { KeepArray(a); });
}

// Reads the arrays of the mesh once more, so the mesh has to outlive the surface.
CSurface::~CSurface() {
  for (const CSurfaceLevel& level : levels) ForEachReadArray(level, [](const auto& a) { ForgetArray(a); });
}

// The move replaces the one before and does not add to it: a move by 2 along x followed by one by
// 3 leaves the surface at 3, without rounding errors piling up.
void CSurface::Place(const CMatrix3D* to) {
  if (to == nullptr && !moved) return;
  moved = to != nullptr;
  if (!moved) {
    box = restBox;
    quad = restQuad;
    centre = restCentre;
    normal = restNormal;
    return;
  }
  // Kept by value, so the caller's matrix need not outlive the call; Move returns the address of
  // this copy.
  move = *to;
  box.Reset();
  box.Extend(restBox, &move);
  for (size_t i = 0; i < kQuadCorners; ++i) quad[i] = move.Transform(restQuad[i]);
  centre = move.Transform(restCentre);
  normal = restNormal.Rotated(move);
  // Brings the normal back to unit length in case the move scales. A normal shorter than 0.001
  // stays as it is, since dividing by such a length gives no usable direction.
  if (normal.Length() >= kMinLength) normal = normal.GetUnit();
}

// Sets the vertex pointer but does not enable the array: the caller turns GL_VERTEX_ARRAY on
// first, as BeginCompositePass and DrawHighlight do.
void CSurface::DrawFaces() const {
  const ScopedPlacement placed(Move());
  levels.front().DrawFaces();
}

const CSurfaceLevel& CSurface::Level(int detail) const {
  // With two levels, detail -1 gives level 0, and 1 and 5 both give level 1. The negative value is
  // raised before the cast, which would otherwise turn it into a huge index and pick the finest
  // level.
  return levels[std::min(static_cast<size_t>(std::max(detail, 0)), levels.size() - 1)];
}

// Compares the normal of each corner in use with that of the first corner, one component at a
// time: 0.9995 against 1 passes, 0.998 does not. A mesh without faces, or without a normal for
// each position, gives false.
bool CSurface::IsFlat() const {
  const CMeshElm& m = *levels.front().mesh;
  if (m.indices.empty() || m.normals.size() != m.positions.size()) return false;
  const CVector3F& n0 = m.normals[static_cast<size_t>(m.indices[0])];
  for (int32_t i : m.indices) {
    const CVector3F& n = m.normals[static_cast<size_t>(i)];
    if (std::fabs(n.x - n0.x) > kFlatTolerance || std::fabs(n.y - n0.y) > kFlatTolerance ||
        std::fabs(n.z - n0.z) > kFlatTolerance) {
      return false;
    }
  }
  return true;
}

void CSurface::BuildEdgeFlags() {
  // DrawQuadEdges takes the edges of a quad from the mesh's own flags. The level flags stay empty,
  // which also keeps DrawOutline and DrawEdges from drawing lines for it.
  if (IsQuad()) return;
  for (CSurfaceLevel& level : levels) level.BuildEdgeFlags();
}

int CSurface::Draw(CKvvRC& rc, int detail) {
  if (mirrorInUse != 0 && rc.Reflecting()) return 0;
  // A faded part draws see-through unless a fade already holds for what is drawn.
  const GroupAlpha faded(rc, groupAlpha);
  // The pass depends on the material alone: surfaces of the other pass bind nothing.
  CMaterial* undimmed = DrawMaterial();
  // Only the address is kept, so fade has to return a material that lives until the draw is over.
  const CMaterial* drawn = fade ? &fade(*undimmed) : undimmed;
  if (!rc.IsDrawPass(drawn)) return 0;
  rc.SetTexture(texture);
  rc.SetMaterial(drawn);
  const CSurfaceLevel& level = Level(detail);
  const CMeshElm& m = *level.mesh;
  // Asked for after texture and material are set, so that the alpha and textureBound belong to
  // this surface and not to the one drawn before.
  const int a = rc.GetMtlAlpha();
  const CMultiTxtAry* levelLayers = LevelLayers(level);
  // Alpha 0 alone is no reason to stop: a bound picture or a texture layer can still show.
  if (a == 0 && rc.textureBound == 0 && levelLayers == nullptr) return 0;
  const ScopedPlacement placed(Move());
  if (rc.globals.cel) {
    // A quad has no level edge flags, so its edge lines need a step of their own around the cel
    // fill.
    if (IsQuad()) BeginOutline(rc);
    DrawCel(rc, level, MaterialRamp(rc, *drawn, *undimmed), a);
    if (IsQuad()) DrawQuadEdges(rc);
    rc.globals.environment = 0;
  } else {
    DrawPlain(rc, level, drawn, a);
  }
  // Counts faces as read, not triangles: a face with four corners adds 1 although two triangles
  // are drawn.
  return static_cast<int>(m.faceSizes.size());
}

void CSurface::DrawPlain(CKvvRC& rc, const CSurfaceLevel& level, const CMaterial* drawn, int a) {
  const CMeshElm& m = *level.mesh;
  const CMultiTxtAry* levelLayers = LevelLayers(level);
  // Asks the surface's mesh, not the level's, so a coarse level reflects like the full one.
  const bool reflective = mesh->sphereMapped && texture != nullptr && rc.texturing != 0;
  rc.globals.environment = reflective ? DrawGlobals::kEnvSphereMap : 0;
  if (reflective) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    // A framed surface reflects by its plane's normal, others by their vertices' normals.
    if (mesh->mappingFrame) {
      glNormal3d(normal.x, normal.y, normal.z);
    } else {
      rc.globals.environment |= DrawGlobals::kEnvNormals;
    }
  }
  // An array is used only with one entry for each position; with a shorter one GL would read past
  // its end.
  const bool hasNormals = m.normals.size() == m.positions.size();
  const std::vector<Rgb>& colors = Colours(rc, m);
  const bool hasColors = colors.size() == m.positions.size() && !colors.empty();
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(CVector3F), m.positions.data());
  bool colorArray = false;
  // GL computes the light for a lit level and for one without usable colours. Otherwise lighting
  // is off and the vertex colours are shown as stored.
  if (m.lit || !hasColors) {
    rc.SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
    if (hasNormals) {
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(GL_FLOAT, sizeof(CVector3F), m.normals.data());
    } else {
      glNormal3d(normal.x, normal.y, normal.z);
    }
    // With no colour array to carry the alpha, it goes into the diffuse colour, from which GL
    // takes the alpha of a lit vertex.
    if (!hasColors && a < UINT8_MAX && rc.groupAlpha != 0) {
      CColor diffuse = rc.currentDiffuse;
      diffuse.a = static_cast<float>(a) / kByte;
      glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    }
  } else {
    rc.SetDrawMode(kDrawDepthTest | kDrawFilled);
    SetColourArray(colors, a);
    colorArray = true;
  }
  if (rc.textureBound != 0) {
    // Generated sphere map coordinates would replace those of an array, so the array is set only
    // without them. The other branch serves an unlit level, whose normals have not been set above
    // but are needed to generate coordinates.
    if ((rc.globals.environment & DrawGlobals::kEnvSphereMap) == 0 && m.texCoords.size() == m.positions.size()) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, sizeof(CTexCoord), m.texCoords.data());
    } else if ((rc.globals.environment & DrawGlobals::kEnvNormals) != 0 && !m.lit && hasNormals) {
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(GL_FLOAT, sizeof(CVector3F), m.normals.data());
    }
  }
  // The order counts: the outline leaves the fill pushed back in depth, the faces are drawn with
  // that offset, and DrawEdges ends it before its lines, which then lie in front of the faces they
  // border.
  DrawOutline(rc, level, colorArray, a);
  // When an opaque layer replaces the base, the faces are left to the layers, which are then drawn
  // without an offset.
  if (levelLayers == nullptr || !levelLayers->CoversBase(rc)) level.DrawTriangles();
  DrawEdges(rc, level);
  if (levelLayers != nullptr) {
    // Layers take the light mapped against white, which their pictures colour.
    if (colorArray) SetColourArray(LayerColours(rc, m), a);
    layers->DrawAll(rc, m, drawn);
  }
  EndLevel();
  if (reflective) {
    // Left on, generation would override the texture coordinates of whatever is drawn next.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
  }
}

// Each vertex gets a coordinate t into the ramp, and GL interpolates t over the face before it
// looks up the colour, so a band can end in the middle of a face.
void CSurface::DrawCel(CKvvRC& rc, const CSurfaceLevel& level, const std::shared_ptr<const CRampTexture>& materialRamp,
                       int a) {
  const CMeshElm& m = *level.mesh;
  const CMultiTxtAry* levelLayers = LevelLayers(level);
  const std::vector<Rgb>& colors = Colours(rc, m);
  const bool hasColors = colors.size() == m.positions.size() && !colors.empty();
  const bool shadedByColour = !m.lit && hasColors;
  // Saved because the fill branches switch texturing on or off; the end of the method puts it back
  // for either.
  const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(CVector3F), m.positions.data());
  DrawOutline(rc, level, false, a);
  rc.SetDrawMode(kDrawDepthTest | kDrawFilled);
  const COpenGLInfo& style = *rc.style;
  if (rc.globals.flatFill) {
    glDisable(GL_TEXTURE_2D);
    glColor4f(style.fillColor.r, style.fillColor.g, style.fillColor.b, static_cast<float>(a) / kByte);
    level.DrawTriangles();
  } else {
    // The band of each vertex: its colour's brightness, or the light falling on it.
    const std::shared_ptr<const CRampTexture>& ramp = texture != nullptr && texture->ramp ? texture->ramp
                                                                                          : materialRamp;
    // Turning one light into object coordinates saves turning each normal into eye coordinates. It
    // needs the surface's move on the modelview, which Draw has already put there.
    const CVector3F light = LightInObject(style.lightDirection);
    const float scale = style.rampScale;
    celCoords.resize(m.positions.size() * 2);
    for (size_t i = 0; i < m.positions.size(); ++i) {
      float t = 0.0f;
      if (shadedByColour) {
        const Rgb& c = colors[i];
        // With a scale of 0.9, white gives 0.9 and the colour 255, 128, 0 gives 0.9 * 383 / 765,
        // about 0.45.
        t = std::min(scale * static_cast<float>(c[0] + c[1] + c[2]) / kRgbSum, scale);
      } else if (i < m.normals.size()) {
        const CVector3F& n = m.normals[i];
        // A normal turned away from the light gives a negative t, which the ramp texture's wrap
        // mode then resolves. A vertex without a normal keeps 0.
        t = scale * (light.x * n.x + light.y * n.y + light.z * n.z);
      }
      celCoords[i * 2] = t;
      celCoords[i * 2 + 1] = kRampRow;
    }
    glEnable(GL_TEXTURE_2D);
    // Bound directly and not through rc.SetTexture, so that rc.boundTexture can still name the
    // surface's own picture for the rebinding after the fill.
    glBindTexture(GL_TEXTURE_2D, ramp ? rc.RampName(ramp) : 0);
    if (shadedByColour && a < UINT8_MAX) {
      SetColourArray(colors, a);
    } else {
      glColor4ub(UINT8_MAX, UINT8_MAX, UINT8_MAX, static_cast<GLubyte>(a));
    }
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, celCoords.data());
    level.DrawTriangles();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
  }
  // The picture of the surface again, for its layers and the next surface.
  glBindTexture(GL_TEXTURE_2D, rc.textureBound != 0 ? rc.boundTexture : 0);
  DrawEdges(rc, level);
  // Layers would paint their pictures over the single fill colour, so a flat fill goes without
  // them.
  if (levelLayers != nullptr && !rc.globals.flatFill) layers->DrawAll(rc, m, DrawMaterial());
  EndLevel();
  if (texturing != GL_FALSE) {
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
}

const std::shared_ptr<const CRampTexture>& CSurface::MaterialRamp(const CKvvRC& rc, const CMaterial& drawn,
                                                                  const CMaterial& undimmed) {
  // The material that fade returns may come without a ramp, which is why the undimmed one is asked
  // next.
  if (drawn.ramp) return drawn.ramp;
  if (undimmed.ramp) return undimmed.ramp;
  // A material read before the style asked for bands gets its ramp on first use.
  if (!ownRamp) ownRamp = MakeRamp(undimmed, *rc.style, (rc.optionBits & kOptionComputedLight) != 0);
  return ownRamp;
}

const std::vector<Rgb>& CSurface::Colours(const CKvvRC& rc, const CMeshElm& m) {
  // Either set may be empty or short, so the draw methods compare its size with the positions
  // before they use it.
  return (rc.frameWord & kFrameSecondColors) != 0 ? m.rawColors : m.shadedColors;
}

const std::vector<Rgb>& CSurface::LayerColours(const CKvvRC& rc, const CMeshElm& m) {
  // DrawPlain asks for layer colours only while its colour array is on, so the set fallen back to
  // has already been found to match the positions.
  if ((rc.frameWord & kFrameSecondColors) != 0 || m.layerColors.size() != m.positions.size()) return Colours(rc, m);
  return m.layerColors;
}

// GL keeps just the pointer and reads the data at the draw call: the colours must stay in place
// until then, and each call with an alpha below 255 overwrites the widened set of the call before.
void CSurface::SetColourArray(const std::vector<Rgb>& colors, int a) {
  glEnableClientState(GL_COLOR_ARRAY);
  if (a == UINT8_MAX) {
    glColorPointer(3, GL_UNSIGNED_BYTE, sizeof(Rgb), colors.data());
    return;
  }
  // Widens three bytes to four: the colour 10, 20, 30 with alpha 128 becomes 10, 20, 30, 128.
  translucent.resize(colors.size() * kRgba);
  for (size_t i = 0; i < colors.size(); ++i) {
    for (size_t c = 0; c < 3; ++c) translucent[i * kRgba + c] = colors[i][c];
    translucent[i * kRgba + 3] = static_cast<uint8_t>(a);
  }
  glColorPointer(static_cast<GLint>(kRgba), GL_UNSIGNED_BYTE, 0, translucent.data());
}

void CSurface::EndLevel() {
  // A draw with a colour array leaves GL's current colour undefined; white keeps it from tinting
  // the next picture.
  glColor3f(1.0f, 1.0f, 1.0f);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

CVector3F CSurface::LightInObject(const CVector3F& eyeLight) {
  // The modelview turns object axes into eye axes; its rotation's transpose turns them back.
  std::array<GLfloat, kMatrixElements> mv{};
  glGetFloatv(GL_MODELVIEW_MATRIX, mv.data());
  // Column c times the light is row c of the transpose times it. For a quarter turn about z, with
  // columns (0, 1, 0) and (-1, 0, 0), the eye light (0, 1, 0) becomes (1, 0, 0). The fourth
  // column, the translation, does not apply to a direction.
  const auto column = [&](size_t c) {
    return mv[c * kMatrixColumn] * eyeLight.x + mv[c * kMatrixColumn + 1] * eyeLight.y +
           mv[c * kMatrixColumn + 2] * eyeLight.z;
  };
  return {column(0), column(1), column(2)};
}

void CSurface::DrawOutline(CKvvRC& rc, const CSurfaceLevel& level, bool colorArray, int a) const {
  if (rc.pass == kStencilReflect) return;
  if (rc.globals.outlines && !level.edgeFlags.empty()) {
    const int mode = rc.SetDrawMode(kDrawDepthTest);
    // The outline has one colour, which an enabled colour array would override.
    if (colorArray) glDisableClientState(GL_COLOR_ARRAY);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_2D);
    // With the front faces culled, only back faces leave their wide lines. The fill drawn
    // afterwards covers the inner part of these, and the rim around the silhouette remains.
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(0.0f, rc.polygonOffsetUnits);
    glLineWidth(std::max(rc.style->outlineWidth, kMinLineWidth));
    glColor3fv(rc.style->outlineColor);
    // Whole faces, so that the diagonals of the fans stay undrawn, without a
    // corner that repeats the first or the one before it; a see-through face
    // shows only its boundary edges, those its edge flags mark.
    const CMeshElm& m = *level.mesh;
    const bool flagged = a < UINT8_MAX;
    size_t at = 0;
    for (uint8_t n : m.faceSizes) {
      glBegin(GL_POLYGON);
      for (size_t k = 0; k < n; ++k) {
        const int32_t index = m.indices[at + k];
        // A collapsed quad with the corners 5, 6, 7, 5 goes out as 5, 6, 7, and so does 5, 5, 6,
        // 7.
        if (k > 0 && (index == m.indices[at] || index == m.indices[at + k - 1])) continue;
        // GL applies the flag of a vertex to the edge that starts there, which is how
        // BuildEdgeFlags numbers them.
        if (flagged) glEdgeFlag(level.edgeFlags[at + k] > 0 ? GL_TRUE : GL_FALSE);
        glArrayElement(index);
      }
      glEnd();
      at += n;
    }
    // The edge flag outlasts glEnd; left false, it would hide edges of polygons drawn later as
    // lines.
    glEdgeFlag(GL_TRUE);
    glLineWidth(1.0f);
    glCullFace(GL_BACK);
    glDisable(GL_POLYGON_OFFSET_LINE);
    // Stays on when the method returns, so that the fill lies behind the lines; DrawEdges turns it
    // off.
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

void CSurface::DrawEdges(CKvvRC& rc, const CSurfaceLevel& level) const {
  // Stands before the return below, so the offset from DrawOutline ends whether or not lines
  // follow.
  glDisable(GL_POLYGON_OFFSET_FILL);
  if (rc.pass == kStencilReflect || !rc.globals.edges || level.edgeFlags.empty()) return;
  const bool all = rc.style->options[COpenGLInfo::kAllEdges] != 0;
  DrawLines(rc, all ? level.allLines : level.edgeLines);
}

// Needs the vertex array enabled and pointing at the positions that the pairs in lines index.
// Texturing and draw mode are put back, but the colour array stays off, so DrawPlain sets it again
// for its layers.
void CSurface::DrawLines(CKvvRC& rc, const std::vector<uint32_t>& lines) const {
  const int mode = rc.SetDrawMode(kDrawDepthTest);
  glDisableClientState(GL_COLOR_ARRAY);
  const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_2D);
  glColor3fv(rc.style->edgeColor);
  glLineWidth(std::max(rc.style->edgeWidth, kMinLineWidth));
  glDrawElements(GL_LINES, static_cast<GLsizei>(lines.size()), GL_UNSIGNED_INT, lines.data());
  glLineWidth(1.0f);
  if (texturing != GL_FALSE) glEnable(GL_TEXTURE_2D);
  rc.SetDrawMode(mode);
  glFlush();
}

void CSurface::BeginOutline(CKvvRC& rc) const {
  if (rc.pass == kStencilReflect || rc.globals.outlines || !rc.globals.edges) return;
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 1.0f);
}

void CSurface::DrawQuadEdges(CKvvRC& rc) const {
  if (rc.pass == kStencilReflect || (!rc.globals.outlines && !rc.globals.edges)) return;
  glDisable(GL_POLYGON_OFFSET_FILL);
  if (!rc.globals.edges) return;
  // Bit value 1 marks the edges drawn when the style draws all of them, 2 the others.
  const uint8_t mask = rc.style->options[COpenGLInfo::kAllEdges] != 0 ? kQuadEdgeAll : kQuadEdgeOwn;
  std::vector<uint32_t> lines;
  for (uint32_t i = 0; i < kQuadCorners; ++i) {
    if ((mesh->edgeFlags[i] & mask) == 0) continue;
    lines.push_back(i);
    // Edge i runs from corner i to the next, and the last one closes the quad: (3 + 1) % 4 = 0.
    // With mask 1, the flags 1, 2, 3, 0 give the list 0, 1, 2, 3, the edges from corners 0 and 2.
    lines.push_back((i + 1) % kQuadCorners);
  }
  if (lines.empty()) return;
  // The indices 0 to 3 name the first four positions, so these have to be the corners in order
  // around the quad.
  const CMeshElm& m = *levels.front().mesh;
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(CVector3F), m.positions.data());
  DrawLines(rc, lines);
  glDisableClientState(GL_VERTEX_ARRAY);
}

// After true the caller must call EndCompositePass; after false there is nothing left to undo.
bool CSurface::BeginCompositePass(CKvvRC& rc) {
  if (visible == 0 || !rc.IsDrawPass()) return false;
  rc.SetTexture(texture);
  // The composite passes take the surface's own material, whatever override or fade Draw would
  // use.
  rc.SetMaterial(&own);
  if (rc.GetMtlAlpha() == 0 && rc.textureBound == 0 && BaseLayers() == nullptr) {
    EndCompositePass(rc);
    return false;
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  return true;
}

void CSurface::EndCompositePass(CKvvRC& rc) const {
  // It cannot tell which arrays and generators a pass has turned on, so it turns all of them off;
  // GL ignores disabling what is already off.
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  rc.SetTexture(nullptr);
  rc.SetMaterial(nullptr);
}

void CSurface::DrawColourPass(CKvvRC& rc) {
  if (!BeginCompositePass(rc)) return;
  // An extra byte of 51 is a factor of 0.2, so the surface keeps 0.8 of its colour here.
  const float keep = 1.0f - own.extraFactor;
  const CMeshElm& m = *levels.front().mesh;
  const CMultiTxtAry* baseLayers = BaseLayers();
  // Grey under a bound picture only: with texture display off a textured
  // surface shows its material's colour, not a bare grey.
  if (rc.textureBound != 0) {
    glColor3f(keep, keep, keep);
    if (mesh->sphereMapped && m.normals.size() == m.positions.size()) {
      glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
      glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
      glEnable(GL_TEXTURE_GEN_S);
      glEnable(GL_TEXTURE_GEN_T);
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(GL_FLOAT, sizeof(CVector3F), m.normals.data());
    } else if (m.texCoords.size() == m.positions.size()) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, sizeof(CTexCoord), m.texCoords.data());
    }
  } else {
    glColor3f(own.color.r * keep, own.color.g * keep, own.color.b * keep);
  }
  const ScopedPlacement placed(Move());
  // Calls the level's DrawFaces, because the surface's own would put the move on the modelview a
  // second time.
  if (baseLayers == nullptr || !baseLayers->CoversBase(rc)) levels.front().DrawFaces();
  if (baseLayers != nullptr) {
    // White keeps the base's grey or material colour from tinting the layer pictures.
    glColor3f(1.0f, 1.0f, 1.0f);
    layers->DrawAll(rc, m, &own);
  }
  EndCompositePass(rc);
}

void CSurface::DrawFlagPass(CKvvRC& rc, const CKvvSceneParam& param) {
  if (!BeginCompositePass(rc)) return;
  std::array<uint8_t, 3> flags{};
  // Reads material and texture from the context, so it has to follow BeginCompositePass, which
  // sets them for this surface.
  EncodeFlagBytes(rc.material, rc.texture, param, flags.data());
  if (mirrorInUse != 0 && rc.Reflecting()) flags[0] |= kFlagMirror;
  glColor3ub(flags[0], flags[1], flags[2]);
  DrawFaces();
  EndCompositePass(rc);
}

int CSurface::DrawHighlight(CKvvRC& rc) const {
  if ((rc.highlightMode & kHighlightAny) == 0) return 0;
  CColor c = rc.highlightColor;
  // Through the blending below, a selected surface is half highlight colour and any other a
  // quarter.
  c.a = (rc.highlightMode & kHighlightSelected) != 0 ? kHighlightAlphaSelected : kHighlightAlphaOther;
  const int mode = rc.SetDrawMode(kDrawFilled);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4fv(c);
  glEnableClientState(GL_VERTEX_ARRAY);
  DrawFaces();
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisable(GL_BLEND);
  rc.SetDrawMode(mode);
  glFlush();
  return 1;
}

}  // namespace kvv
