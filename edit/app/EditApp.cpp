#include "edit/app/EditApp.h"

#include <filesystem>

#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "edit/EditModule.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/FileException.h"
#include "platform/io/Path.h"

void COrvEditApp::SetOrvState(const COrvState* state) {
  if (state != nullptr) EditModule().orvState = *state;
}

int COrvEditApp::Open(void*, CAttach*, CParts*) { return -1; }

std::unique_ptr<CParts> COrvEditApp::LoadParts(const std::string& path) {
  std::unique_ptr<CParts> part;
  try {
    part = LoadPartsFile(path);
  } catch (const CArchiveException&) {
    return nullptr;
  } catch (const CFileException&) {
    return nullptr;
  }
  if (part) {
    part->GetTreeInfo()->SetName(orv::NativePath(path).stem().string());
  }
  return part;
}
