#pragma once

#include <string>
#include <vector>

// One material of the default library: its file below DEFAULT/ (also its
// name) and the values it is made with.
struct DefaultMaterial {
  const char* name;
  float red;
  float green;
  float blue;
  float reflectance;  // 0..1
  float gloss;        // 0..1, 0 for matte surfaces
  float highlight;    // 0..1
};

// The ten materials that every new model document takes as its defaults,
// in the order the document keeps them.
const std::vector<DefaultMaterial>& DefaultMaterials();

// Writes DEFAULT/<name>.kvc below the folder for each of them; the names of
// the files that could not be written, empty on success.
std::vector<std::string> WriteDefaultMaterials(const std::string& folder);
