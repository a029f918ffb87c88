#pragma once

#include <cstdint>
#include <memory>

class CArchive;
class CBMP;

// Image records of viewer files: int32 length L counting its own four bytes
// (negative for a grey alpha picture), then a baseline JPEG, top row first,
// whose three components are declared RGB.

// What the three components of a record carry. Each kind of record has one:
// textures and the background are pictures of their true colours (red,
// green, blue), as any JPEG file is; the view icons keep the blue, green,
// red bytes of the thumbnails they were made from. A grey alpha picture has
// three equal components and reads the same either way.
enum class KvvImageOrder { kRgb, kBgr };

// Writes the picture (24-bit blue, green, red or 32-bit red, green, blue,
// alpha, as CBMP holds them) at the quality, its components in `order`;
// returns |L|, or 0 with nothing written for a picture without pixels or a
// failed encoding.
int32_t WriteImgBlock(CArchive& ar, const CBMP& picture, int quality, bool alpha, KvvImageOrder order);

// A record read back: a 24-bit picture in CBMP's own blue, green, red order,
// and whether the length was negative.
struct KvvImage {
  std::unique_ptr<CBMP> picture;
  bool alpha = false;
};
// Reads a record whose components are in `order`. Throws the archive's
// exception for a length the archive cannot hold or a JPEG that does not
// decode.
KvvImage ReadImgBlock(CArchive& ar, KvvImageOrder order);
// The same after its length L, read by the caller.
KvvImage ReadImgBlock(CArchive& ar, int32_t length, KvvImageOrder order);
