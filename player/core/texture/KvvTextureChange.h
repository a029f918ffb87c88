#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "player/core/scene/KvvScene.h"

class CBMP;

namespace kvv {

// Run-time changes of a scene's textures, by 1-based index: each refuses
// (returns 0) an index of 0 or above the texture count, or a picture without pixels.

// The texture takes a fetched 24-bit picture, fitted to sides that are powers
// of two, with near-black pixels transparent.
int ChangeTexture(CKvvScene& scene, int index, CBMP& picture);
// The first byte of each pixel of a picture stretched to the texture's size
// becomes that texture pixel's alpha; its colours stay.
int ChangeAlpha(CKvvScene& scene, int index, const CBMP& picture);
// The texture's picture seen through a 2-D transform about its centre, in
// units of half its smaller side, positions wrapping round; the texture keeps
// its own picture and the transformed RGBA rows go to `rgba`.
int TransformTexture(const CKvvScene& scene, int index, const CMatrix2D& transform, std::vector<uint8_t>& rgba);

// a in 0 .. n - 1, counting round from either end.
int32_t WrapIndex(int32_t a, int32_t n);

}  // namespace kvv
