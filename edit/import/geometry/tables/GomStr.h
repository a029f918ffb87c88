#pragma once

#include <string>
#include <string_view>

#include "edit/import/geometry/records/GomRecords.h"

// Paths and names of the object tree. A path is a list of steps separated by
// '/': a leading '/' is the top level, ".." the parent, "." the object
// itself, any other text a child's name. Both are strings held by value,
// never null, so their length is simply their size().

enum PathStep { kStepRoot = 1, kStepParent = 2, kStepCurrent = 3, kStepName = 4, kStepInvalid = 5 };

// The first step of `path`: its kind, and for a name its length in *count
// (0 otherwise). Returns the rest after the step, empty when nothing follows.
std::string_view GetPathStep(std::string_view path, int* count, int* kind);

// Splits `name` at its last '/' into the parent path (relative paths follow
// `base`, which is used as it is; "." when there is neither) and the last
// name. 0 for an empty name or one ending in '/'.
int SepObjNam(std::string_view base, std::string_view name, std::string* parentPath, std::string* lastName);

// Names the surface "srf" and the next running number, made unique among the
// surfaces of `parent`.
void SetSrfNam(const OBJ* parent, SRF* srf);

// Recomputes the object's box; nothing for null.
void UpdObjBox(OBJ* obj);
