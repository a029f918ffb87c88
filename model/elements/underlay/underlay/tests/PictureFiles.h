#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/geometry/pictures/JpegImage.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"

// Picture files that the underlay tests make for themselves.
namespace picture_files {

using Rgb = std::array<uint8_t, 3>;
// The colour of pixel (x, y), y counted from the top row.
using Fill = std::function<Rgb(int x, int y)>;

// A baseline JPEG at the module's quality; false when it cannot be written.
inline bool WriteJpeg(const std::filesystem::path& path, int width, int height, const Fill& fill) {
  CImageJpgImpl image("");
  if (!image.Create(width, height, 24, -1)) return false;
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom-up, red first.
    uint8_t* row = image.bits + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(image.lineBytes);
    for (int x = 0; x < width; ++x) {
      const Rgb c = fill(x, y);
      row[3 * x] = c[0];
      row[3 * x + 1] = c[1];
      row[3 * x + 2] = c[2];
    }
  }
  return image.Write(path.string()) == 1;
}

struct BmpLayout {
  uint16_t bitCount = 24;
  uint32_t compression = 0;
  uint32_t pixelOffset = 54;
};

// A bitmap file written field by field; pixels of other bit counts than 24
// are left black, enough for refusals.
inline void WriteBmp(const std::filesystem::path& path, int width, int height, const Fill& fill,
                     BmpLayout layout = {}) {
  const size_t stride = (static_cast<size_t>(width) * layout.bitCount / 8 + 3) / 4 * 4;
  std::vector<uint8_t> pixels(stride * static_cast<size_t>(height), 0);
  if (layout.bitCount == 24) {
    for (int y = 0; y < height; ++y) {
      uint8_t* row = pixels.data() + static_cast<size_t>(height - 1 - y) * stride;
      for (int x = 0; x < width; ++x) {
        const Rgb c = fill(x, y);
        row[3 * x] = c[2];
        row[3 * x + 1] = c[1];
        row[3 * x + 2] = c[0];
      }
    }
  }
  const std::vector<uint8_t> gap(layout.pixelOffset - 54, 0);
  WriteFile(path, Concat({LeBytes<uint16_t>(0x4D42), LeBytes<uint32_t>(static_cast<uint32_t>(54 + pixels.size())),
                          LeBytes<uint32_t>(0), LeBytes<uint32_t>(layout.pixelOffset), LeBytes<uint32_t>(40),
                          LeBytes<int32_t>(width), LeBytes<int32_t>(height), LeBytes<uint16_t>(1),
                          LeBytes<uint16_t>(layout.bitCount), LeBytes<uint32_t>(layout.compression),
                          LeBytes<uint32_t>(static_cast<uint32_t>(pixels.size())), LeBytes<int32_t>(0),
                          LeBytes<int32_t>(0), LeBytes<uint32_t>(0), LeBytes<uint32_t>(0), gap, pixels}));
}

// A plan-like picture: red on the left half, blue on the right, a white
// frame two pixels wide.
inline Rgb PlanColor(int x, int y, int width, int height) {
  if (x < 2 || y < 2 || x >= width - 2 || y >= height - 2) return {255, 255, 255};
  return x < width / 2 ? Rgb{220, 30, 30} : Rgb{30, 30, 220};
}

inline Fill Plan(int width, int height) {
  return [=](int x, int y) { return PlanColor(x, y, width, height); };
}

}  // namespace picture_files
