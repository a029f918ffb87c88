/*
 * Keeps lists of children and surfaces, parent pointers and name indexes in step while objects and
 * surfaces are created, attached, renamed and deleted. Lookups under a parent go through its
 * index; the top level has no index and is found by scanning the tables. Attaching picks a free
 * name, fills list, index and parent pointer, and last derives the local matrix from the world
 * matrix, so the item stays in place. Lookups pass over hidden items, so these do not reserve
 * their names and duplicates can exist. An attached item must be renamed through SetObjNam or
 * RenameSrf, because the index is keyed by name.
 */
#include "edit/import/geometry/tables/GomObj.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "edit/import/geometry/tables/GomPlace.h"
#include "edit/import/geometry/tables/GomStr.h"
#include "edit/import/geometry/tables/GomTable.h"

namespace {

template <typename T>
void Remove(std::vector<T*>& list, const T* item) {
  // Erasing shifts the later items down, so the order that FindNamed uses to choose among
  // duplicates survives. An item that is not in the list changes nothing.
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// True when `obj` is `ancestor` or lies below it.
bool IsBelow(const OBJ* obj, const OBJ* ancestor) {
  // Climbs the parent links to the top level. AddItmToObj uses this to refuse a parent that lies
  // below the child, since such a cycle would make this loop endless.
  for (; obj != nullptr; obj = obj->parent) {
    if (obj == ancestor) return true;
  }
  return false;
}

// First free form of `name` by the predicate `taken`, trying "name:n" for n
// up to tries - 1 from the number that hintOf() points at (0 for null), which
// then holds the n found.
template <typename Taken, typename HintOf>
std::optional<std::string> UniqueName(std::string_view name, Taken taken, int tries, HintOf hintOf) {
  if (!taken(name)) return std::string(name);
  // Called only once the plain name is taken, because the callers' hintOf creates an entry in
  // nextSuffix.
  int* hint = hintOf();
  for (int i = hint != nullptr ? std::max(*hint, 0) : 0; i < tries; ++i) {
    std::string candidate = std::string(name) + ":" + std::to_string(i);
    if (taken(candidate)) continue;
    // Stores the n found, not n + 1, since the caller may not use the name. With "box", "box:0"
    // and "box:1" taken and a hint of 0, the result is "box:2" and the hint 2; the next search
    // tests 2 again.
    if (hint != nullptr) *hint = i;
    return candidate;
  }
  return std::nullopt;
}

// The number n of a name "base:n", with its base; false for other names.
bool SplitSuffix(std::string_view name, std::string_view* base, int* n) {
  // The last colon counts: "a:1:2" has the base "a:1" and the number 2.
  const size_t colon = name.rfind(':');
  if (colon == std::string_view::npos || colon + 1 == name.size()) return false;
  const std::string_view digits = name.substr(colon + 1);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *n);
  // The digits must reach the end of the name, so "box:1a" is refused, as are "box:-1" and numbers
  // too large for an int.
  if (ec != std::errc() || end != digits.data() + digits.size() || *n < 0) return false;
  *base = name.substr(0, colon);
  return true;
}

template <typename Item>
void IndexAdd(NameIndex<Item>& index, Item* item) {
  // Filed under the current name, so the name must be final before this call.
  index.items.emplace(item->nam, item);
}

// Drops the item's entry under `name`; a freed "base:n" lowers the start of
// the search for the base's free numbers.
template <typename Item>
void IndexRemove(NameIndex<Item>& index, const Item* item, const std::string& name) {
  auto [first, last] = index.items.equal_range(name);
  for (auto it = first; it != last; ++it) {
    // Items can share a name, so the entry is matched by pointer.
    if (it->second == item) {
      index.items.erase(it);
      break;
    }
  }
  std::string_view base;
  int n = 0;
  if (!SplitSuffix(name, &base, &n)) return;
  auto hint = index.nextSuffix.find(std::string(base));
  // With a hint of 5, removing "box:2" lowers it to 2, and the next search for "box" finds the
  // gap. A higher freed number leaves the hint alone.
  if (hint != index.nextSuffix.end() && hint->second > n) hint->second = n;
}

template <typename Item>
bool Named(const Item* item, const OBJ* parent, const Item* skip, std::string_view name) {
  // Visibility is tested here and not stored in the index, so a change of `lyr` needs no index
  // update.
  return item != skip && item->parent == parent && !IsHidden(item->lyr) && item->nam == name;
}

// The first visible item of `list` (the parent's) named so, other than `skip`,
// found through the parent's index.
template <typename Item>
Item* FindNamed(const OBJ* parent, const std::vector<Item*>& list, const NameIndex<Item>& index, const Item* skip,
                std::string_view name) {
  Item* found = nullptr;
  int count = 0;
  auto [first, last] = index.items.equal_range(std::string(name));
  for (auto it = first; it != last; ++it) {
    if (Named(it->second, parent, skip, name)) {
      found = it->second;
      ++count;
    }
  }
  // The index does not give list order, so it settles the answer only for zero or one match.
  if (count <= 1) return found;
  // Several of one name: the first in the list.
  for (Item* item : list) {
    if (Named(item, parent, skip, name)) return item;
  }
  return nullptr;
}

}  // namespace

