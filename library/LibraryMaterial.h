#pragma once

#include <string>

#include "core/geometry/pictures/Color.h"

class CMaterial;

// How a material of the generated library looks: colour and how it reflects.
struct Finish {
  CColor color;
  float reflectance = 0.5f;  // 0..1
  float gloss = 0.0f;        // 0..1, 0 for matte surfaces
  float highlight = 0.0f;    // 0..1
  float transparency = 0.0f;
  float reflection = 0.0f;  // 0..1, how much of the room a mirror shows; 0 for no mirror
};

// A material item of the generated library: its name (also its file title)
// and finish.
struct LibraryMaterial {
  const char* name;
  Finish finish;
};

// Gives the material the finish's colour and switches.
void ApplyFinish(CMaterial& material, const Finish& finish);
// Writes the material item file with its sample picture; 0 when it cannot
// be written.
int SaveLibraryMaterial(const LibraryMaterial& values, const std::string& path);
