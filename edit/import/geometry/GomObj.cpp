/*
 * Keeps a tree of named objects and their surfaces: finds nodes by name or path, creates and
 * deletes objects, and moves items in and out of parents. Each link is held twice, in the parent's
 * list and in the item's parent pointer, so both sides must change together. A null parent means
 * top level, found by scanning the global table. AddItmToObj takes parentless items, so a surface
 * that moves is first detached by DelItmFmObj. Names are made unique among siblings on attachment,
 * and lookups pass over hidden layers.
 */
#include "edit/import/geometry/GomObj.h"

#include <algorithm>
#include <vector>

#include "edit/import/geometry/GomPlace.h"
#include "edit/import/geometry/GomStr.h"
#include "edit/import/geometry/GomTable.h"

namespace {

template <typename T>
void Remove(std::vector<T*>& list, const T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// True when `obj` is `ancestor` or lies below it.
bool IsBelow(const OBJ* obj, const OBJ* ancestor) {
  // Climbs the parent links to the root; the walk ends because AddItmToObj refuses a link that
  // would close a loop.
  for (; obj != nullptr; obj = obj->parent) {
    if (obj == ancestor) return true;
  }
  return false;
}

template <typename T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// First free form of `name` by the predicate `taken`.
template <typename Taken>
std::optional<std::string> UniqueName(std::string_view name, Taken taken) {
  if (!taken(name)) return std::string(name);
  // With "Box" taken the candidates run "Box:0", "Box:1" and so on. The suffix goes on the whole
  // name, so a taken "Box:0" is tried as "Box:0:0".
  for (int i = 0; i < kNameTries; ++i) {
    std::string candidate = std::string(name) + ":" + std::to_string(i);
    if (!taken(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

OBJ* SchObjFmNam(const OBJ* parent, std::string_view name) {
  if (parent != nullptr) {
    if (!IsObj(parent)) return nullptr;
    for (OBJ* child : parent->obj) {
      if (!IsHidden(child->lyr) && child->nam == name) return child;
    }
    return nullptr;
  }
  for (const auto& slot : Gom().TblObj) {
    OBJ* obj = slot.get();
    if (obj != nullptr && obj->parent == nullptr && !IsHidden(obj->lyr) && obj->nam == name) return obj;
  }
  return nullptr;
}

// `skip` keeps a surface from clashing with its own name while GetSrfNewNam checks it.
SRF* SchSrfFmNam(const OBJ* parent, const SRF* skip, std::string_view name) {
  auto matches = [&](const SRF* srf) { return srf != skip && !IsHidden(srf->lyr) && srf->nam == name; };
  if (parent != nullptr) {
    if (!IsObj(parent)) return nullptr;
    for (SRF* srf : parent->srf) {
      if (matches(srf)) return srf;
    }
    return nullptr;
  }
  for (const auto& slot : Gom().TblSrf) {
    SRF* srf = slot.get();
    if (srf != nullptr && srf->parent == nullptr && matches(srf)) return srf;
  }
  return nullptr;
}

// A null result can mean the top level as well as failure, so callers must read *found. An empty
// path succeeds and returns `start`.
OBJ* SchObjFmPath(OBJ* start, std::string_view path, int* found) {
  *found = 0;
  OBJ* cur = start;
  while (!path.empty()) {
    int count = 0;
    int kind = 0;
    std::string_view rest = GetPathStep(path, &count, &kind);
    switch (kind) {
      case kStepRoot:
        cur = nullptr;
        break;
      case kStepParent:
        // Nothing lies above the top level, so the path fails here. Going up from a top-level
        // object is valid and gives null.
        if (cur == nullptr) return nullptr;
        cur = cur->parent;
        break;
      case kStepCurrent:
        break;
      case kStepName:
        cur = SchObjFmNam(cur, path.substr(0, static_cast<size_t>(count)));
        if (cur == nullptr) return nullptr;
        break;
      default:
        return nullptr;
    }
    path = rest;
  }
  *found = 1;
  return cur;
}

std::optional<std::string> GetObjNewNam(const OBJ* parent, std::string_view name) {
  return UniqueName(name, [&](std::string_view n) { return SchObjFmNam(parent, n) != nullptr; });
}

std::optional<std::string> GetSrfNewNam(const OBJ* parent, const SRF* srf, std::string_view name) {
  return UniqueName(name, [&](std::string_view n) { return SchSrfFmNam(parent, srf, n) != nullptr; });
}

OBJ* CreObj(OBJ* start, std::string_view path, std::string_view name) {
  std::string parentPath;
  std::string lastName;
  if (!SepObjNam(path, name, &parentPath, &lastName)) return nullptr;
  int found = 0;
  OBJ* parent = SchObjFmPath(start != nullptr ? start : Gom().curObj, parentPath, &found);
  if (!found || SchObjFmNam(parent, lastName) != nullptr) return nullptr;
  OBJ* obj = NewObjSlot();
  obj->nam = std::move(lastName);
  // The name was found free above, so attaching keeps it without a suffix.
  AddItmToObj(parent, obj, nullptr);
  return obj;
}

void DelObj(OBJ* obj, int recursive) {
  if (!IsObj(obj)) return;
  // An item goes with the object when it shares its layer or when both layers are visible. A
  // hidden item on another layer survives and loses its parent below.
  auto deletes = [&](int32_t lyr) { return lyr == obj->lyr || (!IsHidden(lyr) && !IsHidden(obj->lyr)); };
  if (recursive) {
    const std::vector<SRF*> surfaces = obj->srf;
    for (SRF* srf : surfaces) {
      if (deletes(srf->lyr)) DelSrf(srf);
    }
    // Iterates over a copy, because DelObj unlinks the child from obj->obj through DelItmFmObj.
    const std::vector<OBJ*> children = obj->obj;
    for (OBJ* child : children) {
      if (deletes(child->lyr)) DelObj(child, 1);
    }
  }
  for (OBJ* child : obj->obj) child->parent = nullptr;
  for (SRF* srf : obj->srf) srf->parent = nullptr;
  obj->obj.clear();
  obj->srf.clear();
  // Unlinks before the slot is freed, or the parent's list would keep a dangling pointer.
  if (obj->parent != nullptr) DelItmFmObj(obj->parent, obj, nullptr);
  FreeObjSlot(obj);
}

void AddItmToObj(OBJ* parent, OBJ* child, SRF* srf) {
  if (!IsObj(parent)) return;
  // IsBelow stops an object from going under itself or its own descendant, which would make a
  // cycle.
  if (IsObj(child) && child->parent == nullptr && !IsBelow(parent, child)) {
    if (std::optional<std::string> name = GetObjNewNam(parent, child->nam)) {
      child->nam = std::move(*name);
      if (!Contains(parent->obj, child)) parent->obj.push_back(child);
      child->parent = parent;
      ModObjMtx(child);
    }
  }
  if (IsSrf(srf) && srf->parent == nullptr) {
    // An unnamed surface stays unnamed: the empty string still fills the optional, so the test
    // below passes. With nullopt no free name was found and the surface is not attached.
    std::optional<std::string> name = srf->nam.empty() ? std::string() : GetSrfNewNam(parent, srf, srf->nam);
    if (name) {
      srf->nam = std::move(*name);
      if (!Contains(parent->srf, srf)) parent->srf.push_back(srf);
      srf->parent = parent;
      ModSrfMtx(srf);
    }
  }
}

void DelItmFmObj(OBJ* parent, OBJ* child, SRF* srf) {
  if (!IsObj(parent)) return;
  if (IsObj(child) && child->parent == parent) {
    Remove(parent->obj, child);
    child->parent = nullptr;
  }
  if (IsSrf(srf) && srf->parent == parent) {
    Remove(parent->srf, srf);
    srf->parent = nullptr;
  }
}

void SetObjSrf(OBJ* obj, SRF* srf) {
  if (!IsSrf(srf)) return;
  // Falls back to the current object, then to the top-level default object, which is made on
  // demand.
  if (obj == nullptr) obj = Gom().curObj;
  if (obj == nullptr) {
    obj = SchObjFmNam(nullptr, kDefaultObjName);
    if (obj == nullptr) obj = CreObj(nullptr, "/", kDefaultObjName);
  }
  if (!IsObj(obj)) return;
  // AddItmToObj ignores a surface that still has a parent.
  if (srf->parent != nullptr) DelItmFmObj(srf->parent, nullptr, srf);
  if (srf->nam.empty()) {
    SetSrfNam(obj, srf);
  } else if (std::optional<std::string> name = GetSrfNewNam(obj, srf, srf->nam)) {
    srf->nam = std::move(*name);
  } else {
    return;
  }
  AddItmToObj(obj, nullptr, srf);
}

void SetSrfMtl(SRF* srf, int mtl) {
  if (IsSrf(srf)) srf->mtl = mtl;
}

void SetSrfLyr(SRF* srf, int lyr) {
  if (IsSrf(srf) && lyr >= 0) srf->lyr = lyr;
}
