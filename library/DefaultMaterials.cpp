#include "library/DefaultMaterials.h"

#include <filesystem>

#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"

namespace {

// The sample picture's size, as the library browser shows material items.
constexpr int kSampleWidth = 73;
constexpr int kSampleHeight = 60;

}  // namespace

const std::vector<DefaultMaterial>& DefaultMaterials() {
  // Plain interior finishes: painted plaster walls and ceiling, natural wood
  // for beams, floor and skirting, rendered outer walls, a grey cut face.
  static const std::vector<DefaultMaterial> materials = {
      {"内壁", 0.92f, 0.90f, 0.85f, 0.75f, 0.0f, 0.0f}, {"柱", 0.88f, 0.84f, 0.76f, 0.65f, 0.1f, 0.1f},
      {"梁", 0.70f, 0.55f, 0.38f, 0.45f, 0.2f, 0.15f},  {"外壁", 0.80f, 0.78f, 0.72f, 0.55f, 0.0f, 0.0f},
      {"床", 0.64f, 0.47f, 0.31f, 0.35f, 0.4f, 0.3f},   {"天井", 0.95f, 0.95f, 0.93f, 0.80f, 0.0f, 0.0f},
      {"幅木", 0.45f, 0.32f, 0.22f, 0.25f, 0.4f, 0.3f}, {"廻り縁", 0.93f, 0.92f, 0.88f, 0.75f, 0.1f, 0.1f},
      {"断面", 0.55f, 0.55f, 0.55f, 0.40f, 0.0f, 0.0f}, {"作図", 0.45f, 0.65f, 0.90f, 0.50f, 0.0f, 0.0f},
  };
  return materials;
}

std::vector<std::string> WriteDefaultMaterials(const std::string& folder) {
  std::vector<std::string> failed;
  const std::filesystem::path dir = std::filesystem::path(folder) / "DEFAULT";
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  for (const DefaultMaterial& values : DefaultMaterials()) {
    CMaterial material;
    material.SetName(values.name);
    material.m_color = CColor(values.red, values.green, values.blue);
    material.m_reflectanceOn = 1;
    material.m_reflectance = values.reflectance;
    material.m_glossOn = values.gloss > 0.0f ? 1 : 0;
    material.m_gloss = values.gloss;
    material.m_highlightOn = values.highlight > 0.0f ? 1 : 0;
    material.m_highlight = values.highlight;
    material.CreateSample(kSampleWidth, kSampleHeight);
    const std::string path = (dir / (std::string(values.name) + ".kvc")).string();
    if (!material.Save(path, 1)) failed.push_back(path);
  }
  return failed;
}
