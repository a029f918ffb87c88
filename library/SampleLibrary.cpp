/*
 * Rebuilds the sample library on disk, one kind after another: parts, materials, textures, lamps.
 * For each kind the folder is emptied and its order file written before the items are made in
 * memory and saved into it. Failures do not stop the run; they collect in one list shared by all
 * the writers, which becomes the result.
 */
#include "library/SampleLibrary.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Texture.h"
#include "library/LibraryFolders.h"
#include "library/PartThumbnail.h"
#include "library/SampleLamps.h"
#include "library/SampleMaterials.h"
#include "library/SampleParts.h"
#include "library/SampleTextures.h"

namespace fs = std::filesystem;

namespace {

// The sub-folders of a kind's items in the order they first appear.
template <typename Item>
std::vector<std::string> FoldersOf(const std::vector<Item>& items) {
  std::vector<std::string> folders;
  for (const Item& item : items) {
    // Looks only at the last folder added, so a sample table must keep a folder's items together:
    // A, A, B gives A, B, but A, B, A would list A twice.
    if (folders.empty() || folders.back() != item.folder) folders.emplace_back(item.folder);
  }
  return folders;
}

// Empties the kind's folder and writes its order file; false when either fails.
template <typename Item>
bool StartKind(const fs::path& folder, const std::vector<Item>& items) {
  std::error_code error;
  // A folder that does not exist yet is no error here, so a first run passes. After a real error
  // the order file is not attempted.
  fs::remove_all(folder, error);
  return !error && WriteFolderOrder(folder, FoldersOf(items));
}

void WriteParts(const fs::path& folder, PartThumbnailer& thumbnailer, std::vector<std::string>& failed) {
  for (const SamplePart& sample : SampleParts()) {
    const std::string path = ItemPath(folder, sample.folder, sample.name, kPartsExtension);
    std::unique_ptr<CParts> part = MakeSamplePart(sample);
    std::unique_ptr<CBMP> thumbnail = thumbnailer.Render(*part);
    if (!thumbnail) {
      // Without a picture the part is not saved at all; the suffix tells this failure from a
      // failed save.
      failed.push_back(path + " (thumbnail)");
      continue;
    }
    part->SetThumbnail(std::move(thumbnail));
    if (path.empty() || !SavePartsFile(path, *part)) failed.push_back(path);
  }
}

void WriteMaterials(const fs::path& folder, std::vector<std::string>& failed) {
  for (const SampleMaterial& sample : SampleMaterials()) {
    const std::string path = ItemPath(folder, sample.folder, sample.material.name, kMaterialExtension);
    if (path.empty() || !SaveLibraryMaterial(sample.material, path)) failed.push_back(path);
  }
}

void WriteTextures(const fs::path& folder, std::vector<std::string>& failed) {
  for (const SampleTexture& sample : SampleTextures()) {
    const std::string path = ItemPath(folder, sample.folder, sample.name, kTextureExtension);
    std::unique_ptr<CTexture> texture = MakeSampleTexture(sample);
    // The order of the tests matters: an empty path or a null texture counts as a failure before
    // Save is reached.
    if (path.empty() || !texture || !texture->Save(path, 1, 1)) failed.push_back(path);
  }
}

void WriteLamps(const fs::path& folder, std::vector<std::string>& failed) {
  for (const SampleLamp& sample : SampleLamps()) {
    const std::string path = ItemPath(folder, sample.folder, sample.name, kLampExtension);
    if (path.empty() || !MakeSampleLamp(sample)->Save(path, 1)) failed.push_back(path);
  }
}

}  // namespace

std::vector<std::string> WriteSampleLibrary(const std::string& root, PartThumbnailer& thumbnailer) {
  std::vector<std::string> failed;
  const fs::path base(root);
  // Called as the argument of each writer, so the emptying is over before the first item is saved.
  // It returns the folder even after recording a failure, and the items are still tried.
  const auto start = [&](const char* kind, const auto& items) {
    const fs::path folder = base / kind;
    if (!StartKind(folder, items)) failed.push_back(folder.string());
    return folder;
  };
  WriteParts(start(kPartsFolder, SampleParts()), thumbnailer, failed);
  WriteMaterials(start(kMaterialFolder, SampleMaterials()), failed);
  WriteTextures(start(kTextureFolder, SampleTextures()), failed);
  WriteLamps(start(kLampFolder, SampleLamps()), failed);
  return failed;
}
