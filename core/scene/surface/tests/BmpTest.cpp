/*
 * Checks the picture class itself: creating and copying, reading BMP and JPEG files, the
 * conversion to RGBA, gamma, scaling, enlarging, drawing, and the record a picture has in an
 * archive. The 3 x 2 bitmap built byte by byte serves both the file tests and the record tests,
 * which patch single header fields at the offsets below. A rule checked throughout is what happens
 * to the old picture on failure: ReadBmp and the archive reader leave it untouched, while Read by
 * path blanks the pixels of a picture when the file exists but cannot be used. Rows are bottom row
 * first.
 */
#include "core/scene/surface/Bmp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// After <cstdio>: jpeglib.h uses FILE and size_t without including them.
#include <jpeglib.h>

#include "platform/drawing/RgbSurface.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"

namespace fs = std::filesystem;

namespace {

constexpr int kJpegTolerance = 8;  // per channel, solid areas at quality 100

// A fixture that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(fs::path(ORV_TEST_DATA) / "bmp" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Overwrites a value in place without growing the vector, so the caller must keep at + sizeof(T)
// within it. Copying bytes avoids unaligned writes: the pixel offset, for one, sits at 10.
template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A 3 x 2 24-bit file written out field by field: rows of 9 pixel bytes
// padded to 12. Bottom row red, green, blue; top row white, black and
// (10, 20, 30).
const std::vector<uint8_t> kPixels3x2 = {
    0,   0,   255, 0, 255, 0, 255, 0,  0,  0, 0, 0,  // bottom row, blue-green-red bytes
    255, 255, 255, 0, 0,   0, 30,  20, 10, 0, 0, 0,  // top row
};

// 14 bytes of file header, 40 of info header and 24 of pixels make the 78 in the size field.
std::vector<uint8_t> Bmp3x2() {
  return Concat({{'B', 'M'},
                 LeBytes<uint32_t>(78),
                 LeBytes<uint16_t>(0),
                 LeBytes<uint16_t>(0),
                 LeBytes<uint32_t>(54),
                 LeBytes<uint32_t>(40),
                 LeBytes<int32_t>(3),
                 LeBytes<int32_t>(2),
                 LeBytes<uint16_t>(1),
                 LeBytes<uint16_t>(24),
                 LeBytes<uint32_t>(0),
                 LeBytes<uint32_t>(24),
                 LeBytes<int32_t>(2835),
                 LeBytes<int32_t>(2835),
                 LeBytes<uint32_t>(0),
                 LeBytes<uint32_t>(0),
                 kPixels3x2});
}

// Offsets of header fields in a bitmap file.
constexpr size_t kTypeAt = 0;
// The info header starts at 14, so its width is at 14 + 4. Inside an archive record the headers
// follow a tag byte and a 4-byte end offset, and the record tests add 5 to these offsets.
constexpr size_t kOffBitsAt = 10;
constexpr size_t kWidthAt = 18;
constexpr size_t kHeightAt = 22;
constexpr size_t kBitCountAt = 28;
constexpr size_t kCompressionAt = 30;

// Reads bytes through an open stream as the file readers get them.
int ReadBmpBytes(CBMP& picture, const std::vector<uint8_t>& bytes) {
  // The stream has to be repositioned between writing and reading. ReadBmp leaves it open, so it
  // is closed here, which also removes the temporary file.
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  int result = picture.ReadBmp(file);
  std::fclose(file);
  return result;
}

// A w x h 24-bit picture whose pixel bytes count up from `seed`.
CBMP Pattern(int w, int h, int seed = 1) {
  // Padding bytes are filled as well, so comparing whole buffers covers them too. Values wrap
  // after 255.
  CBMP picture;
  picture.Create(w, h);
  for (size_t i = 0; i < picture.m_pBits.size(); ++i) picture.m_pBits[i] = static_cast<uint8_t>(seed + i);
  return picture;
}

// Row 0 is the bottom row. The offset follows the bit count, so this works for 24-bit and 32-bit
// pictures alike.
const uint8_t* PixelAt(const CBMP& picture, int x, int y) {
  return picture.m_pBits.data() + static_cast<size_t>(y) * picture.m_stride +
         static_cast<size_t>(x) * picture.GetBitCount() / 8;
}

// Meant for 24-bit pictures; in a 32-bit one the first byte is red. The cast is valid because the
// picture passed in is not const.
void SetPixel(CBMP& picture, int x, int y, uint8_t b, uint8_t g, uint8_t r) {
  uint8_t* pixel = const_cast<uint8_t*>(PixelAt(picture, x, y));
  pixel[0] = b;
  pixel[1] = g;
  pixel[2] = r;
}

// Compares pixels with their padding, and both headers.
void ExpectSame(const CBMP& a, const CBMP& b) {
  EXPECT_EQ(a.m_width, b.m_width);
  EXPECT_EQ(a.m_height, b.m_height);
  EXPECT_EQ(a.m_stride, b.m_stride);
  EXPECT_EQ(a.m_pBits, b.m_pBits);
  // ASSERT leaves this helper when just one picture has a header, so the dereferences below cannot
  // meet a null pointer.
  ASSERT_EQ(a.m_pInfoHeader != nullptr, b.m_pInfoHeader != nullptr);
  ASSERT_EQ(a.m_pFileHeader != nullptr, b.m_pFileHeader != nullptr);
  if (a.m_pInfoHeader) {
    EXPECT_EQ(std::memcmp(a.m_pInfoHeader.get(), b.m_pInfoHeader.get(), sizeof(BITMAPINFOHEADER)), 0);
  }
  if (a.m_pFileHeader) {
    // Compared by field, since the struct may hold padding bytes of no defined value. The info
    // header has none and is compared as a block.
    EXPECT_EQ(a.m_pFileHeader->bfType, b.m_pFileHeader->bfType);
    EXPECT_EQ(a.m_pFileHeader->bfSize, b.m_pFileHeader->bfSize);
    EXPECT_EQ(a.m_pFileHeader->bfOffBits, b.m_pFileHeader->bfOffBits);
  }
}

// Gives each test an empty folder of its own and can write JPEG files into it, so that the reader
// is tested against files libjpeg made.
class BmpFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep tests that run at the same time apart. Removing the folder
    // first clears what an aborted run with the same id left behind.
    dir = fs::temp_directory_path() / ("vessaro_bmp_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Writes a JPEG of `components` (1 grey, 3 colour) from rows given top row first.
  fs::path WriteJpeg(const std::string& name, int width, int height, int components,
                     const std::vector<uint8_t>& topDownRows) {
    const fs::path path = dir / name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before jpeg_create_compress, which may already report
    // errors through it. This standard handler ends the process on a fatal error.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    // Must be set before jpeg_set_defaults, which picks the colour space of the file from it.
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and picks the next
    // row. The cast only satisfies the library's non-const row type.
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = const_cast<JSAMPROW>(topDownRows.data() + cinfo.next_scanline * width * components);
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Finishing writes the last data and the end marker, so it comes before destroying the object.
    // libjpeg does not close the stream; fclose does, and flushes it.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
    return path;
  }

  fs::path dir;
};

TEST(BmpTest, CreateMakesA24BitPictureOrKeepsTheSameSize) {
  CBMP picture;
  // 15 bytes a row are padded to 16; two rows make 32 bytes, and 54 more for the headers make the
  // file size 86.
  ASSERT_EQ(picture.Create(5, 2), 1);
  EXPECT_EQ(picture.m_stride, 16);
  EXPECT_EQ(picture.m_pBits.size(), 32u);
  EXPECT_EQ(picture.m_pFileHeader->bfType, kBitmapFileType);
  EXPECT_EQ(picture.m_pFileHeader->bfSize, 86u);
  EXPECT_EQ(picture.m_pFileHeader->bfOffBits, 54u);
  EXPECT_EQ(picture.m_pInfoHeader->biSize, 40u);
  EXPECT_EQ(picture.m_pInfoHeader->biBitCount, 24);
  EXPECT_EQ(picture.m_pInfoHeader->biPlanes, 1);
  EXPECT_EQ(picture.m_pInfoHeader->biCompression, BI_RGB);

  picture.m_pBits.assign(picture.m_pBits.size(), 7);
  // Asking for the size it already has keeps the pixels, so a caller wanting a blank picture must
  // clear it.
  EXPECT_EQ(picture.Create(5, 2), 1);
  EXPECT_EQ(picture.m_pBits, std::vector<uint8_t>(32, 7));

  // Refused sizes leave the old picture alone. The last pair is positive, but its byte count is
  // far beyond what 32 bits hold.
  for (auto [w, h] : {std::pair{0, 2}, {5, 0}, {-1, 2}, {5, -3}, {0x7FFFFFFF, 0x7FFFFFFF}}) {
    EXPECT_EQ(picture.Create(w, h), 0) << w << " x " << h;
    EXPECT_EQ(picture.m_width, 5);
    EXPECT_EQ(picture.m_pBits, std::vector<uint8_t>(32, 7));
  }

  // A 32-bit picture of the size asked for is made 24-bit again.
  picture.To32Bit(nullptr);
  // The size matches but the bit count does not, so the shortcut for an equal size must not apply:
  // the stride goes from 20 back to 16.
  ASSERT_EQ(picture.Create(5, 2), 1);
  EXPECT_EQ(picture.GetBitCount(), 24);
  EXPECT_EQ(picture.m_stride, 16);
  EXPECT_EQ(picture.m_pBits.size(), 32u);

  ASSERT_EQ(picture.Create(3, 3), 1);
  EXPECT_EQ(picture.m_stride, 12);
  EXPECT_EQ(picture.m_pBits.size(), 36u);
  EXPECT_EQ(picture.m_pFileHeader->bfSize, 90u);
}

// Writing to the copy must not reach the original. A picture without headers copies to one without
// headers, and Free drops the headers along with the pixels.
TEST(BmpTest, CopiesOwnTheirPixels) {
  CBMP picture = Pattern(3, 2);
  CBMP copy(picture);
  ExpectSame(copy, picture);
  copy.m_pBits[0] = 99;
  EXPECT_NE(picture.m_pBits[0], 99);

  CBMP empty;
  CBMP emptyCopy(empty);
  EXPECT_EQ(emptyCopy.m_pInfoHeader, nullptr);
  picture.Free();
  EXPECT_FALSE(picture.HasPixels());
  EXPECT_EQ(picture.m_pFileHeader, nullptr);
}

TEST(BmpTest, ReadsA24BitFileRowsBottomUp) {
  const std::vector<uint8_t> bytes = Bmp3x2();
  // The bytes built by hand and the fixture must be identical, which ties the field-by-field
  // layout to a real file.
  ASSERT_EQ(bytes, ReadFixture("rgb3x2.bmp"));
  CBMP picture;
  ASSERT_EQ(ReadBmpBytes(picture, bytes), 1);
  EXPECT_EQ(picture.m_width, 3);
  EXPECT_EQ(picture.m_height, 2);
  EXPECT_EQ(picture.m_stride, 12);
  EXPECT_EQ(picture.m_pBits, kPixels3x2);
  EXPECT_EQ(picture.m_pFileHeader->bfSize, 78u);
  EXPECT_EQ(picture.m_pInfoHeader->biXPelsPerMeter, 2835);
  EXPECT_EQ(PixelAt(picture, 0, 0)[2], 255);  // bottom left red
  EXPECT_EQ(PixelAt(picture, 2, 1)[0], 30);   // top right blue byte
}

// Each case changes one field or cuts the file, and the reader must return 0 with the picture as
// it was. A negative height marks a bitmap stored top row first. At 77 bytes only the last padding
// byte is gone, and even that is refused.
TEST(BmpTest, RefusesWhatIsNotAPlain24BitBottomUpFile) {
  struct Case {
    const char* name;
    size_t at;
    std::vector<uint8_t> value;
    size_t keep = 78;  // bytes of the file kept
  };
  const Case cases[] = {
      {"not BM", kTypeAt, {'B', 'A'}},
      {"colour table before the pixels", kOffBitsAt, LeBytes<uint32_t>(54 + 1024)},
      {"offset past the end", kOffBitsAt, LeBytes<uint32_t>(100000)},
      {"8-bit", kBitCountAt, LeBytes<uint16_t>(8)},
      {"32-bit", kBitCountAt, LeBytes<uint16_t>(32)},
      {"run-length compressed", kCompressionAt, LeBytes<uint32_t>(1)},
      {"negative width", kWidthAt, LeBytes<int32_t>(-3)},
      {"zero width", kWidthAt, LeBytes<int32_t>(0)},
      {"huge width", kWidthAt, LeBytes<int32_t>(0x7FFFFFFF)},
      {"height 0", kHeightAt, LeBytes<int32_t>(0)},
      {"top-down", kHeightAt, LeBytes<int32_t>(-2)},
      {"height the file cannot hold", kHeightAt, LeBytes<int32_t>(1000000)},
      {"truncated pixels", kTypeAt, {'B', 'M'}, 77},
      {"truncated header", kTypeAt, {'B', 'M'}, 40},
      {"empty", kTypeAt, {}, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Bmp3x2();
    // Patch first and cut afterwards: in a shortened vector the offset could lie outside.
    std::copy(c.value.begin(), c.value.end(), bytes.begin() + static_cast<ptrdiff_t>(c.at));
    bytes.resize(c.keep);
    CBMP picture = Pattern(2, 2);
    const CBMP before(picture);
    EXPECT_EQ(ReadBmpBytes(picture, bytes), 0) << c.name;
    ExpectSame(picture, before);
  }
  CBMP picture;
  EXPECT_EQ(ReadBmpBytes(picture, ReadFixture("topdown3x2.bmp")), 0);
  EXPECT_EQ(ReadBmpBytes(picture, ReadFixture("grey8.bmp")), 0);
  EXPECT_EQ(picture.ReadBmp(nullptr), 0);
  EXPECT_FALSE(picture.HasPixels());
}

// Letter case of the extension does not matter, and the last extension counts. A bare "bmp" has
// none, and .jpeg is not accepted, only .jpg.
TEST_F(BmpFileTest, ReadChoosesTheReaderByExtensionAndClearsOnFailure) {
  for (const char* name : {"a.bmp", "b.BMP", "c.d.Bmp"}) {
    WriteFile(dir / name, Bmp3x2());
    CBMP picture;
    EXPECT_EQ(picture.Read((dir / name).string()), 1) << name;
    EXPECT_EQ(picture.m_pBits, kPixels3x2) << name;
  }
  for (const char* name : {"a.jpeg", "a.png", "bmp", "a.bmp.txt"}) {
    WriteFile(dir / name, Bmp3x2());
    CBMP picture = Pattern(2, 2);
    EXPECT_EQ(picture.Read((dir / name).string()), 0) << name;
    // The 2 x 2 picture keeps its size, two rows of 8 bytes, but all of them become 0.
    EXPECT_EQ(picture.m_pBits, std::vector<uint8_t>(16, 0)) << name;
  }
  std::vector<uint8_t> eightBit = Bmp3x2();
  Put<uint16_t>(eightBit, kBitCountAt, 8);
  WriteFile(dir / "eight.bmp", eightBit);
  CBMP picture = Pattern(2, 2);
  // The extension passes here and ReadBmp refuses the content. ReadBmp alone would leave the
  // pixels, so the blanking is done by Read.
  EXPECT_EQ(picture.Read((dir / "eight.bmp").string()), 0);
  EXPECT_EQ(picture.m_width, 2);
  EXPECT_EQ(picture.m_pBits, std::vector<uint8_t>(16, 0));

  CBMP missing = Pattern(2, 2);
  // A file that is not there differs from one that cannot be used: the pixels stay.
  EXPECT_EQ(missing.Read((dir / "missing.bmp").string()), 0);
  EXPECT_EQ(missing.m_pBits, Pattern(2, 2).m_pBits);
}

TEST_F(BmpFileTest, ReadsColourAndGreyJpegs) {
  // 16 x 8, top half red over a blue bottom half; left and right differ in green.
  constexpr int kW = 16;
  constexpr int kH = 8;
  std::vector<uint8_t> rgb;
  std::vector<uint8_t> grey;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool top = y < kH / 2;
      const bool left = x < kW / 2;
      // Red and blue differ between the halves, so swapped channels and flipped rows would both be
      // noticed.
      rgb.insert(rgb.end(), {uint8_t(top ? 255 : 0), uint8_t(left ? 0 : 128), uint8_t(top ? 0 : 255)});
      grey.push_back(left ? 40 : 200);
    }
  }
  CBMP picture;
  ASSERT_EQ(picture.Read(WriteJpeg("colour.JPG", kW, kH, 3, rgb).string()), 1);
  EXPECT_EQ(picture.m_width, kW);
  EXPECT_EQ(picture.m_height, kH);
  EXPECT_EQ(picture.GetBitCount(), 24);
  EXPECT_EQ(picture.m_stride, 48);
  struct Probe {
    int x, y;  // y counts from the bottom row
    int b, g, r;
  };
  // JPEG rows run from the top and the picture's from the bottom, so y = 6 lies in the red half.
  // The probes keep away from the borders between colours, where compression smears them.
  for (const Probe& p :
       {Probe{1, 6, 0, 0, 255}, Probe{13, 6, 0, 128, 255}, Probe{1, 1, 255, 0, 0}, Probe{13, 1, 255, 128, 0}}) {
    const uint8_t* pixel = PixelAt(picture, p.x, p.y);
    EXPECT_NEAR(pixel[0], p.b, kJpegTolerance) << p.x << "," << p.y;
    EXPECT_NEAR(pixel[1], p.g, kJpegTolerance) << p.x << "," << p.y;
    EXPECT_NEAR(pixel[2], p.r, kJpegTolerance) << p.x << "," << p.y;
  }

