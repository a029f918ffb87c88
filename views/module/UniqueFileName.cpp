#include "views/module/UniqueFileName.h"

#include <filesystem>
#include <system_error>

#include "platform/io/Path.h"
#include "views/module/OrvViewApp.h"

std::string GetUniqueFileName(const std::string& name, const std::string& extension) {
  constexpr int kCandidates = 1000;
  for (int n = 0; n < kCandidates; ++n) {
    const std::string path = theApp.m_installDirectory + "\\" + name + std::to_string(n) + "." + extension;
    const std::filesystem::path native = orv::NativePath(path);
    // Any existing entry is taken, readable or not, so that its owner's
    // file is never written over.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(native, error))) {
      return std::filesystem::absolute(native, error).string();
    }
  }
  return {};
}
