#pragma once

#include <string>
#include <vector>

class PartThumbnailer;

// Writes the sample library below the root: the Parts, Material, Texture and
// Lamp folders, emptied first, with their sub-folders, items and order
// files. The paths that could not be written; empty on success.
std::vector<std::string> WriteSampleLibrary(const std::string& root, PartThumbnailer& thumbnailer);
