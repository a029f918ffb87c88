#pragma once

#include <string>
#include <vector>

#include "library/LibraryMaterial.h"

// The ten materials that every new model document takes as its defaults,
// in the order the document keeps them; each is the file DEFAULT/<name>.kvc.
const std::vector<LibraryMaterial>& DefaultMaterials();

// Writes DEFAULT/<name>.kvc below the folder for each of them; the names of
// the files that could not be written, empty on success.
std::vector<std::string> WriteDefaultMaterials(const std::string& folder);
