#include "library/DefaultMaterials.h"

#include <filesystem>

const std::vector<LibraryMaterial>& DefaultMaterials() {
  // Plain interior finishes: painted plaster walls and ceiling, natural wood
  // for beams, floor and skirting, rendered outer walls, a grey cut face.
  // clang-format off
  static const std::vector<LibraryMaterial> materials = {
      {"内壁", {{0.92f, 0.90f, 0.85f}, 0.75f, 0.0f, 0.0f}}, {"柱", {{0.88f, 0.84f, 0.76f}, 0.65f, 0.1f, 0.1f}},
      {"梁", {{0.70f, 0.55f, 0.38f}, 0.45f, 0.2f, 0.15f}},  {"外壁", {{0.80f, 0.78f, 0.72f}, 0.55f, 0.0f, 0.0f}},
      {"床", {{0.64f, 0.47f, 0.31f}, 0.35f, 0.4f, 0.3f}},   {"天井", {{0.95f, 0.95f, 0.93f}, 0.80f, 0.0f, 0.0f}},
      {"幅木", {{0.45f, 0.32f, 0.22f}, 0.25f, 0.4f, 0.3f}}, {"廻り縁", {{0.93f, 0.92f, 0.88f}, 0.75f, 0.1f, 0.1f}},
      {"断面", {{0.55f, 0.55f, 0.55f}, 0.40f, 0.0f, 0.0f}}, {"作図", {{0.45f, 0.65f, 0.90f}, 0.50f, 0.0f, 0.0f}},
  };
  // clang-format on
  return materials;
}

std::vector<std::string> WriteDefaultMaterials(const std::string& folder) {
  std::vector<std::string> failed;
  const std::filesystem::path dir = std::filesystem::path(folder) / "DEFAULT";
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  for (const LibraryMaterial& values : DefaultMaterials()) {
    const std::string path = (dir / (std::string(values.name) + ".kvc")).string();
    if (!SaveLibraryMaterial(values, path)) failed.push_back(path);
  }
  return failed;
}