  // A grey file also becomes a 24-bit picture, with the one value repeated in all three channels.
  CBMP greyPicture;
  ASSERT_EQ(greyPicture.Read(WriteJpeg("grey.jpg", kW, kH, 1, grey).string()), 1);
  EXPECT_EQ(greyPicture.m_stride, 48);
  for (int x : {1, 13}) {
    const uint8_t* pixel = PixelAt(greyPicture, x, 3);
    EXPECT_NEAR(pixel[0], x < kW / 2 ? 40 : 200, kJpegTolerance);
    EXPECT_EQ(pixel[0], pixel[1]);
    EXPECT_EQ(pixel[1], pixel[2]);
  }

  // The bytes open like a JPEG and break off inside the first segment, so the failure comes from
  // the decoder and not from the extension.
  WriteFile(dir / "broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00});
  CBMP broken = Pattern(2, 2);
  EXPECT_EQ(broken.Read((dir / "broken.jpg").string()), 0);
  EXPECT_EQ(broken.m_width, 2);
  EXPECT_EQ(broken.m_pBits, std::vector<uint8_t>(16, 0));
}

// Pure black gets alpha 0, any other colour here 255. The row padding disappears, as 4-byte pixels
// need none. Black pixels still count in the averages: red is (30 + 0 + 255) / (3 * 255), about
// 0.37.
TEST(BmpTest, To32BitMakesRgbaWithBlackTransparent) {
  CBMP picture;
  ASSERT_EQ(picture.Create(3, 1), 1);
  picture.m_pBits = {10, 20, 30, 0, 0, 0, 255, 255, 255, 0xEE, 0xEE, 0xEE};  // blue, green, red + padding
  float averages[3] = {-1, -1, -1};
  ASSERT_EQ(picture.To32Bit(averages), 1);
  EXPECT_EQ(picture.m_pBits, (std::vector<uint8_t>{30, 20, 10, 255, 0, 0, 0, 0, 255, 255, 255, 255}));
  EXPECT_EQ(picture.m_stride, 12);
  EXPECT_EQ(picture.GetBitCount(), 32);
  EXPECT_EQ(picture.m_pInfoHeader->biCompression, BI_RGB);
  EXPECT_FLOAT_EQ(averages[0], (30.0f + 255.0f) / (3 * 255.0f));
  EXPECT_FLOAT_EQ(averages[1], (20.0f + 255.0f) / (3 * 255.0f));
  EXPECT_FLOAT_EQ(averages[2], (10.0f + 255.0f) / (3 * 255.0f));

  float again[3] = {-1, -1, -1};
  // On a picture that is already 32-bit, a call with averages returns 0 yet still fills them in,
  // while a call with null returns 1. Callers cannot take 0 to mean that nothing was written.
  EXPECT_EQ(picture.To32Bit(again), 0);
  EXPECT_FLOAT_EQ(again[0], averages[0]);
  EXPECT_FLOAT_EQ(again[2], averages[2]);
  EXPECT_EQ(picture.To32Bit(nullptr), 1);
  EXPECT_EQ(picture.m_pBits.size(), 12u);

  CBMP empty;
  EXPECT_EQ(empty.To32Bit(again), 0);
}

// The second argument turns the curve round: 0 uses the exponent 1 / gamma and 1 uses gamma
// itself. For 64 and exponent 2 that is 255 * (64 / 255)^2 = 16.06, truncated to 16. The two
// padding bytes must not change.
TEST(BmpTest, GammaMapsTheColourBytesOnly) {
  CBMP picture;
  ASSERT_EQ(picture.Create(2, 1), 1);
  picture.m_pBits = {0, 64, 128, 255, 200, 100, 0xAA, 0xBB};
  CBMP brighter(picture);
  brighter.Gamma(2.0, 0);  // exponent 1/2
  auto curve = [](int i, double e) { return static_cast<uint8_t>(std::trunc(255.0 * std::pow(i / 255.0, e))); };
  EXPECT_EQ(brighter.m_pBits, (std::vector<uint8_t>{0, curve(64, 0.5), curve(128, 0.5), 255, curve(200, 0.5),
                                                    curve(100, 0.5), 0xAA, 0xBB}));
  CBMP darker(picture);
  darker.Gamma(2.0, 1);
  EXPECT_EQ(darker.m_pBits[1], curve(64, 2.0));
  EXPECT_EQ(darker.m_pBits[1], 16);

  CBMP same(picture);
  // A gamma this close to zero, or one that is not a number, leaves the picture alone.
  same.Gamma(0.0009, 1);
  same.Gamma(std::nan(""), 1);
  EXPECT_EQ(same.m_pBits, picture.m_pBits);

  picture.To32Bit(nullptr);
  // An alpha value of its own shows whether the curve skips every fourth byte. The first byte is
  // now red, the 128 that was third before the conversion.
  picture.m_pBits[3] = 77;
  picture.Gamma(2.0, 0);
  EXPECT_EQ(picture.m_pBits[3], 77);
  EXPECT_EQ(picture.m_pBits[0], curve(128, 0.5));
}

TEST(BmpTest, ScaleFitKeepsTheAspectInABlackCanvas) {
  // 200 x 100: each pixel's red byte is its column / 2, green its row.
  CBMP picture;
  ASSERT_EQ(picture.Create(200, 100), 1);
  // Blue is 255 everywhere, so a 0 in that byte marks a margin. Halving the column keeps it within
  // a byte.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) SetPixel(picture, x, y, 255, static_cast<uint8_t>(y), static_cast<uint8_t>(x / 2));
  CBMP wide(picture);
  ASSERT_EQ(wide.ScaleFit(64, 64), 1);
  EXPECT_EQ(wide.m_width, 64);
  EXPECT_EQ(wide.m_height, 64);
  EXPECT_EQ(wide.m_stride, 192);
  EXPECT_EQ(wide.m_pInfoHeader->biWidth, 64);
  EXPECT_EQ(wide.m_pInfoHeader->biHeight, 64);
  for (int y = 0; y < 64; ++y) {
    // 200 x 100 fits as 64 x 32, leaving (64 - 32) / 2 = 16 black rows below and above.
    const bool band = y >= 16 && y < 48;
    EXPECT_EQ(PixelAt(wide, 0, y)[0], band ? 255 : 0) << y;
    EXPECT_EQ(PixelAt(wide, 63, y)[0], band ? 255 : 0) << y;
  }
  // Row i of the band takes source row i * 100 / 32, column j source column j * 200 / 64.
  EXPECT_EQ(PixelAt(wide, 10, 16 + 5)[1], 5 * 100 / 32);
  // 10 * 200 / 64 truncates to column 31, whose red byte is 31 / 2 = 15.
  EXPECT_EQ(PixelAt(wide, 10, 16 + 5)[2], 10 * 200 / 64 / 2);

  CBMP tall;
  ASSERT_EQ(tall.Create(10, 40), 1);
  tall.m_pBits.assign(tall.m_pBits.size(), 9);
  ASSERT_EQ(tall.ScaleFit(20, 20), 1);
  // n = trunc(20 / 4) = 5 columns from column (20 - 5) / 2 = 7.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(PixelAt(tall, x, 10)[0], x >= 7 && x < 12 ? 9 : 0) << x;

  CBMP rgba(picture);
  rgba.To32Bit(nullptr);
  ASSERT_EQ(rgba.ScaleFit(64, 64), 1);
  // Scaling always starts from and ends in blue-first pixels: the 32-bit picture comes out as
  // 24-bit, byte for byte equal to the one scaled directly.
  EXPECT_EQ(rgba.GetBitCount(), 24);
  EXPECT_EQ(rgba.m_pBits, wide.m_pBits);

  // Scaling to the present size returns 0 just as an invalid size does, so 0 means unchanged and
  // not necessarily an error.
  EXPECT_EQ(picture.ScaleFit(200, 100), 0);
  for (auto [w, h] : {std::pair{0, 10}, {10, -1}}) EXPECT_EQ(picture.ScaleFit(w, h), 0);
  CBMP empty;
  EXPECT_EQ(empty.ScaleFit(8, 8), 0);
  EXPECT_EQ(picture.m_width, 200);
}

// The margins are (64 - 50) / 2 = 7 columns and (32 - 30) / 2 = 1 row. Blue is 1 in the whole
// source, so it tells the picture from the black margin even where row and column are 0.
TEST(BmpTest, EnlargeCentresThePictureUnscaled) {
  CBMP picture;
  ASSERT_EQ(picture.Create(50, 30), 1);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x) SetPixel(picture, x, y, 1, static_cast<uint8_t>(x), static_cast<uint8_t>(y));
  const CBMP original(picture);
  ASSERT_EQ(picture.Enlarge(64, 32), 1);
  EXPECT_EQ(picture.m_stride, 192);
  EXPECT_EQ(picture.m_pInfoHeader->biWidth, 64);
  EXPECT_EQ(picture.m_pInfoHeader->biHeight, 32);
  EXPECT_EQ(PixelAt(picture, 6, 1)[0], 0);
  EXPECT_EQ(PixelAt(picture, 7, 0)[0], 0);
  EXPECT_EQ(PixelAt(picture, 7, 1)[0], 1);  // the old corner pixel
  EXPECT_EQ(PixelAt(picture, 7 + 49, 1 + 29)[1], 49);
  EXPECT_EQ(PixelAt(picture, 7 + 49, 1 + 29)[2], 29);
  EXPECT_EQ(PixelAt(picture, 7 + 49, 31)[0], 0);

