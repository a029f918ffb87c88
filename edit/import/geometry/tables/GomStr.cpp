/*
 * Takes object paths apart step by step, splits names from their parent paths and generates
 * surface names. GetPathStep returns the rest of the path, which SchObjFmPath feeds back until it
 * is empty. SepObjNam prepares the parent path for that walk, and SetSrfNam relies on the name
 * search in GomObj.
 */
#include "edit/import/geometry/tables/GomStr.h"

#include "edit/import/geometry/tables/GomObj.h"
#include "edit/import/geometry/tables/GomPlace.h"
#include "edit/import/geometry/tables/GomTable.h"

std::string_view GetPathStep(std::string_view path, int* count, int* kind) {
  *count = 0;
  if (path.empty()) {
    *kind = kStepInvalid;
    return {};
  }
  auto after = [&](size_t n) {
    // Past the step and its '/'; an empty rest counts as none.
    if (n < path.size() && path[n] == '/') ++n;
    return path.substr(n);
  };
  if (path[0] == '/') {
    *kind = kStepRoot;
    // A '/' at the start of any rest also counts as the root, so "a//b" goes back to the top level
    // before "b".
    return path.substr(1);
  }
  // Names cannot start with a dot: ".x" and "..x" are invalid steps.
  if (path[0] == '.') {
    if (path.size() >= 2 && path[1] == '.' && (path.size() == 2 || path[2] == '/')) {
      *kind = kStepParent;
      return after(2);
    }
    if (path.size() == 1 || path[1] == '/') {
      *kind = kStepCurrent;
      return after(1);
    }
    *kind = kStepInvalid;
    return {};
  }
  const size_t slash = path.find('/');
  const size_t length = slash == std::string_view::npos ? path.size() : slash;
  *kind = kStepName;
  *count = static_cast<int>(length);
  return after(length);
}

int SepObjNam(std::string_view base, std::string_view name, std::string* parentPath, std::string* lastName) {
  parentPath->clear();
  lastName->clear();
  if (name.empty() || name.back() == '/') return 0;
  const size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) {
    *parentPath = base.empty() ? std::string(".") : std::string(base);
    *lastName = std::string(name);
    return 1;
  }
  // The '/' stays with the path, and `base` is put in front without a separator: "/" with "a/b"
  // gives "/a/" and "b".
  const std::string_view pathPart = name.substr(0, slash + 1);
  *parentPath = pathPart.front() == '/' ? std::string(pathPart) : std::string(base) + std::string(pathPart);
  *lastName = std::string(name.substr(slash + 1));
  return 1;
}

void SetSrfNam(const OBJ* parent, SRF* srf) {
  if (!IsSrf(srf)) return;
  // The counter advances on each call, even when no name is found, and a taken "srf3" becomes
  // "srf3:0".
  const std::string base = "srf" + std::to_string(Gom().srfNameCount++);
  srf->nam = GetSrfNewNam(parent, srf, base).value_or(std::string());
}

void UpdObjBox(OBJ* obj) {
  if (IsObj(obj)) CalObjBox(obj);
}
