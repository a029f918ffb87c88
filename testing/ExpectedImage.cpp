/*
 * Compares a rendered picture with an expected PNG and, on a mismatch, leaves pictures that show
 * where they differ. Raw GL pixels and saved image files are first turned into a QImage, and both
 * end in the one comparison that takes a QImage. It shrinks the picture to the stored form, then
 * either writes it as the new expected file or counts the pixels out of tolerance. Failures found
 * against the expected file also write the actual picture below the failure folder, with a
 * difference picture when there was a stored image to compare.
 */
#include "testing/ExpectedImage.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <system_error>

#include <QImage>
#include <QString>

namespace {

// The difference picture: the expected image dimmed, pixels out of tolerance
// in red, brighter the larger their difference.
constexpr int kDimDivisor = 3;
// The floor keeps a small difference visible: 5 levels give red 128 and 200 levels give red 200,
// while dimmed grey never exceeds 255 / 3 = 85.
constexpr int kMinMarkRed = 128;
constexpr int kMaxLevel = 255;

QString ToQString(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The picture as stored: shrunk by block means, in grey levels or RGB.
QImage Shrink(const QImage& picture, const ImageTolerance& tolerance) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  // A scale of zero or less counts as 1, which also keeps the divisions below valid.
  const int scale = std::max(tolerance.scale, 1);
  // Whole blocks only: at scale 4 a width of 1001 gives 250 columns, and the last source column is
  // left out.
  const int width = rgb.width() / scale;
  const int height = rgb.height() / scale;
  QImage out(width, height, tolerance.grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
  const int block = scale * scale;
  for (int y = 0; y < height; ++y) {
    uchar* row = out.scanLine(y);
    for (int x = 0; x < width; ++x) {
      int sum[3] = {0, 0, 0};
      for (int by = 0; by < scale; ++by) {
        // The row address is taken anew for each line because QImage pads its scan lines, so width
        // * 3 is not the distance between rows.
        const uchar* source = rgb.constScanLine(y * scale + by) + static_cast<ptrdiff_t>(x) * scale * 3;
        for (int bx = 0; bx < scale * 3; ++bx) sum[bx % 3] += source[bx];
      }
      // Adding half a block rounds to nearest: at scale 2 a channel sum of 10 gives (10 + 2) / 4 =
      // 3.
      const int r = (sum[0] + block / 2) / block, g = (sum[1] + block / 2) / block, b = (sum[2] + block / 2) / block;
      if (tolerance.grey) {
        row[x] = static_cast<uchar>(qGray(r, g, b));
      } else {
        row[x * 3] = static_cast<uchar>(r);
        row[x * 3 + 1] = static_cast<uchar>(g);
        row[x * 3 + 2] = static_cast<uchar>(b);
      }
    }
  }
  return out;
}

// Largest channel difference of two pixels of images of one format.
int Difference(const QImage& a, const QImage& b, int x, int y) {
  // Both images must share this format and contain the pixel; callers convert the stored image and
  // check the bounds first.
  if (a.format() == QImage::Format_Grayscale8) {
    return std::abs(a.constScanLine(y)[x] - b.constScanLine(y)[x]);
  }
  const uchar* pa = a.constScanLine(y) + x * 3;
  const uchar* pb = b.constScanLine(y) + x * 3;
  return std::max({std::abs(pa[0] - pb[0]), std::abs(pa[1] - pb[1]), std::abs(pa[2] - pb[2])});
}

// Where the pictures of a failed comparison go: the expected file's place
// below the source tree, repeated below the build tree's failure folder.
std::filesystem::path FailureStem(const std::filesystem::path& expected) {
  std::filesystem::path relative = expected.lexically_relative(ORV_SOURCE_DIR);
  // A file outside the source tree keeps only its name, so the result cannot climb out of the
  // failure folder.
  if (relative.empty() || *relative.begin() == "..") relative = expected.filename();
  return std::filesystem::path(ORV_IMAGE_FAILURE_DIR) / relative.replace_extension();
}

// Writes the actual and the difference picture; the message names them.
std::string SaveFailure(const std::filesystem::path& expected, const QImage& actual, const QImage* stored, int level) {
  const std::filesystem::path stem = FailureStem(expected);
  // The error is not checked here: if the folder cannot be made, saving fails too and the message
  // says "(not saved)".
  std::error_code error;
  std::filesystem::create_directories(stem.parent_path(), error);
  const std::filesystem::path actualFile = stem.string() + "-actual.png";
  std::ostringstream message;
  message << "\n  actual: " << (actual.save(ToQString(actualFile), "PNG") ? actualFile.string() : "(not saved)");
  if (stored) {
    // The difference picture has the actual picture's size; pixels the stored image does not reach
    // count as the largest difference.
    QImage diff(actual.width(), actual.height(), QImage::Format_RGB888);
    const QImage base = stored->convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < diff.height(); ++y) {
      for (int x = 0; x < diff.width(); ++x) {
        const bool inside = x < stored->width() && y < stored->height();
        const int d = inside ? Difference(actual, *stored, x, y) : kMaxLevel;
        if (d > level) {
          diff.setPixel(x, y, qRgb(std::max(kMinMarkRed, d), 0, 0));
        } else {
          const int grey = inside ? qGray(base.pixel(x, y)) / kDimDivisor : 0;
          diff.setPixel(x, y, qRgb(grey, grey, grey));
        }
      }
    }
    const std::filesystem::path diffFile = stem.string() + "-diff.png";
    message << "\n  difference: " << (diff.save(ToQString(diffFile), "PNG") ? diffFile.string() : "(not saved)");
  }
  return message.str();
}

// Unset, empty and "0" mean compare; any other value, even "false", means rewrite.
bool Updating() {
  const char* value = std::getenv(kUpdateExpectedImages);
  return value && *value && std::string(value) != "0";
}

}  // namespace

