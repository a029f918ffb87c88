// kvvgeometry [--fovy DEGREES] FILE WIDTH HEIGHT OUT: writes what one frame of
// the viewer file draws, as the web page's canvas of that size draws it, for
// the plain WebGL page of the browser benchmark (three-page.htm) to draw the
// same triangles: the camera's matrices, the lights in eye coordinates, the
// textures as RGBA and, per surface that culling left visible, its triangles at the drawn detail
// with positions, normals, colours and texture coordinates and its GL material.
//
// The layout, little-endian, every block a multiple of 4 bytes:
//   "VKG1", u32 width, u32 height, f32[4] clear colour, f32[16] projection,
//   f32[16] modelview (column-major), f32[4] light model ambient,
//   u32 lights, per light f32[4] position, ambient, diffuse, specular,
//   u32 textures, per texture u32 width, u32 height, RGBA bytes (rows bottom up),
//   u32 surfaces, per surface u32 vertices, u32 indices, u32 flags (1 lit,
//   2 colours, 4 texture coordinates), i32 texture (-1 none), f32[4] ambient,
//   diffuse, specular, emission, f32 shininess, then f32[3] positions,
//   f32[3] normals when lit, u8[4] colours when coloured, f32[2] texture
//   coordinates when textured, u32 indices.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "player/core/reader/KvvReader.h"
#include "player/core/render/RenderContext.h"
#include "player/core/render/SceneRenderer.h"
#include "player/web/SceneView.h"

namespace {

constexpr char kFovyOption[] = "--fovy";
constexpr char kMagic[] = "VKG1";
constexpr uint32_t kLit = 1;
constexpr uint32_t kColoured = 2;
constexpr uint32_t kTextured = 4;
constexpr int kMaxLights = 8;
constexpr size_t kRgba = 4;

class Writer {
 public:
  explicit Writer(std::ofstream& out) : m_out(out) {}
  template <class T>
  void Put(const T& value) {
    m_out.write(reinterpret_cast<const char*>(&value), sizeof value);
  }
  template <class T>
  void PutAll(const T* data, size_t count) {
    m_out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(sizeof(T) * count));
  }

 private:
  std::ofstream& m_out;
};

void PutMatrix(Writer& w, GLenum which) {
  std::array<GLfloat, 16> m{};
  glGetFloatv(which, m.data());
  w.PutAll(m.data(), m.size());
}

void PutMaterial(Writer& w) {
  for (GLenum name : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION}) {
    std::array<GLfloat, 4> v{};
    glGetMaterialfv(GL_FRONT, name, v.data());
    w.PutAll(v.data(), v.size());
  }
  GLfloat shininess = 0.0f;
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
  w.Put(shininess);
}

// The GL texture's level 0 as RGBA rows.
std::vector<uint8_t> ReadTexture(GLuint name, GLint& width, GLint& height) {
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * kRgba);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

void PutSurface(Writer& w, kvv::CKvvRC& rc, kvv::CSurface& surface, int detail, std::map<GLuint, int32_t>& textures) {
  const kvv::CSurfaceLevel& level = surface.Level(detail);
  const kvv::CMeshElm& m = *level.mesh;
  const size_t n = m.positions.size();
  // The material and texture as the surface's draw makes them current.
  rc.SetTexture(surface.texture);
  rc.SetMaterial(surface.DrawMaterial());
  const std::vector<kvv::Rgb>& colors = m.shadedColors;
  const bool coloured = colors.size() == n && !colors.empty();
  const bool lit = m.lit || !coloured;
  const bool textured = rc.textureBound != 0 && m.texCoords.size() == n;
  int32_t texture = -1;
  if (textured) texture = textures.emplace(rc.boundTexture, static_cast<int32_t>(textures.size())).first->second;
  w.Put(static_cast<uint32_t>(n));
  w.Put(static_cast<uint32_t>(level.triangles.size()));
  w.Put((lit ? kLit : 0) | (!lit ? kColoured : 0) | (textured ? kTextured : 0));
  w.Put(texture);
  PutMaterial(w);
  w.PutAll(&m.positions[0].x, n * 3);
  if (lit) {
    // Without normals of its own the surface is lit by its plane's normal.
    std::vector<float> normals(n * 3);
    for (size_t i = 0; i < n; ++i) {
      const bool own = m.normals.size() == n;
      normals[i * 3] = own ? m.normals[i].x : static_cast<float>(surface.normal.x);
      normals[i * 3 + 1] = own ? m.normals[i].y : static_cast<float>(surface.normal.y);
      normals[i * 3 + 2] = own ? m.normals[i].z : static_cast<float>(surface.normal.z);
    }
    w.PutAll(normals.data(), normals.size());
  } else {
    std::vector<uint8_t> rgba(n * kRgba, UINT8_MAX);
    for (size_t i = 0; i < n; ++i) std::copy(colors[i].begin(), colors[i].end(), rgba.begin() + i * kRgba);
    w.PutAll(rgba.data(), rgba.size());
  }
  if (textured) w.PutAll(&m.texCoords[0].u, n * 2);
  w.PutAll(level.triangles.data(), level.triangles.size());
}

}  // namespace