  // One side smaller than the picture is enough to refuse, even when the other grows. The present
  // size is refused too.
  for (auto [w, h] : {std::pair{49, 40}, {60, 29}, {50, 30}}) {
    CBMP same(original);
    EXPECT_EQ(same.Enlarge(w, h), 0) << w << " x " << h;
    ExpectSame(same, original);
  }

  CBMP rgba(original);
  rgba.To32Bit(nullptr);
  ASSERT_EQ(rgba.Enlarge(53, 31), 1);
  // Unlike ScaleFit, enlarging keeps 32 bits. The odd differences truncate: (53 - 50) / 2 = 1
  // column and (31 - 30) / 2 = 0 rows, so the old corner lands at (1, 0).
  EXPECT_EQ(rgba.GetBitCount(), 32);
  EXPECT_EQ(rgba.m_stride, 53 * 4);
  EXPECT_EQ(rgba.m_pBits.size(), 53u * 4 * 31);
  EXPECT_EQ(PixelAt(rgba, 1, 0)[0], 0);  // red of the old corner pixel
  EXPECT_EQ(PixelAt(rgba, 1, 0)[3], 255);
  EXPECT_EQ(PixelAt(rgba, 1 + 49, 29)[1], 49);
}

// A larger picture is cut evenly: (100 - 60) / 2 = 20 leaves columns and rows 20 to 79 visible.
// The surface counts rows from the top, so its first row shows picture row 79. Pixels just outside
// the area stay black.
TEST(BmpTest, DrawShowsTheCentreOfALargerPicture) {
  CBMP picture;
  ASSERT_EQ(picture.Create(100, 100), 1);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) SetPixel(picture, x, y, 0, static_cast<uint8_t>(y), static_cast<uint8_t>(x));
  RgbSurface surface(80, 80);
  EXPECT_EQ(picture.Draw(&surface, 10, 10, 60, 60), 100);
  // The area's top left shows picture column 20, row 79 from the bottom.
  EXPECT_EQ(surface.GetPixel(10, 10), RGB(20, 79, 0));
  EXPECT_EQ(surface.GetPixel(69, 69), RGB(79, 20, 0));
  EXPECT_EQ(surface.GetPixel(9, 10), RGB(0, 0, 0));
  EXPECT_EQ(surface.GetPixel(70, 69), RGB(0, 0, 0));

  CBMP small;
  ASSERT_EQ(small.Create(2, 2), 1);
  small.m_pBits = {0,   0, 255, 0,   255, 0,   0, 0,   // bottom row red, green
                   255, 0, 0,   255, 255, 255, 0, 0};  // top row blue, white
  RgbSurface corner(8, 8);
  // A picture smaller than the area is neither centred nor stretched; it sits in the lower left
  // corner.
  small.Draw(&corner, 0, 0, 8, 8);
  // The rows of a bottom-up picture end at the area's lower edge.
  EXPECT_EQ(corner.GetPixel(0, 7), RGB(255, 0, 0));
  EXPECT_EQ(corner.GetPixel(1, 7), RGB(0, 255, 0));
  EXPECT_EQ(corner.GetPixel(0, 6), RGB(0, 0, 255));
  EXPECT_EQ(corner.GetPixel(1, 6), RGB(255, 255, 255));
  EXPECT_EQ(corner.GetPixel(2, 7), RGB(0, 0, 0));
  EXPECT_EQ(corner.GetPixel(0, 5), RGB(0, 0, 0));

  CBMP empty;
  EXPECT_EQ(empty.Draw(&corner, 0, 0, 8, 8), 0);
}

