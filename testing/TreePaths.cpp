#include "testing/TreePaths.h"

#include <mutex>
#include <set>
#include <string>

namespace tree_paths {
namespace {

// The one place that names the trees' folders: this file alone compiles
// differently in another checkout.
const char* Under(const char* top, const char* relative) {
  static std::mutex lock;
  // Each path is made once and kept where it is: the folder macros ask for
  // the same few paths in every test.
  static std::set<std::string> paths;
  const std::lock_guard<std::mutex> held(lock);
  return paths.insert(std::string(top) + "/" + relative).first->c_str();
}

}  // namespace

const char* InSource(const char* relative) { return Under(ORV_SOURCE_TREE, relative); }
const char* InBuild(const char* relative) { return Under(ORV_BUILD_TREE, relative); }

}  // namespace tree_paths
