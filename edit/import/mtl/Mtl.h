#pragma once

#include <string_view>

// The material text file (.mtl): a header line of kind "mtl", then a
// positional line format (versions up to 10, and 100) or a block format of
// keywords (11 and above), read into the material table. Of a material the
// part conversion uses the diffuse colour; the texture, bump and
// reflection maps are read and then dropped.

// Line-format versions beyond this (other than 100) are refused.
inline constexpr int kMtlLineVersionMax = 10;
inline constexpr int kMtlLineVersionSpecial = 100;
inline constexpr int kMtlBlockVersion = 11;
// Entries the table starts with and grows by.
inline constexpr int kMtlTableStep = 10;

// 0, or -1 when the file cannot be opened, its header line is wrong or its
// body is malformed (the materials read so far stay, uncounted).
int ReadMtl(std::string_view path);
// Empties the material table and the colour and layer tables of the DXF reader.
void DelAllMtl();