// The record of the 3 x 2 picture after `prefix` bytes of other data.
std::vector<uint8_t> Record3x2(size_t prefix) {
  // The layout is a tag byte, the end offset, the 54 header bytes, the pixels and a closing tag,
  // 84 bytes in all. The end offset counts from the start of the archive and not of the record, so
  // after 5 bytes of prefix it is 89.
  std::vector<uint8_t> fileHeader = Bmp3x2();
  fileHeader.resize(54);
  const int32_t end = static_cast<int32_t>(prefix + 1 + 4 + 54 + 24 + 1);
  return Concat({std::vector<uint8_t>(prefix, 0xAB), {4}, LeBytes(end), fileHeader, kPixels3x2, {4}});
}

// The writer knows the end only once the record is written and then fills it in. The byte after
// the record shows on writing that the archive went back to its end, and on reading that exactly
// one record was consumed.
TEST(BmpTest, PictureRecordPatchesItsEndOffset) {
  CBMP picture;
  ASSERT_EQ(ReadBmpBytes(picture, Bmp3x2()), 1);
  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) {
    ar.Write(std::vector<uint8_t>(5, 0xAB).data(), 5);
    CBMP::Write(ar, picture);
    ar << uint8_t{0x5A};
  });
  EXPECT_EQ(bytes, Concat({Record3x2(5), {0x5A}}));

  CBMP read = Pattern(1, 1);
  LoadBytes(bytes, [&](CArchive& ar) {
    uint8_t skip[5];
    ar.ReadExact(skip, 5);
    CBMP::Read(ar, &read);
    uint8_t after = 0;
    ar >> after;
    EXPECT_EQ(after, 0x5A);
  });
  ExpectSame(read, picture);

  LoadBytes(bytes, [&](CArchive& ar) {
    uint8_t skip[5];
    ar.ReadExact(skip, 5);
    // Without a target picture the reader jumps to the end offset, so the record can be passed
    // over.
    CBMP::Read(ar, nullptr);
    EXPECT_EQ(ar.GetPosition(), bytes.size() - 1);
    uint8_t after = 0;
    ar >> after;
    EXPECT_EQ(after, 0x5A);
  });
}

