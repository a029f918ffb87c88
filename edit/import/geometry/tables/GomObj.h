#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "edit/import/geometry/records/GomRecords.h"

// The object tree of the geometry tables: creating, attaching, finding and
// naming objects and surfaces. Failures are silent: null, 0 or nothing, with
// the tables left as they were.

// Attempts at a unique name: "%s:%d" with 0 .. kNameTries - 1.
inline constexpr int kNameTries = 1000;
// Copies never run out of names: their numbers go on past kNameTries.
inline constexpr int kCopyNameTries = std::numeric_limits<int>::max();
// Name of the top-level object that takes surfaces without a parent.
inline constexpr const char* kDefaultObjName = "obj";

// A new object `name` under the object that `path` names from `start` (null:
// the current object); `name` may carry a path of its own before its last
// '/'. Null when the parent is not found, the name exists there or is invalid.
OBJ* CreObj(OBJ* start, std::string_view path, std::string_view name);
// Deletes the object; with `recursive` first the surfaces and children of
// its visibility (or both visible), children recursively. Whatever is left
// is detached and stays in the tables.
void DelObj(OBJ* obj, int recursive);

// Attaches a child object and/or a surface that have no parent yet: each gets
// a unique name among the parent's items, joins its list and has its
// matrices recomputed. A null parent leaves them at the top level.
void AddItmToObj(OBJ* parent, OBJ* child, SRF* srf);
// Detaches them, keeping the order of the rest.
void DelItmFmObj(OBJ* parent, OBJ* child, SRF* srf);

// The first visible child of `parent` (top-level object for null) named so.
OBJ* SchObjFmNam(const OBJ* parent, std::string_view name);
// The first visible surface of `parent` (top-level surface for null) named
// so, other than `skip`.
SRF* SchSrfFmNam(const OBJ* parent, const SRF* skip, std::string_view name);
// The object that `path` names from `start`; null with *found 0 when the
// path does not resolve, null with *found 1 for the top level.
OBJ* SchObjFmPath(OBJ* start, std::string_view path, int* found);

// `name` itself when no child of `parent` has it, else the first free
// "name:n"; nothing after `tries` tries.
std::optional<std::string> GetObjNewNam(const OBJ* parent, std::string_view name, int tries = kNameTries);
// The same among the surfaces of `parent`, ignoring `srf` itself.
std::optional<std::string> GetSrfNewNam(const OBJ* parent, const SRF* srf, std::string_view name);
// Renames the object, keeping its parent's name index.
void SetObjNam(OBJ* obj, std::string name);
// Renames the surface as it is, keeping its object's name index.
void RenameSrf(SRF* srf, std::string name);

// Attaches the surface to the object (null: the current object, else the
// top-level object "obj", made when missing) with a unique form of its name
// or a generated one; its local matrix follows its world matrix.
void SetObjSrf(OBJ* obj, SRF* srf);
void SetSrfMtl(SRF* srf, int mtl);
// Sets the visibility number unless `lyr` is negative.
void SetSrfLyr(SRF* srf, int lyr);