testing::AssertionResult MatchesExpectedImage(const QImage& picture, const std::filesystem::path& expected,
                                              const ImageTolerance& tolerance) {
  if (picture.isNull()) return testing::AssertionFailure() << "no picture for " << expected.string();
  const QImage actual = Shrink(picture, tolerance);
  // This comes before the expected file is read, so a missing one can be created. What is stored
  // is the shrunk picture, and nothing is compared.
  if (Updating()) {
    std::error_code error;
    std::filesystem::create_directories(expected.parent_path(), error);
    if (!actual.save(ToQString(expected), "PNG")) {
      return testing::AssertionFailure() << "cannot write " << expected.string();
    }
    return testing::AssertionSuccess() << "wrote " << expected.string();
  }
  QImage stored(ToQString(expected));
  if (stored.isNull()) {
    return testing::AssertionFailure() << "no expected image " << expected.string()
                                       << " (build the update-expected-images target)"
                                       << SaveFailure(expected, actual, nullptr, tolerance.level);
  }
  // The PNG may load in another pixel format, while Difference reads both images by the format of
  // the first.
  stored = stored.convertToFormat(actual.format());
  const int width = std::min(actual.width(), stored.width());
  const int height = std::min(actual.height(), stored.height());
  // With a slack of 1, widths 250 and 251 pass and their common 250 columns are compared from the
  // top left; 252 fails.
  if (std::abs(actual.width() - stored.width()) > tolerance.sizeSlack ||
      std::abs(actual.height() - stored.height()) > tolerance.sizeSlack) {
    return testing::AssertionFailure() << expected.string() << ": size " << actual.width() << "x" << actual.height()
                                       << ", expected " << stored.width() << "x" << stored.height()
                                       << SaveFailure(expected, actual, &stored, tolerance.level);
  }
  long differing = 0;
  int largest = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int d = Difference(actual, stored, x, y);
      largest = std::max(largest, d);
      // A difference equal to the level is still within tolerance.
      differing += d > tolerance.level;
    }
  }
  const long compared = static_cast<long>(width) * height;
  const double share = compared > 0 ? static_cast<double>(differing) / static_cast<double>(compared) : 0.0;
  // With a fraction of 0.01 and 50000 compared pixels, 500 differing ones pass and 501 fail.
  if (share > tolerance.fraction) {
    return testing::AssertionFailure() << expected.string() << ": " << differing << " of " << compared
                                       << " pixels differ by more than " << tolerance.level << " (largest " << largest
                                       << "), allowed share " << tolerance.fraction
                                       << SaveFailure(expected, actual, &stored, tolerance.level);
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult MatchesExpectedImage(std::span<const std::uint8_t> pixels, int width, int height,
                                              orv::GlPixelLayout layout, orv::GlRowOrder order,
                                              const std::filesystem::path& expected, const ImageTolerance& tolerance) {
  const size_t bytes = orv::GlContext::PixelBytes(layout);
  // The signs are checked first, since a negative size cast to size_t would become huge. The rows
  // are taken as tightly packed, without padding.
  if (width <= 0 || height <= 0 || pixels.size() < bytes * static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return testing::AssertionFailure() << "no picture for " << expected.string();
  }
  QImage picture(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y) {
    // QImage keeps its top row first, so for bottom-up pixels of height 200 row 0 is read from
    // source row 199.
    const int sourceRow = order == orv::GlRowOrder::bottomUp ? height - 1 - y : y;
    const uint8_t* source = pixels.data() + static_cast<size_t>(sourceRow) * static_cast<size_t>(width) * bytes;
    uchar* row = picture.scanLine(y);
    for (int x = 0; x < width; ++x, source += bytes) {
      const bool bgr = layout == orv::GlPixelLayout::bgr;
      row[x * 3] = source[bgr ? 2 : 0];
      row[x * 3 + 1] = source[1];
      row[x * 3 + 2] = source[bgr ? 0 : 2];
    }
  }
  return MatchesExpectedImage(picture, expected, tolerance);
}

testing::AssertionResult SavedImageMatchesExpected(const std::filesystem::path& saved,
                                                   const std::filesystem::path& expected,
                                                   const ImageTolerance& tolerance) {
  const QImage picture(ToQString(saved));
  // Checked here so that the message names the unreadable saved file and not the expected one.
  if (picture.isNull()) return testing::AssertionFailure() << "cannot read " << saved.string();
  return MatchesExpectedImage(picture, expected, tolerance);
}