// A record takes 8460 bytes here, so the place of the end offset has left the buffer by the time
// it is filled in.
TEST(BmpTest, PictureRecordLargerThanTheArchiveBuffer) {
  CBMP picture = Pattern(70, 30, 3);
  picture.To32Bit(nullptr);
  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) {
    ar << int32_t{7};
    CBMP::Write(ar, picture);
    CBMP::Write(ar, picture);
  });
  const size_t recordSize = 1 + 4 + 54 + 70 * 4 * 30 + 1;
  ASSERT_EQ(bytes.size(), 4 + 2 * recordSize);
  int32_t end = 0;
  // Skips the leading integer, the first record and the second one's tag. The second end offset
  // must be 4 + 2 * 8460 = 16924, which only comes out right if positions count from the start of
  // the archive.
  std::memcpy(&end, bytes.data() + 4 + 1 + recordSize, sizeof end);
  EXPECT_EQ(end, static_cast<int32_t>(4 + 2 * recordSize));

  LoadBytes(bytes, [&](CArchive& ar) {
    int32_t first = 0;
    ar >> first;
    // Skipping the first record must land exactly on the second, which is then read in full.
    CBMP::Read(ar, nullptr);
    EXPECT_EQ(ar.GetPosition(), 4 + recordSize);
    CBMP read;
    CBMP::Read(ar, &read);
    ExpectSame(read, picture);
    EXPECT_EQ(ar.Remaining(), 0u);
  });
}

