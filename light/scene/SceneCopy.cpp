#include "light/scene/SceneCopy.h"

#include <memory>

#include "light/doc/LightDoc.h"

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

void CopyMaterials(CLightDoc& doc, const CMaterialAry& source) {
  doc.materials.DeleteAll();
  // Null entries stay, so that the model's material indices hold here too.
  for (int i = 0; i < source.GetSize(); ++i) {
    const CMaterial* material = source.GetAt(i);
    doc.materials.Append(material != nullptr ? std::make_unique<CMaterial>(*material) : nullptr);
  }
  doc.materials.Append(MakeSkyMaterial());
}

void CopyTextures(CLightDoc& doc, const CTextureAry& source) {
  doc.textures.DeleteAll();
  for (int i = 0; i < source.GetSize(); ++i) {
    const CTexture* texture = source.GetAt(i);
    doc.textures.Append(texture != nullptr ? std::make_unique<CTexture>(*texture) : nullptr);
  }
}

void CopyViews(CLightDoc& doc, const CViewStateAry& views, const CCameraAry& cameras) {
  doc.viewStates.DeleteAll();
  for (int i = 0; i < views.GetSize(); ++i) {
    auto copy = std::make_unique<CViewState>(*views.GetAt(i));
    copy->m_backColor = kViewBackground;
    doc.viewStates.Add(std::move(copy));
  }
  doc.cameras.DeleteAll();
  for (int i = 0; i < cameras.GetSize(); ++i) doc.cameras.Add(*cameras.GetAt(i));
}

CMaterial* SkyMaterial(const CLightDoc& doc) {
  const int count = doc.materials.GetSize();
  return count > 0 ? doc.materials.GetAt(count - 1) : nullptr;
}
