#pragma once

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace viewer_fixture {

// A viewer file whose floor is a half-silvered mirror with a red triangle
// standing upright on it, made from the reader's scene13.kvv by byte edits:
// its floor panel of the material "wood" (a mirror of factor 0.5) reflects
// once the display style's transparency switch is on; the node's triangle,
// made red, stands on the floor; the polygon mesh that covers the floor goes
// 1000 below it; and the camera looks at the triangle from the floor's
// front, above it. The triangle's image in the floor shows only while
// mirrors are drawn.
struct MirrorFloorFile {
  static constexpr size_t kSwitchesAt = 74;  // the display style's switches
  static constexpr uint8_t kTransparencySwitch = 0x04;
  static constexpr size_t kCameraAt = 130;    // the camera's eye, then its target
  static constexpr size_t kBoxMaxAt = 183;    // the scene box's largest corner
  static constexpr size_t kMeshLowZAt = 395;  // the polygon mesh's box, its lowest z
  static constexpr size_t kTriangleColourAt = 530;
  static constexpr size_t kTriangleCornersAt = 559;  // in the node box's 1/255 steps
  static constexpr float kWholeBox = 2000.0f;
  static constexpr std::array<float, 6> kCamera{500, -1500, 1200, 500, 600, 0};
  static constexpr std::array<uint8_t, 4> kRed{230, 20, 20, 255};
  static constexpr std::array<uint8_t, 9> kTriangle{64, 128, 0, 192, 128, 0, 128, 128, 200};

  // Reads scene13.kvv at `scene13` and writes the mirror file at `path`.
  MirrorFloorFile(const std::filesystem::path& scene13, const std::filesystem::path& path) {
    std::ifstream in(scene13, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < kTriangleCornersAt + kTriangle.size()) return;
    bytes[kSwitchesAt] |= kTransparencySwitch;
    for (size_t k = 0; k < 3; ++k) Put(bytes, kBoxMaxAt + k * sizeof(float), kWholeBox);
    Put(bytes, kMeshLowZAt, -1000.0f);
    std::memcpy(&bytes[kTriangleColourAt], kRed.data(), kRed.size());
    std::memcpy(&bytes[kTriangleCornersAt], kTriangle.data(), kTriangle.size());
    for (size_t k = 0; k < kCamera.size(); ++k) Put(bytes, kCameraAt + k * sizeof(float), kCamera[k]);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    written = out.good();
  }

  // The red pixels of a picture of the file: the triangle, and its image in
  // the floor while the mirror is drawn. Red is the triangle's red as lit and
  // as the half-silvered floor shows it: above 16 and four times the other
  // channels (the floor's brown is twice).
  static int RedPixels(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    int reds = 0;
    for (int y = 0; y < rgb.height(); ++y) {
      const uchar* row = rgb.constScanLine(y);
      for (int x = 0; x < rgb.width(); ++x) {
        const uchar* p = row + 3 * x;
        if (p[0] >= 16 && p[0] > 4 * std::max(p[1], p[2])) ++reds;
      }
    }
    return reds;
  }

  bool written = false;

 private:
  // Little-endian, as the file stores its floats.
  static void Put(std::vector<uint8_t>& bytes, size_t at, float value) {
    std::memcpy(&bytes[at], &value, sizeof value);
  }
};

}  // namespace viewer_fixture
