#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "core/geometry/pictures/Color.h"
#include "core/scene/render/context/RenderContext.h"
#include "player/core/scene/KvvDisplayStyle.h"
#include "player/core/scene/KvvMaterial.h"
#include "player/core/scene/KvvTexture.h"

namespace kvv {

class CKvvScene;
struct CMeshGroup;

// stencilMode values: the passes of the mirror drawing.
inline constexpr int kStencilOff = 0;
inline constexpr int kStencilMark = 1;
inline constexpr int kStencilReflect = 2;
inline constexpr int kStencilSurfaces = 3;

// frameWord bits.
inline constexpr int kFrameComposite = 0x400;
inline constexpr int kFrameSecondColors = 0x8000;

// optionBits values (the display flags of the viewer file).
inline constexpr uint8_t kOptionComputedLight = 0x04;
inline constexpr uint8_t kOptionKeepBackImage = 0x08;

// The per-frame switches the surface drawing reads, from the display style.
struct DrawGlobals {
  static constexpr uint8_t kEnvSphereMap = 1;
  static constexpr uint8_t kEnvNormals = 2;

  bool effects = false;
  bool cel = false;
  bool outlines = false;
  bool edges = false;
  bool flatFill = false;
  uint8_t environment = 0;
};

// The viewer's render context: the core context's surface, camera, lights
// and draw modes, with the viewer's display switches, material and texture
// binding, mirror stencil passes, group alpha and background picture.
class CKvvRC : public ::CRC {
 public:
  using ::CRC::CRC;
  ~CKvvRC() override;

  // An off-screen target with its context made, or null when none can be made.
  static std::unique_ptr<CKvvRC> CreateOffscreen(int width, int height);

  // The core's initial state; then the polygon offset of outlines from the
  // depth bits. 0 when the context cannot be made current.
  int InitGL(int view);

  // Whether the material (null: the current one) is drawn in the current pass.
  bool IsDrawPass(const CMaterial* mtl = nullptr) const;
  // The alpha (0 to 255) of the current material in the transparent pass, else 255.
  int GetMtlAlpha() const;
  // Makes the material current; 0 when it already is.
  int SetMaterial(const CMaterial* mtl);
  // Makes the texture current and binds it when filled and textured; 0 when it already is.
  int SetTexture(CTexture* txt);
  // The stencil pass of the mirror drawing (see kStencil*), kept in pass;
  // 0 without solid display or reflections.
  int SetStencilMode(int mode);
  // Whether mirror reflections are on: the core's mirror-group switch.
  bool Reflecting() const { return group != 0; }

  int SetReflect(int on);
  int SetQuality(int on);
  int SetQuality2(int on);

  // The background picture to draw behind the next frame; 0 for null.
  int SetBackImage(CTexture* picture);
  // 1 when a kept background texture was deleted.
  int DeleteBackImage();
  // Draws the background picture over the whole view behind the scene; 0 when there is none.
  int DrawBackImage();

  // Recomputes the draw globals from the display style and the switches.
  void UpdateDrawGlobals();
  // Whether this context can draw the composite frame of the scene: its
  // vertex colours carry computed light, the file is of version 9 or later
  // and the context does not shade in bands.
  bool CanComposite(const CKvvScene& scene) const;

  // The GL name of a texture, uploaded on first use with its filters. Names
  // are kept by the texture's address: delete them before the texture is freed.
  unsigned int TextureName(const CTexture& txt);
  // Sets the filters of the bound texture: magnified smoothly when its smooth
  // byte is set, minified smoothly with the first quality switch; nearest
  // both ways while `filter` is 0, but for an environment texture.
  void ApplyFilters(const CTexture& txt) const;
  // Deletes the GL texture of one texture, which may then be freed.
  void DeleteTexture(const CTexture& txt);
  // Forgets the GL names of every uploaded texture and ramp, deleting them.
  void DeleteTextures();
  // The GL name of a ramp of colour bands: a 2-D texture one texel high,
  // clamped, uploaded on first use and again for a new ramp at a freed address.
  unsigned int RampName(const std::shared_ptr<const CRampTexture>& ramp);
  // Deletes the GL textures of every ramp, which are made again when next drawn.
  void DeleteRamps();

  const CMaterial* material = nullptr;  // current; not owned
  CTexture* texture = nullptr;          // current; not owned
  CColor currentDiffuse = CColor::White;
  uint8_t quality = 0;     // display-style effects
  uint8_t quality2 = 0;    // the composite frame draws the background picture
  uint8_t optionBits = 0;  // the viewer file's display flags (kOption*)
  uint8_t animating = 0;   // set while an animation plays
  uint8_t groupAlpha = 0;  // 0 none, else the alpha of the group drawn is 255 - groupAlpha
  uint8_t filter = 1;      // the textures' own filters (1), or nearest while the view moves (0)
  int frameWord = 0;
  unsigned int backTexture = 0;
  float polygonOffsetUnits = 0.0f;
  const CMeshGroup* highlightGroup = nullptr;  // the group the highlight pass draws, with the groups inside it
  CTexture* backImage = nullptr;
  std::unique_ptr<COpenGLInfo> ownStyle = std::make_unique<COpenGLInfo>();
  const COpenGLInfo* style = ownStyle.get();  // the display style drawn with: the file's, a part's or its own
  DrawGlobals globals;

 private:
  // Sets a material's GL values for front and back faces.
  void ApplyMaterial(const CMaterial& mtl);

  std::unordered_map<const CTexture*, unsigned int> m_names;
  std::unordered_map<const CRampTexture*, std::pair<std::weak_ptr<const CRampTexture>, unsigned int>> m_ramps;
};

// Whether the material's transparency shows.
bool IsTransparent(const CMaterial& mtl);

}  // namespace kvv
