/*
 * Holds the table of sample materials and looks finishes up in it by name. The table is built on
 * the first call and lives until the program ends, so references into it stay good. The parts'
 * namespace-scope finishes rely on both, as they are bound during static initialisation.
 */
#include "library/SampleMaterials.h"

#include <stdexcept>
#include <string>

// Values are positional and trailing ones may be left out: リネン stops after its reflectance 0.60,
// while 鏡 must spell out transparency 0.0 to reach its reflection 0.85.
const std::vector<SampleMaterial>& SampleMaterials() {
  // Colour, reflectance, gloss, highlight, transparency and, for a mirror,
  // reflection of common interior surfaces.
  // clang-format off
  static const std::vector<SampleMaterial> materials = {
      {"木材", {"オーク", {{0.72f, 0.55f, 0.36f}, 0.45f, 0.3f, 0.2f}}},
      {"木材", {"ウォルナット", {{0.40f, 0.27f, 0.18f}, 0.25f, 0.4f, 0.3f}}},
      {"木材", {"パイン", {{0.86f, 0.74f, 0.55f}, 0.55f, 0.2f, 0.1f}}},
      {"木材", {"チェリー", {{0.62f, 0.36f, 0.24f}, 0.35f, 0.5f, 0.4f}}},
      {"木材", {"白木", {{0.92f, 0.85f, 0.72f}, 0.65f, 0.1f, 0.1f}}},
      {"金属", {"ステンレス", {{0.75f, 0.76f, 0.78f}, 0.60f, 0.8f, 0.8f}}},
      {"金属", {"真鍮", {{0.80f, 0.66f, 0.33f}, 0.55f, 0.8f, 0.9f}}},
      {"金属", {"黒皮鉄", {{0.18f, 0.18f, 0.19f}, 0.10f, 0.5f, 0.4f}}},
      {"金属", {"アルミ", {{0.82f, 0.83f, 0.84f}, 0.65f, 0.6f, 0.5f}}},
      {"石・タイル", {"大理石", {{0.92f, 0.91f, 0.88f}, 0.75f, 0.8f, 0.7f}}},
      {"石・タイル", {"御影石", {{0.35f, 0.34f, 0.33f}, 0.20f, 0.7f, 0.6f}}},
      {"石・タイル", {"白タイル", {{0.96f, 0.96f, 0.95f}, 0.85f, 0.9f, 0.8f}}},
      {"石・タイル", {"テラコッタ", {{0.70f, 0.38f, 0.24f}, 0.30f, 0.1f, 0.05f}}},
      {"布・革", {"リネン", {{0.86f, 0.82f, 0.74f}, 0.60f}}},
      {"布・革", {"紺ファブリック", {{0.20f, 0.25f, 0.40f}, 0.15f}}},
      {"布・革", {"キャメルレザー", {{0.65f, 0.42f, 0.22f}, 0.30f, 0.4f, 0.3f}}},
      {"布・革", {"グレーフェルト", {{0.50f, 0.50f, 0.52f}, 0.35f}}},
      {"ガラス・樹脂", {"透明ガラス", {{0.85f, 0.92f, 0.95f}, 0.10f, 0.9f, 0.9f, 0.8f}}},
      {"ガラス・樹脂", {"すりガラス", {{0.90f, 0.93f, 0.94f}, 0.40f, 0.3f, 0.2f, 0.4f}}},
      {"ガラス・樹脂", {"白樹脂", {{0.94f, 0.94f, 0.92f}, 0.80f, 0.6f, 0.5f}}},
      {"ガラス・樹脂", {"鏡", {{0.80f, 0.82f, 0.82f}, 0.10f, 0.9f, 0.9f, 0.0f, 0.85f}}},
  };
  // clang-format on
  return materials;
}

const Finish& SampleFinish(std::string_view name) {
  for (const SampleMaterial& sample : SampleMaterials()) {
    if (name == sample.material.name) return sample.material.finish;
  }
  // Renaming a material means renaming it in the parts' finishes too: thrown while those are
  // initialised, this exception cannot be caught and ends the program.
  throw std::invalid_argument("no sample material " + std::string(name));
}
