#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "library/TexturePainter.h"

class CTexture;

// One texture of the sample library: the folder below Texture/ it is filed
// in, its name (also its file title), the pattern of its picture and the
// real size in millimetres that the picture covers.
struct SampleTexture {
  const char* folder;
  const char* name;
  Pattern pattern;
  double width;
  double height;
};

// The sample library's textures, folder by folder in the order the folder
// list shows them.
const std::vector<SampleTexture>& SampleTextures();

// The texture with its painted picture, colour and list preview, as the
// texture list makes one from a picture file.
std::unique_ptr<CTexture> MakeSampleTexture(const SampleTexture& sample);
