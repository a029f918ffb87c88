/*
 * Reduces a scene to a few lines of text that end in a 64-bit hash of its mesh data. The text
 * function calls the hash function, which feeds one running value through the byte mixer; the
 * scene is only read.
 */
#include "player/core/reader/KvvSummary.h"

#include "platform/io/FormatText.h"

namespace kvv {

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Continues from the hash passed in, so the order of calls matters; a size of zero leaves it
// unchanged.
void Mix(uint64_t& hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= kFnvPrime;
  }
}

}  // namespace

uint64_t GeometryChecksum(const CKvvScene& scene) {
  uint64_t hash = kFnvOffset;
  for (const auto& mesh : scene.meshes) {
    // Coordinates go in as float bit patterns, so 0.0 and -0.0 give different checksums.
    for (const CVector3F& p : mesh->positions)
      for (float c : {p.x, p.y, p.z}) Mix(hash, &c, sizeof(c));
    // No element counts are mixed in, so a mesh with all three lists empty leaves the checksum as
    // it was.
    Mix(hash, mesh->indices.data(), mesh->indices.size() * sizeof(int32_t));
    Mix(hash, mesh->rawColors.data(), mesh->rawColors.size() * sizeof(Rgb));
  }
  return hash;
}

std::string SummaryText(const CKvvScene& scene) {
  std::string text = FormatText("version %d kind %d size %d flags %d\n", scene.version, scene.format, scene.totalSize,
                                scene.displayFlags);
  for (const auto& camera : scene.cameras)
    text += FormatText("camera %s eye %.1f %.1f %.1f target %.1f %.1f %.1f\n", camera->m_name.c_str(), camera->m_eye.x,
                       camera->m_eye.y, camera->m_eye.z, camera->m_target.x, camera->m_target.y, camera->m_target.z);
  for (const auto& material : scene.materials) text += FormatText("material %s\n", material->name.c_str());
  size_t faces = 0;
  for (const auto& mesh : scene.meshes) faces += mesh->faceSizes.size();
  text += FormatText("objects %zu meshes %zu faces %zu textures %zu\n", scene.objects.size(), scene.meshes.size(),
                     faces, scene.textures.size());
  // The cast matches %llx where uint64_t is another type; leading zeros keep 16 digits.
  text += FormatText("checksum %016llx\n", static_cast<unsigned long long>(GeometryChecksum(scene)));
  return text;
}

}  // namespace kvv