OBJ* SchObjFmNam(const OBJ* parent, std::string_view name) {
  if (parent != nullptr) {
    if (!IsObj(parent)) return nullptr;
    return FindNamed(parent, parent->obj, parent->objNames, static_cast<const OBJ*>(nullptr), name);
  }
  // Top-level objects are tried in slot order, so the lowest slot wins among equal names.
  for (const auto& slot : Gom().TblObj) {
    OBJ* obj = slot.get();
    if (obj != nullptr && obj->parent == nullptr && !IsHidden(obj->lyr) && obj->nam == name) return obj;
  }
  return nullptr;
}

SRF* SchSrfFmNam(const OBJ* parent, const SRF* skip, std::string_view name) {
  if (parent != nullptr) {
    if (!IsObj(parent)) return nullptr;
    return FindNamed(parent, parent->srf, parent->srfNames, skip, name);
  }
  for (const auto& slot : Gom().TblSrf) {
    SRF* srf = slot.get();
    if (srf != nullptr && Named<SRF>(srf, nullptr, skip, name)) return srf;
  }
  return nullptr;
}

OBJ* SchObjFmPath(OBJ* start, std::string_view path, int* found) {
  *found = 0;
  // A null `cur` stands for the top level. "/a/../b" goes to the top level, to its object "a",
  // back to null and then to the top-level object "b".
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
        // There is nothing above the top level, so ".." fails here with *found still 0.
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

std::optional<std::string> GetObjNewNam(const OBJ* parent, std::string_view name, int tries) {
  auto hint = [&] { return IsObj(parent) ? &parent->objNames.nextSuffix[std::string(name)] : nullptr; };
  return UniqueName(
      name, [&](std::string_view n) { return SchObjFmNam(parent, n) != nullptr; }, tries, hint);
}

std::optional<std::string> GetSrfNewNam(const OBJ* parent, const SRF* srf, std::string_view name) {
  auto hint = [&] { return IsObj(parent) ? &parent->srfNames.nextSuffix[std::string(name)] : nullptr; };
  // Passing `srf` as the one to skip lets a surface keep its own name.
  return UniqueName(
      name, [&](std::string_view n) { return SchSrfFmNam(parent, srf, n) != nullptr; }, kNameTries, hint);
}

namespace {

// Renames an item, keeping its parent's index of that kind.
template <typename Item>
void Rename(Item* item, NameIndex<Item> OBJ::*index, std::string name) {
  // The old entry must go while item->nam still holds the old name; after the change it could not
  // be found. Uniqueness is not checked here.
  if (item->parent != nullptr) IndexRemove(item->parent->*index, item, item->nam);
  item->nam = std::move(name);
  if (item->parent != nullptr) IndexAdd(item->parent->*index, item);
}

}  // namespace

void SetObjNam(OBJ* obj, std::string name) {
  if (IsObj(obj)) Rename(obj, &OBJ::objNames, std::move(name));
}

void RenameSrf(SRF* srf, std::string name) {
  if (IsSrf(srf)) Rename(srf, &OBJ::srfNames, std::move(name));
}

OBJ* CreObj(OBJ* start, std::string_view path, std::string_view name) {
  std::string parentPath;
  std::string lastName;
  if (!SepObjNam(path, name, &parentPath, &lastName)) return nullptr;
  int found = 0;
  OBJ* parent = SchObjFmPath(start != nullptr ? start : Gom().curObj, parentPath, &found);
  // Objects missing along the path are not created: "/" with "a/b" needs an existing "a". An
  // existing "b" makes the call fail instead of getting a suffix.
  if (!found || SchObjFmNam(parent, lastName) != nullptr) return nullptr;
  // The slot is taken after the checks, so a failed call leaves no record behind.
  OBJ* obj = NewObjSlot();
  obj->nam = std::move(lastName);
  AddItmToObj(parent, obj, nullptr);
  return obj;
}

void DelObj(OBJ* obj, int recursive) {
  if (!IsObj(obj)) return;
  auto deletes = [&](int32_t lyr) { return lyr == obj->lyr || (!IsHidden(lyr) && !IsHidden(obj->lyr)); };
  if (recursive) {
    // A copy, because DelSrf takes the surface out of obj->srf during the loop. The children below
    // are copied for the same reason.
    const std::vector<SRF*> surfaces = obj->srf;
    for (SRF* srf : surfaces) {
      if (deletes(srf->lyr)) DelSrf(srf);
    }
    const std::vector<OBJ*> children = obj->obj;
    for (OBJ* child : children) {
      if (deletes(child->lyr)) DelObj(child, 1);
    }
  }
  for (OBJ* child : obj->obj) child->parent = nullptr;
  for (SRF* srf : obj->srf) srf->parent = nullptr;
  obj->obj.clear();
  obj->srf.clear();
  obj->objNames = {};
  obj->srfNames = {};
  // The parent holds a plain pointer to the object, so it must be dropped before FreeObjSlot
  // destroys the record.
  if (obj->parent != nullptr) DelItmFmObj(obj->parent, obj, nullptr);
  FreeObjSlot(obj);
}

void AddItmToObj(OBJ* parent, OBJ* child, SRF* srf) {
  if (!IsObj(parent)) return;
  if (IsObj(child) && child->parent == nullptr && !IsBelow(parent, child)) {
    // The name is sought before the child joins, or the child would find itself and get a needless
    // suffix. If no name is free, the child stays unattached.
    if (std::optional<std::string> name = GetObjNewNam(parent, child->nam)) {
      child->nam = std::move(*name);
      parent->obj.push_back(child);
      IndexAdd(parent->objNames, child);
      child->parent = parent;
      // Needs the new parent pointer, because the local matrix is computed against that parent's
      // world matrix.
      ModObjMtx(child);
    }
  }
  if (IsSrf(srf) && srf->parent == nullptr) {
    // Unnamed surfaces skip the search, so a parent can hold several with an empty name.
    std::optional<std::string> name = srf->nam.empty() ? std::string() : GetSrfNewNam(parent, srf, srf->nam);
    if (name) {
      srf->nam = std::move(*name);
      parent->srf.push_back(srf);
      IndexAdd(parent->srfNames, srf);
      srf->parent = parent;
      ModSrfMtx(srf);
    }
  }
}

void DelItmFmObj(OBJ* parent, OBJ* child, SRF* srf) {
  if (!IsObj(parent)) return;
  if (IsObj(child) && child->parent == parent) {
    Remove(parent->obj, child);
    // Uses the name the child was filed under, so `nam` must not have been changed directly while
    // attached.
    IndexRemove(parent->objNames, child, child->nam);
    child->parent = nullptr;
  }
  if (IsSrf(srf) && srf->parent == parent) {
    Remove(parent->srf, srf);
    IndexRemove(parent->srfNames, srf, srf->nam);
    srf->parent = nullptr;
  }
}

void SetObjSrf(OBJ* obj, SRF* srf) {
  if (!IsSrf(srf)) return;
  if (obj == nullptr) obj = Gom().curObj;
  if (obj == nullptr) {
    obj = SchObjFmNam(nullptr, kDefaultObjName);
    if (obj == nullptr) obj = CreObj(nullptr, "/", kDefaultObjName);
  }
  if (!IsObj(obj)) return;
  // AddItmToObj refuses a surface that has a parent, so it is detached first. Its world matrix is
  // untouched, and the new local matrix follows from it.
  if (srf->parent != nullptr) DelItmFmObj(srf->parent, nullptr, srf);
  if (srf->nam.empty()) {
    SetSrfNam(obj, srf);
  } else if (std::optional<std::string> name = GetSrfNewNam(obj, srf, srf->nam)) {
    // Setting the name directly is possible because the surface is detached here and no index
    // holds it.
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
