#pragma once

#include <cstdint>
#include <memory>

class CArchive;
class CBMP;

// Image records of viewer files: int32 length L counting its own four bytes
// (negative for a grey alpha picture), then a baseline JPEG whose three
// components carry the picture's bytes in their stored order, top row first.

// Writes the picture (24- or 32-bit; the first three bytes of each pixel) at
// the quality; returns |L|, or 0 with nothing written for a picture without
// pixels or a failed encoding.
int32_t WriteImgBlock(CArchive& ar, const CBMP& picture, int quality, bool alpha);

// A record read back: a 24-bit picture in the same byte order, and whether
// the length was negative.
struct KvvImage {
  std::unique_ptr<CBMP> picture;
  bool alpha = false;
};
// Throws the archive's exception for a length the archive cannot hold or a
// JPEG that does not decode.
KvvImage ReadImgBlock(CArchive& ar);
// The same after its length L, read by the caller.
KvvImage ReadImgBlock(CArchive& ar, int32_t length);
