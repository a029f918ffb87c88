#pragma once

#include <memory>
#include <string>

class CTexture;

// The numbered pictures beside a scene file: "<base>-000.jpg",
// "<base>-001.jpg" ... read as textures of a part.

// The texture of one picture file, named after the path without its last
// four characters; null when the file does not exist. A file that does not
// decode gives a texture without a picture.
// Texels whose three colour bytes are all below kDarkTexelLimit become
// transparent.
std::unique_ptr<CTexture> ReadNumberedTexture(const std::string& path);
// The path of picture n of a base path.
std::string NumberedTexturePath(const std::string& base, int n);

inline constexpr int kDarkTexelLimit = 24;