// The record keeps its fixed parts, 1 + 4 + 54 + 1 = 60 bytes, with no pixels between. Reading it
// replaces the old picture by an empty one and does not fail.
TEST(BmpTest, PictureWithoutHeadersIsStoredEmpty) {
  CBMP empty;
  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { CBMP::Write(ar, empty); });
  ASSERT_EQ(bytes.size(), 60u);
  CBMP read = Pattern(2, 2);
  LoadBytes(bytes, [&](CArchive& ar) { CBMP::Read(ar, &read); });
  EXPECT_EQ(read.m_width, 0);
  EXPECT_EQ(read.GetBitCount(), 24);
  EXPECT_FALSE(read.HasPixels());
}

// The pixels of a compressed record are passed over and come out black. They still have to be
// consumed, or the byte read next would be pixel data.
TEST(BmpTest, CompressedRecordReadsBlackAndStaysInStep) {
  std::vector<uint8_t> bytes = Concat({Record3x2(0), {0x5A}});
  Put<uint32_t>(bytes, 5 + kCompressionAt, 1);
  CBMP read;
  LoadBytes(bytes, [&](CArchive& ar) {
    CBMP::Read(ar, &read);
    uint8_t after = 0;
    ar >> after;
    EXPECT_EQ(after, 0x5A);
  });
  EXPECT_EQ(read.m_pBits, std::vector<uint8_t>(24, 0));
}