int main(int argc, char** argv) {
  double fovy = 0.0;
  if (argc > 2 && std::strcmp(argv[1], kFovyOption) == 0) {
    fovy = std::atof(argv[2]);
    argc -= 2;
    argv += 2;
  }
  if (argc != 5) {
    std::fprintf(stderr, "usage: kvvgeometry [--fovy DEGREES] FILE WIDTH HEIGHT OUT\n");
    return 2;
  }
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  kvv::CKvvScene scene;
  kvv::KvvLoadHooks hooks;
  if (fovy > 0.0) hooks.view = kvv::KvvViewFit{fovy, width, height};
  const kvv::KvvLoad load = kvv::ReadKvvScene(bytes, scene, hooks);
  if (!in || load.result == kvv::KvvLoadResult::kRefused || load.result == kvv::KvvLoadResult::kDamaged) {
    std::fprintf(stderr, "%s\n", load.message.c_str());
    return 1;
  }
  const auto rc = kvv::CKvvRC::CreateOffscreen(width, height);
  if (rc == nullptr) {
    std::fprintf(stderr, "no off-screen context\n");
    return 1;
  }
  kvv::SceneView view(*rc, scene, width, height);
  if (!view.Draw()) return 1;
  std::ofstream out(argv[4], std::ios::binary);
  Writer w(out);
  w.PutAll(kMagic, 4);
  w.Put(static_cast<uint32_t>(width));
  w.Put(static_cast<uint32_t>(height));
  std::array<GLfloat, 4> clear{};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
  w.PutAll(clear.data(), clear.size());
  // The frame's matrices and lights as its draw left them.
  PutMatrix(w, GL_PROJECTION_MATRIX);
  PutMatrix(w, GL_MODELVIEW_MATRIX);
  std::array<GLfloat, 4> ambient{};
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
  w.PutAll(ambient.data(), ambient.size());
  std::vector<GLenum> lights;
  for (int i = 0; i < kMaxLights; ++i) {
    if (glIsEnabled(GL_LIGHT0 + static_cast<GLenum>(i))) lights.push_back(GL_LIGHT0 + static_cast<GLenum>(i));
  }
  w.Put(static_cast<uint32_t>(lights.size()));
  for (GLenum light : lights) {
    for (GLenum name : {GL_POSITION, GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR}) {
      std::array<GLfloat, 4> v{};
      glGetLightfv(light, name, v.data());
      w.PutAll(v.data(), v.size());
    }
  }
  // The surfaces go to a buffer first: they name the textures written before them.
  kvv::CSceneRenderer& renderer = view.Renderer();
  rc->SetDrawMode(kDrawDepthTest | kDrawFilled | kDrawLighting);
  std::map<GLuint, int32_t> textures;
  const std::string surfacesPath = std::string(argv[4]) + ".surfaces";
  uint32_t shown = 0;
  {
    std::ofstream surfacesOut(surfacesPath, std::ios::binary);
    Writer s(surfacesOut);
    // The surfaces that the frame's culling left visible, as the renderer draws them.
    for (const auto& surface : renderer.surfaces) {
      if (surface->visible == 0 || surface->hidden != 0 || surface->Level(renderer.detail).triangles.empty()) continue;
      PutSurface(s, *rc, *surface, renderer.detail, textures);
      ++shown;
    }
  }
  std::vector<std::pair<GLuint, int32_t>> order(textures.begin(), textures.end());
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  w.Put(static_cast<uint32_t>(order.size()));
  for (const auto& [name, index] : order) {
    GLint tw = 0, th = 0;
    const std::vector<uint8_t> pixels = ReadTexture(name, tw, th);
    w.Put(static_cast<uint32_t>(tw));
    w.Put(static_cast<uint32_t>(th));
    w.PutAll(pixels.data(), pixels.size());
  }
  w.Put(shown);
  {
    std::ifstream surfacesIn(surfacesPath, std::ios::binary);
    out << surfacesIn.rdbuf();
  }
  std::remove(surfacesPath.c_str());
  return out ? 0 : 1;
}
