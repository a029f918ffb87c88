#pragma once

#include <cstdint>
#include <memory>

class CArchive;
class CBMP;

// Image records of viewer files: int32 length L counting its own four bytes
// (negative for a grey alpha picture), then a baseline JPEG, top row first,
// whose three components are declared RGB.

// What the three components of a JPEG carry. The records of viewer files
// (textures, the background, the view icons) hold a picture's bytes in their
// stored order: blue first, red third. A JPEG file of its own, fetched to
// replace a texture, holds red first. A grey alpha picture has three equal
// components and reads the same either way.
enum class KvvImageOrder { kRgb, kBgr };

// Writes the picture (24-bit blue, green, red or 32-bit red, green, blue,
// alpha, as CBMP holds them) at the quality, its components in `order`;
// returns |L|, or 0 with nothing written for a picture without pixels or a
// failed encoding.
int32_t WriteImgBlock(CArchive& ar, const CBMP& picture, int quality, bool alpha, KvvImageOrder order);

// A record read back: a 24-bit picture in CBMP's own blue, green, red order,
// none when the record does not decode, and whether the length was negative.
struct KvvImage {
  std::unique_ptr<CBMP> picture;
  bool alpha = false;
};
// Reads a record whose components are in `order`. A JPEG that does not
// decode, and a length of 4 or less, give no picture (a length of less than
// 4 reads nothing beyond itself); a length the archive cannot hold throws the
// archive's exception.
KvvImage ReadImgBlock(CArchive& ar, KvvImageOrder order);
// The same after its length L, read by the caller.
KvvImage ReadImgBlock(CArchive& ar, int32_t length, KvvImageOrder order);