// The reader must have checked the whole record before it touches the target, since the picture
// has to be unchanged after the exception. An intact record is 84 bytes; cutting 5 removes the
// closing tag and 4 pixel bytes. When reading into a picture the end offset has to match exactly,
// and one byte off in either direction throws.
TEST(BmpTest, DamagedRecordThrowsAndLeavesThePicture) {
  const std::vector<uint8_t> good = Record3x2(0);
  struct Case {
    const char* name;
    size_t at;
    std::vector<uint8_t> value;
    size_t keep;
  };
  const Case cases[] = {
      {"truncated header", 0, {4}, 30},
      {"truncated pixels", 0, {4}, good.size() - 5},
      {"missing closing tag", 0, {4}, good.size() - 1},
      {"end offset before the record's end", 1, LeBytes<int32_t>(static_cast<int32_t>(good.size()) - 1), good.size()},
      {"end offset past the record's end", 1, LeBytes<int32_t>(static_cast<int32_t>(good.size()) + 1), good.size()},
      {"negative width", 5 + kWidthAt, LeBytes<int32_t>(-3), good.size()},
      {"negative height", 5 + kHeightAt, LeBytes<int32_t>(-2), good.size()},
      {"8-bit", 5 + kBitCountAt, LeBytes<uint16_t>(8), good.size()},
      {"no bit count", 5 + kBitCountAt, LeBytes<uint16_t>(0), good.size()},
      {"huge height", 5 + kHeightAt, LeBytes<int32_t>(0x7FFFFFFF), good.size()},
      {"height beyond the data", 5 + kHeightAt, LeBytes<int32_t>(1000), good.size()},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    // The cases that only shorten the record write back the tag it already has, so the cut is
    // their sole change.
    std::copy(c.value.begin(), c.value.end(), bytes.begin() + static_cast<ptrdiff_t>(c.at));
    bytes.resize(c.keep);
    CBMP picture = Pattern(2, 2);
    const CBMP before(picture);
    EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { CBMP::Read(ar, &picture); }), CArchiveException) << c.name;
    ExpectSame(picture, before);
  }
  // The closing tag is read and not checked.
  std::vector<uint8_t> otherTag = good;
  otherTag.back() = 5;
  CBMP read;
  LoadBytes(otherTag, [&](CArchive& ar) { CBMP::Read(ar, &read); });
  EXPECT_EQ(read.m_width, 3);
}

// When skipping, the end offset alone decides where reading goes on, so it must not lead backwards
// or past the data. By the time it has been read the archive stands at byte 5, so 4 would already
// be a step back.
TEST(BmpTest, SkippingRefusesAnEndOffsetOutsideTheData) {
  const std::vector<uint8_t> good = Record3x2(0);
  for (int32_t end : {-1, 0, 4, static_cast<int32_t>(good.size()) + 1}) {
    std::vector<uint8_t> bytes = good;
    Put<int32_t>(bytes, 1, end);
    EXPECT_THROW(LoadBytes(bytes, [](CArchive& ar) { CBMP::Read(ar, nullptr); }), CArchiveException) << end;
  }
}

}  // namespace
