#pragma once

class CBMP;

namespace kvv {

struct CTexture;

// A 24-bit picture (blue, green, red) as the texture's red, green, blue,
// alpha rows in the same row order, with its average colour; with blackKey,
// near-black pixels are transparent.
void TakePicture(const CBMP& picture, bool blackKey, CTexture& texture);

// A 24-bit copy of source at width x height: the picture keeps its aspect,
// centred on black, sampled at the nearest pixel; a 32-bit source has its
// first and third bytes exchanged.
void ScaledCopy(const CBMP& source, int width, int height, CBMP& copy);

// Crops and rescales a 24-bit picture to sides that are powers of two, as
// textures must have.
void MakePowerOfTwo(CBMP& picture);

}  // namespace kvv
