#include "player/core/doc/SceneDisplay.h"

#include "player/core/render/RenderContext.h"
#include "player/core/scene/KvvScene.h"

namespace kvv {

namespace {

// Renderer switches of the file's display style.
constexpr uint8_t kStyleSolid = 0x01;
constexpr uint8_t kStyleTexture = 0x02;
constexpr uint8_t kStyleTransparency = 0x04;
constexpr uint8_t kStyleQuality = 0x10;
constexpr uint8_t kStyleQuality2 = 0x20;

int Switch(uint8_t switches, uint8_t bit) { return (switches & bit) != 0 ? 1 : 0; }

// The ramp scale of the style's banded shading: the part of the ramp that
// whole bands fill (twice the steps when the file's light is computed).
void UpdateScale(COpenGLInfo& style, const CKvvRC& rc) {
  const int32_t bands = (rc.optionBits & kOptionComputedLight) != 0 ? style.steps * 2 : style.steps;
  if (bands > 0 && style.rampSize > 0)
    style.rampScale = static_cast<float>(bands * (style.rampSize / bands)) / static_cast<float>(style.rampSize);
}

}  // namespace

void TakeDisplay(CKvvRC& rc, CKvvScene& scene) {
  rc.optionBits = scene.displayFlags;
  rc.SetBackColor(scene.backColor);
  if (scene.hasStyle) {
    const uint8_t switches = scene.style.switches;
    rc.EnableSolid(Switch(switches, kStyleSolid));
    rc.EnableTexture(Switch(switches, kStyleTexture));
    rc.EnableTransparency(Switch(switches, kStyleTransparency));
    rc.SetQuality(Switch(switches, kStyleQuality));
    rc.SetQuality2(Switch(switches, kStyleQuality2));
    UpdateScale(scene.style, rc);
    rc.style = &scene.style;
  }
  rc.SetBackImage(scene.background.get());
  rc.UpdateDrawGlobals();
}

void ReleaseDisplay(CKvvRC& rc, const CKvvScene& scene) {
  if (rc.style == &scene.style) rc.style = rc.ownStyle.get();
  if (rc.backImage == scene.background.get()) rc.backImage = nullptr;
}

}  // namespace kvv
