#pragma once

#include <string_view>
#include <vector>

#include "library/LibraryMaterial.h"

// One material of the sample library and the folder below Material/ it is filed in.
struct SampleMaterial {
  const char* folder;
  LibraryMaterial material;
};

// The sample library's materials, folder by folder in the order the folder
// list shows them.
const std::vector<SampleMaterial>& SampleMaterials();

// The finish of the sample material of that name, which must be one of them.
const Finish& SampleFinish(std::string_view name);
