/*
 * Replaces a light scene's materials, textures, view states and cameras with copies of the
 * model's, clearing each list before refilling it. CopyMaterials ends its list with the sky
 * material, and SkyMaterial finds that material again by its last position alone, so nothing may
 * be appended to the materials afterwards.
 */
#include "light/scene/SceneCopy.h"

#include <memory>

#include "light/scene/LgtScene.h"

namespace {

// The sky as the openings show it before daylight is placed: pale blue, 10 lm/m².
constexpr CColor kSkyColor{0.8f, 0.8f, 1.0f};  // opaque
constexpr float kSkyEmission = 10.0f;
constexpr CColor kViewBackground{0.0f, 0.0f, 0.0f};  // opaque black

std::unique_ptr<CMaterial> MakeSkyMaterial() {
  auto sky = std::make_unique<CMaterial>();
  sky->SetName(kSkyMaterialName);
  sky->m_color = kSkyColor;
  sky->m_emission = kSkyEmission;
  sky->m_emissionOn = 1;
  return sky;
}

}  // namespace

void CopyMaterials(CLgtScene& scene, const CMaterialAry& source) {
  scene.materials.DeleteAll();
  // Null entries stay, so that the model's material indices hold here too.
  for (int i = 0; i < source.GetSize(); ++i) {
    const CMaterial* material = source.GetAt(i);
    scene.materials.Append(material != nullptr ? std::make_unique<CMaterial>(*material) : nullptr);
  }
  // With n source materials the sky material gets index n, past the source's indices; an empty
  // source still leaves this one entry.
  scene.materials.Append(MakeSkyMaterial());
}

void CopyTextures(CLgtScene& scene, const CTextureAry& source) {
  scene.textures.DeleteAll();
  for (int i = 0; i < source.GetSize(); ++i) {
    const CTexture* texture = source.GetAt(i);
    // Null textures keep their slots too, so a source index picks the same texture here.
    scene.textures.Append(texture != nullptr ? std::make_unique<CTexture>(*texture) : nullptr);
  }
}

void CopyViews(CLgtScene& scene, const CViewStateAry& views, const CCameraAry& cameras) {
  scene.viewStates.DeleteAll();
  for (int i = 0; i < views.GetSize(); ++i) {
    // View states and cameras are dereferenced unchecked, so both source lists must be free of
    // null entries.
    auto copy = std::make_unique<CViewState>(*views.GetAt(i));
    copy->m_backColor = kViewBackground;
    scene.viewStates.Add(std::move(copy));
  }
  scene.cameras.DeleteAll();
  for (int i = 0; i < cameras.GetSize(); ++i) scene.cameras.Add(*cameras.GetAt(i));
}

CMaterial* SkyMaterial(const CLgtScene& scene) {
  const int count = scene.materials.GetSize();
  return count > 0 ? scene.materials.GetAt(count - 1) : nullptr;
}
