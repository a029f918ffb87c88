#pragma once

#include <array>
#include <string>

// The drawing colours of DXF files (the colour index 0 to 255) and the
// material file that gives every index its material.

inline constexpr int kDxfColorCount = 256;
// Where the default library keeps that file.
inline constexpr char kDxfColorFile[] = "DEFAULT/DXF256.MTL";

// Red, green and blue (0 to 255) of a colour index; white outside 0..255.
std::array<int, 3> AciColor(int index);
// Writes the material file: material 0 "default", then "DXF-1" to
// "DXF-255", each of its colour. 0, or -1 when it cannot be written.
int WriteDxfColorFile(const std::string& path);
