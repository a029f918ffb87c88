#include "testing/TreePaths.h"

#include <deque>
#include <mutex>
#include <string>

namespace tree_paths {
namespace {

// The one place that names the trees' folders: this file alone compiles
// differently in another checkout.
const char* Under(const char* top, const char* relative) {
  static std::mutex lock;
  // A deque keeps each string where it is as more come.
  static std::deque<std::string> paths;
  const std::lock_guard<std::mutex> held(lock);
  return paths.emplace_back(std::string(top) + "/" + relative).c_str();
}

}  // namespace

const char* InSource(const char* relative) { return Under(ORV_SOURCE_TREE, relative); }
const char* InBuild(const char* relative) { return Under(ORV_BUILD_TREE, relative); }

}  // namespace tree_paths
