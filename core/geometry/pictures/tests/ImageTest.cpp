/*
 * Exercises picture loading, saving, pixel access, palettes, DIB memory blocks and drawing. JPEG
 * tests mostly build a picture in memory, encode it through a memory stream, sometimes alter the
 * bytes, and decode them again from memory, a stream or a named file. Row 0 in memory is the
 * bottom row, so the top of a picture sits at height - 1. JPEG rows hold red first, whereas the
 * pixel setters store blue first. The JPEG quality and the message box responder outlive a test,
 * so a test that changes one must put it back.
 */
#include "core/geometry/pictures/Image.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/geometry/pictures/Dib.h"
#include "core/geometry/pictures/ImagePalette.h"
#include "core/geometry/pictures/JpegImage.h"
#include "platform/drawing/RgbSurface.h"
#include "platform/ui/MessageBox.h"
#include "testing/FileSizeLimit.h"

namespace fs = std::filesystem;

namespace {

constexpr int kChannelTolerance = 16;  // per channel, after a JPEG round trip at quality 85
constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kSOF0 = 0xC0;
constexpr uint8_t kSOF2 = 0xC2;
constexpr uint8_t kDHT = 0xC4;
constexpr uint8_t kSOS = 0xDA;
constexpr uint8_t kDQT = 0xDB;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

fs::path Fixture(const char* name) { return fs::path(ORV_TEST_DATA) / name; }

// Offset of the first marker of this kind, or npos.
size_t FindMarker(const std::vector<uint8_t>& jpeg, uint8_t kind) {
  // A plain byte scan that does not follow segment lengths, so the first matching pair wins
  // wherever it lies. The bound i + 1 also keeps an empty vector from being read. Callers that
  // index with the result rely on the marker being present.
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == kMarker && jpeg[i + 1] == kind) return i;
  return std::string::npos;
}

uint8_t* Pixel(CImageImpl& image, int x, int y) {
  // The offset is in whole bytes: at 24 bits x = 2 gives 6. Below 8 bits the division yields the
  // byte the pixel shares with others. Neither x nor y is checked against the size.
  return image.bits + static_cast<size_t>(y) * image.lineBytes + static_cast<size_t>(x) * image.bitsPerPixel / 8;
}

// Red rises to the right, green to the top, blue stays (the reader's byte order).
void FillGradient(CImageImpl& image, int width, int height) {
  // A failed ASSERT leaves only this helper, not the test that called it. Both sides must be at
  // least 2, because the ramps divide by width - 1 and height - 1; at width 16 red climbs by 17
  // per pixel, from 0 to 255.
  ASSERT_TRUE(image.Create(width, height, 24, -1));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = Pixel(image, x, y);
      p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
      p[2] = 128;
    }
}

void FillNoise(CImageImpl& image, int width, int height) {
  ASSERT_TRUE(image.Create(width, height, 24, -1));
  // The fixed seed gives the same bytes on every run. Noise compresses badly, which keeps the JPEG
  // large enough for the tests that cut it or limit its size.
  uint32_t state = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 3; ++x) {
      // The value is taken from bits 16 to 23, since the low bits of such a generator repeat after
      // short periods. x counts bytes, three per pixel, so the padding at the row's end is not
      // touched.
      state = state * 1103515245u + 12345u;
      Pixel(image, 0, y)[x] = static_cast<uint8_t>(state >> 16);
    }
}

// Encodes through the writer's stream path into memory.
std::vector<uint8_t> Encode(CImageJpgImpl& image) {
  // The image must have no file name, or Write would go to that file instead of the stream.
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* memory = open_memstream(&buffer, &size);
  image.stream = memory;
  int written = image.Write("");
  // Cleared before the close so that the image does not keep a pointer to a closed stream.
  image.stream = nullptr;
  // Closing flushes the stream and settles buffer and size, so the bytes may be copied only after
  // it. The buffer then still belongs to the caller and has to be freed.
  std::fclose(memory);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  // A failed write may have left some bytes behind; they are dropped, so an empty result means
  // failure.
  return written ? bytes : std::vector<uint8_t>{};
}

std::vector<uint8_t> GradientJpeg(int width, int height) {
  CImageJpgImpl image("");
  FillGradient(image, width, height);
  return Encode(image);
}

class ImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep parallel runs apart. Anything left under the same
    // name by an earlier run is removed before the folder is made.
    dir = fs::temp_directory_path() /
          ("vessaro_image_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Lists whatever lies in the folder, temporary files included, which is how the tests notice a
  // partial file. The order is unspecified, so expectations hold at most one name.
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path dir;
};

TEST(ImageTypeTest, ExtensionsSelectFormats) {
  struct Case {
    const char* name;
    int format;
  };
  // The extension is what follows the last dot of the file name, compared without regard to case.
  // A dot in a folder name does not count, and a longer or shorter lookalike such as "jpeg" or
  // "jp" gives -1.
  const Case cases[] = {{"photo.JPG", kImageFormatJpg},
                        {"photo.jpg", kImageFormatJpg},
                        {"photo.jpeg", -1},
                        {"photo", -1},
                        {"photo.", -1},
                        {"a.b.Bmp", kImageFormatBmp},
                        {"x.gif", kImageFormatGif},
                        {"x.PNG", kImageFormatPng},
                        {"x.xpm", kImageFormatXpm},
                        {"dir.d/photo", -1},
                        {"x.jp", -1},
                        {"x.jpgx", -1}};
  for (const Case& c : cases) EXPECT_EQ(GetImageType(GetFileExt(c.name)), c.format) << c.name;
  EXPECT_EQ(GetFileExt("photo."), "");
  EXPECT_EQ(GetFileExt("a.b.Bmp"), "Bmp");
}

TEST_F(ImageFileTest, JpegRoundTripKeepsPixels) {
  const fs::path path = dir / "gradient.jpg";
  {
    CImage image;
    ASSERT_TRUE(image.CreateImpl(path.string(), kImageFormatJpg));
    FillGradient(*image.GetImpl(), 16, 16);
    ASSERT_EQ(image.GetImpl()->Write(path.string()), 1);
  }
  // JPEG is lossy, so the decoded picture is measured against a freshly filled one by its worst
  // channel difference rather than for equality.
  CImage original;
  original.Create(16, 16, 24, -1);
  FillGradient(*original.GetImpl(), 16, 16);

  CImage image;
  EXPECT_EQ(image.Load(path.string()), 1);
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(image.GetFormat(), kImageFormatJpg);
  EXPECT_EQ(image.GetBitsPerPixel(), 24);
  EXPECT_EQ(image.GetColorType(), CImageImpl::kColorRgb);
  // 16 pixels of 3 bytes make 48, already a multiple of 4, so the rows have no padding and the
  // loop below compares every byte of them.
  EXPECT_EQ(image.GetLineBytes(), 48);
  int worst = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16 * 3; ++x)
      worst = std::max(worst, std::abs(Pixel(*image.GetImpl(), 0, y)[x] - Pixel(*original.GetImpl(), 0, y)[x]));
  EXPECT_LE(worst, kChannelTolerance);
}

TEST(JpegWriterTest, BaselineAtTheModuleQuality) {
  struct Case {
    int quality;
    uint8_t dc;   // first luminance quantiser
    uint8_t ac1;  // second, in zigzag order
  };
  // The standard luminance table (16, 11, ...) scaled by the quality; baseline
  // keeps every quantiser within 8 bits.
  const Case cases[] = {{kDefaultJpegQuality, 5, 3}, {50, 16, 11}, {100, 1, 1}, {1, 255, 255}};
  // Quality 85 scales the table by 200 - 2 * 85 = 30 percent: (16 * 30 + 50) / 100 = 5 and (11 *
  // 30 + 50) / 100 = 3. Quality 100 scales to 0, which is raised to 1; quality 1 scales by 5000
  // percent, and 800 and 550 are both capped at 255.
  ASSERT_EQ(GetJpegQuality(), kDefaultJpegQuality);
  for (const Case& c : cases) {
    SetJpegQuality(c.quality);
    std::vector<uint8_t> jpeg = GradientJpeg(16, 16);
    // The quality is shared by the whole module, so it is restored before the first ASSERT that
    // could leave the test.
    SetJpegQuality(kDefaultJpegQuality);
    ASSERT_FALSE(jpeg.empty());
    EXPECT_NE(FindMarker(jpeg, kSOF0), std::string::npos) << c.quality;
    EXPECT_EQ(FindMarker(jpeg, kSOF2), std::string::npos) << c.quality;
    // The marker and the segment length take two bytes each. The byte at offset 4 gives precision
    // and table number, and the quantisers start at offset 5.
    size_t dqt = FindMarker(jpeg, kDQT);
    ASSERT_NE(dqt, std::string::npos);
    EXPECT_EQ(jpeg[dqt + 4], 0x00) << "8-bit table 0";
    EXPECT_EQ(jpeg[dqt + 5], c.dc) << c.quality;
    EXPECT_EQ(jpeg[dqt + 6], c.ac1) << c.quality;
  }
}

TEST(JpegReaderTest, SmallColourPictureTopRowLast) {
  CImageJpgImpl source("");
  // Three pixels need 9 bytes and the row is padded to 12; the memset below fills just the 9 pixel
  // bytes.
  ASSERT_TRUE(source.Create(3, 2, 24, -1));
  std::memset(Pixel(source, 0, 1), 255, 9);  // top row white, bottom row black
  std::vector<uint8_t> jpeg = Encode(source);

  CImageJpgImpl image("");
  image.SetMemory(jpeg.data(), jpeg.size());
  ASSERT_EQ(image.Read(""), 1);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.bitsPerPixel, 24);
  EXPECT_EQ(image.colorType, CImageImpl::kColorRgb);
  EXPECT_EQ(image.lineBytes, 12);
  // The decoder stores its first scanline at row height - 1 = 1, so white has to come back in row
  // 1 and black in row 0. The wide margins allow for coding loss.
  for (int i = 0; i < 9; ++i) {
    EXPECT_GT(Pixel(image, 0, 1)[i], 200);
    EXPECT_LT(Pixel(image, 0, 0)[i], 55);
  }
}

TEST(JpegReaderTest, GreyPictureIsEightBitWithTheBasicColourTable) {
  CImage image;
  ASSERT_EQ(image.Load(Fixture("grey8.jpg").string()), 1);
  CImageImpl& impl = *image.GetImpl();
  EXPECT_EQ(impl.bitsPerPixel, 8);
  EXPECT_EQ(impl.colorType, CImageImpl::kColorGrey);
  EXPECT_EQ(impl.lineBytes, 8);
  EXPECT_EQ(image.GetPalette(), nullptr);
  // The colour table directly follows the header. It repeats sixteen basic colours, so entry 17
  // equals entry 1 and entry 255 equals entry 15. The grey levels live in the pixel bytes alone;
  // this table does not describe them.
  const auto* table = reinterpret_cast<const RGBQUAD*>(impl.dib.get() + sizeof(BITMAPINFOHEADER));
  EXPECT_EQ(table[1].rgbRed, 0x80);  // dark red
  EXPECT_EQ(table[1].rgbBlue, 0);
  EXPECT_EQ(table[7].rgbGreen, 0xC0);  // light grey
  EXPECT_EQ(table[12].rgbBlue, 0xFF);  // blue
  EXPECT_EQ(table[12].rgbRed, 0);
  EXPECT_EQ(std::memcmp(&table[17], &table[1], sizeof(RGBQUAD)), 0);
  EXPECT_EQ(std::memcmp(&table[255], &table[15], sizeof(RGBQUAD)), 0);
  // Without a palette the index of a pixel is simply its grey level: dark at the bottom left,
  // light at the top right.
  EXPECT_LT(impl.GetPixelIndex(0, 0), 40);
  EXPECT_GT(impl.GetPixelIndex(7, 7), 215);
}

TEST(JpegReaderTest, CodingProcessesTheLibraryOffers) {
  struct Case {
    const char* file;
    int width;
    int height;
  };
  for (Case c : {Case{"gradient16.jpg", 16, 16}, Case{"progressive16.jpg", 16, 16}, Case{"arithmetic16.jpg", 16, 16},
                 Case{"restart24x16.jpg", 24, 16}}) {
    CImage image;
    ASSERT_EQ(image.Load(Fixture(c.file).string()), 1) << c.file;
    EXPECT_EQ(image.GetWidth(), c.width);
    EXPECT_EQ(image.GetHeight(), c.height);
    EXPECT_EQ(image.GetBitsPerPixel(), 24);
    CImageImpl& impl = *image.GetImpl();
    EXPECT_LT(Pixel(impl, 0, 0)[0], 40) << c.file;             // red is low on the left
    EXPECT_GT(Pixel(impl, c.width - 1, 0)[0], 215) << c.file;  // and high on the right
    // Row 0 is the last scanline of the file, where green is high.
    EXPECT_GT(Pixel(impl, 0, 0)[1], 215) << c.file;            // green grows down the file
  }
}

// The bitmap class's way: the picture comes from a file it opened, and it
// closes that file itself.
TEST(JpegReaderTest, ReadsTheCallersStreamAndLeavesItOpen) {
  std::FILE* file = std::fopen(Fixture("gradient16.jpg").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  CImage image;
  // The stream is set on this implementation object, so Load with an empty name must keep the
  // object rather than make a new one; the check of the stream pointer below covers that.
  ASSERT_TRUE(image.CreateImpl("", kImageFormatJpg));
  image.GetImpl()->stream = file;
  EXPECT_EQ(image.Load("", kImageFormatJpg), 1);
  EXPECT_TRUE(image.IsValid());
  EXPECT_EQ(image.GetImpl()->stream, file);
  // Seeking and closing both succeed only if the reader left the stream open.
  EXPECT_EQ(std::fseek(file, 0, SEEK_SET), 0);
  EXPECT_EQ(std::fclose(file), 0);
}

// One way to spoil a good JPEG. The function changes a copy in place, and the name labels a failed
// expectation.
struct Damage {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> apply;
};

// The edits index straight from FindMarker, so the input must be a baseline JPEG containing the
// SOF0, DHT and SOS markers. Some cases fail while the header is read, others only after the
// picture has been allocated, so both clean-up paths of the decoder are run.
std::vector<Damage> Damages() {
  return {
      {"empty", [](std::vector<uint8_t>& j) { j.clear(); }},
      {"not a JPEG", [](std::vector<uint8_t>& j) { j.assign(64, 'B'); }},
      {"headers only", [](std::vector<uint8_t>& j) { j.resize(FindMarker(j, kSOS)); }},
      {"cut in the coded data",
       [](std::vector<uint8_t>& j) {
         // Keeps the scan header and about half of what follows. The header still reads well, so
         // the failure comes while rows are decoded, when running out of data counts as an error.
         size_t sos = FindMarker(j, kSOS);
         j.resize(sos + (j.size() - sos) / 2);
       }},
      // The decoder reads ahead for the last rows and meets the end there.
      {"cut just before the end marker", [](std::vector<uint8_t>& j) { j.resize(j.size() - 2); }},
      {"bad Huffman table index", [](std::vector<uint8_t>& j) { j[FindMarker(j, kDHT) + 4] = 0x1F; }},
      {"zero width",
       [](std::vector<uint8_t>& j) {
         // After the marker come two bytes of length, one of precision and two of height, which
         // puts the width at offsets 7 and 8, high byte first.
         size_t sof = FindMarker(j, kSOF0);
         j[sof + 7] = 0;
         j[sof + 8] = 0;
       }},
  };
}

std::vector<uint8_t> NoiseJpeg() {
  CImageJpgImpl image("");
  FillNoise(image, 64, 64);
  return Encode(image);
}

TEST(JpegReaderTest, DamagedStreamFailsAndStaysOpen) {
  const std::vector<uint8_t> good = NoiseJpeg();
  for (const Damage& damage : Damages()) {
    std::vector<uint8_t> bytes = good;
    damage.apply(bytes);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Switching one stream from writing to reading requires a reposition in between, and decoding
    // has to start at the first byte.
    std::rewind(file);

    CImageJpgImpl image("");
    image.stream = file;
    EXPECT_EQ(image.Read(""), 0) << damage.name;
    // A picture allocated before the failure must have been released, leaving neither the block
    // nor a pointer into it.
    EXPECT_FALSE(image.dib) << damage.name;
    EXPECT_EQ(image.bits, nullptr) << damage.name;

    // Still the caller's open stream: it can seek, read and close.
    ASSERT_EQ(std::fseek(file, 0, SEEK_SET), 0) << damage.name;
    uint8_t first = 0;
    // The empty case has no byte to give, so there a read of 0 is the right result.
    EXPECT_EQ(std::fread(&first, 1, 1, file), bytes.empty() ? 0u : 1u) << damage.name;
    if (!bytes.empty()) {
      EXPECT_EQ(first, bytes[0]);
    }
    EXPECT_EQ(std::fclose(file), 0) << damage.name;
  }
}

TEST_F(ImageFileTest, DamagedFileFailsByName) {
  const std::vector<uint8_t> good = NoiseJpeg();
  for (const Damage& damage : Damages()) {
    std::vector<uint8_t> bytes = good;
    damage.apply(bytes);
    const fs::path path = dir / "damaged.jpg";
    WriteBytes(path, bytes);
    // A fresh image for each case, so no picture from an earlier round can make IsValid true.
    CImage image;
    EXPECT_EQ(image.Load(path.string()), 0) << damage.name;
    EXPECT_FALSE(image.IsValid()) << damage.name;
  }
  CImage missing;
  EXPECT_EQ(missing.Load((dir / "missing.jpg").string()), 0);
  EXPECT_FALSE(missing.IsValid());
}

// Sizes from the file are checked before any memory is taken for them.
TEST(JpegReaderTest, OversizedPictureIsRefused) {
  // The stream is sound apart from the size in its frame header. Both sides are within what the
  // JPEG library accepts, so the refusal has to come from the picture's own size check.
  std::vector<uint8_t> jpeg = GradientJpeg(16, 16);
  size_t sof = FindMarker(jpeg, kSOF0);
  // At 24 bits, 20000 squared needs 1,200,000,000 bytes, which still fits a signed 32-bit count,
  // so an overflow test alone would let it pass. 65000 squared goes far beyond 32 bits.
  for (int side : {65000, 20000}) {
    // Height is at offsets 5 and 6 and width at 7 and 8, high byte first: 20000 is 0x4E20 and is
    // stored as 0x4E, 0x20.
    jpeg[sof + 5] = jpeg[sof + 7] = static_cast<uint8_t>(side >> 8);
    jpeg[sof + 6] = jpeg[sof + 8] = static_cast<uint8_t>(side);
    CImageJpgImpl image("");
    image.SetMemory(jpeg.data(), jpeg.size());
    EXPECT_EQ(image.Read(""), 0) << side;
    EXPECT_FALSE(image.dib);
  }
}

TEST(JpegReaderTest, FailureKeepsAnEarlierPictureUntilDecodingStarts) {
  CImageJpgImpl image("");
  FillGradient(image, 4, 4);
  // Garbage is rejected while the header is read, before a new picture is created, so the decoder
  // does not release the one already held.
  std::vector<uint8_t> garbage(32, 'x');
  image.SetMemory(garbage.data(), garbage.size());
  EXPECT_EQ(image.Read(""), 0);
  EXPECT_TRUE(image.dib);
  EXPECT_EQ(image.width, 4);
}

TEST_F(ImageFileTest, SaveIntoAMissingFolderFails) {
  CImageJpgImpl image("");
  FillGradient(image, 8, 8);
  // The writer must neither create the folder nor leave anything beside it.
  EXPECT_EQ(image.Write((dir / "missing" / "out.jpg").string()), 0);
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_TRUE(FilesInDir().empty());
}

TEST_F(ImageFileTest, FullDeviceLeavesTheEarlierFileAndNoPartialOne) {
  const fs::path path = dir / "out.jpg";
  WriteBytes(path, {'o', 'l', 'd'});
  CImageJpgImpl image("");
  FillNoise(image, 64, 64);
  int written;
  {
    // The limit holds only within this block, so the second write below runs without it.
    FileSizeLimit limit(1024);
    written = image.Write(path.string());
  }
  EXPECT_EQ(written, 0);
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // A single name shows that no temporary file stayed behind after the failure.
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"out.jpg"});

  EXPECT_EQ(image.Write(path.string()), 1);
  // The complete file is larger than the limit, which proves that the first attempt really ran
  // into it.
  EXPECT_GT(fs::file_size(path), 1024u);
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"out.jpg"});
}

TEST(JpegWriterTest, FullDeviceStreamFailsAndStaysOpen) {
  // This Linux device accepts an open but refuses written data for lack of space. Output is
  // buffered, so the error may surface only when the encoder flushes at its end, and it must still
  // be reported.
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (!full) GTEST_SKIP() << "no /dev/full";
  CImageJpgImpl image("");
  FillNoise(image, 64, 64);
  image.stream = full;
  EXPECT_EQ(image.Write(""), 0);
  // Asking for the descriptor's flags fails with -1 once it is closed, so this shows that the
  // stream is still open.
  EXPECT_NE(fcntl(fileno(full), F_GETFD), -1);
  std::fclose(full);
}

TEST_F(ImageFileTest, NothingToSave) {
  // A picture without pixels and a 4-bit one without a palette are both turned down before any
  // file is opened, so nothing appears in the folder.
  CImageJpgImpl image("");
  EXPECT_EQ(image.Write((dir / "empty.jpg").string()), 0);
  CImageJpgImpl fourBit("");
  ASSERT_TRUE(fourBit.Create(8, 8, 4, -1));
  EXPECT_EQ(fourBit.Write((dir / "four.jpg").string()), 0);
  EXPECT_TRUE(FilesInDir().empty());
}

// Palette pictures go out through their palette, grey ones as grey levels;
// neither reads past its rows.
TEST(JpegWriterTest, PaletteAndGreyPicturesAreWrittenAsColour) {
  const uint8_t red[] = {255, 0}, green[] = {0, 0}, blue[] = {0, 255};
  CImageJpgImpl indexed("");
  ASSERT_TRUE(indexed.Create(16, 16, 8, -1));
  ASSERT_EQ(indexed.SetPalette(2, red, green, blue), 1);
  // The left half shows entry 0, red, and the right half entry 1, blue.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) indexed.SetPixelIndex(x, y, x < 8 ? 0 : 1);

  CImageJpgImpl grey("");
  ASSERT_TRUE(grey.Create(16, 16, 8, -1));
  std::memset(grey.bits, 90, static_cast<size_t>(grey.lineBytes) * 16);

  struct Case {
    CImageJpgImpl* image;
    uint8_t left[3];
    uint8_t right[3];
  };
  for (Case c : {Case{&indexed, {255, 0, 0}, {0, 0, 255}}, Case{&grey, {90, 90, 90}, {90, 90, 90}}}) {
    std::vector<uint8_t> jpeg = Encode(*c.image);
    CImageJpgImpl back("");
    back.SetMemory(jpeg.data(), jpeg.size());
    ASSERT_EQ(back.Read(""), 1);
    for (int i = 0; i < 3; ++i) {
      // The samples at x = 2 and x = 13 stay clear of the edge at x = 8, where coding mixes red
      // and blue. The doubled tolerance allows for what that hard edge still spreads.
      EXPECT_NEAR(Pixel(back, 2, 8)[i], c.left[i], 2 * kChannelTolerance);
      EXPECT_NEAR(Pixel(back, 13, 8)[i], c.right[i], 2 * kChannelTolerance);
    }
  }
}

TEST(ImageKindsTest, BmpGifAndPngReadAndWriteNothing) {
  std::vector<uint8_t> jpeg = GradientJpeg(8, 8);
  const fs::path folder = fs::temp_directory_path() / ("vessaro_kinds_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  struct Case {
    const char* name;
    int format;
  };
  for (Case c : {Case{"x.bmp", kImageFormatBmp}, Case{"x.gif", kImageFormatGif}, Case{"x.png", kImageFormatPng}}) {
    const fs::path path = folder / c.name;
    // The name decides the format: valid JPEG bytes under another extension must not be decoded.
    WriteBytes(path, jpeg);  // decodable content, yet not read
    CImage image;
    EXPECT_EQ(image.Load(path.string()), 0) << c.name;
    EXPECT_FALSE(image.IsValid()) << c.name;
    ASSERT_NE(image.GetImpl(), nullptr);
    EXPECT_EQ(image.GetFormat(), c.format);

    ASSERT_TRUE(image.Create(4, 4, 24, -1));
    EXPECT_TRUE(image.IsValid());
    // The file placed for loading is removed first, so that the check below sees only what Write
    // might create.
    fs::remove(path);
    EXPECT_EQ(image.GetImpl()->Write(path.string()), 0) << c.name;
    EXPECT_FALSE(fs::exists(path)) << c.name;
  }
  // This format is recognised by name but has no implementation behind it. The image still reports
  // the format, and its getters must cope with the null implementation.
  CImage xpm;
  EXPECT_EQ(xpm.Load((folder / "x.xpm").string()), 0);
  EXPECT_EQ(xpm.GetImpl(), nullptr);
  EXPECT_EQ(xpm.GetFormat(), kImageFormatXpm);
  EXPECT_EQ(xpm.GetWidth(), 0);
  EXPECT_EQ(xpm.CreateImpl("", kImageFormatXpm), 0);
  fs::remove_all(folder);
}

TEST(ImageTest, CreateMakesAnInMemoryPicture) {
  CImage image;
  ASSERT_TRUE(image.Create(5, 3, 8, -1));
  EXPECT_EQ(image.GetFormat(), kImageFormatBmp);
  EXPECT_EQ(image.GetColorType(), CImageImpl::kColorGrey);
  // Rows are padded to a multiple of 4 bytes: 5 bytes become 8 here, and 5 * 3 = 15 become 16
  // below.
  EXPECT_EQ(image.GetLineBytes(), 8);
  ASSERT_TRUE(image.Create(5, 3, 24, -1));
  EXPECT_EQ(image.GetColorType(), CImageImpl::kColorRgb);
  EXPECT_EQ(image.GetLineBytes(), 16);
  // A refused Create also drops the picture held before, unlike a JPEG read that fails in the
  // header.
  EXPECT_FALSE(image.Create(-5, 3, 24, -1));
  EXPECT_FALSE(image.IsValid());
  EXPECT_EQ(image.GetBits(), nullptr);
}

TEST(ImageTest, PixelsOfColourAndIndexedPictures) {
  CImageImpl colour;
  ASSERT_TRUE(colour.Create(3, 2, 24, -1));
  EXPECT_EQ(colour.SetPixelRGB(2, 1, 10, 20, 30), 1);
  EXPECT_EQ(Pixel(colour, 2, 1)[0], 30);  // stored blue, green, red
  EXPECT_EQ(Pixel(colour, 2, 1)[2], 10);
  uint8_t r = 0, g = 0, b = 0;
  EXPECT_EQ(colour.GetPixelRGB(2, 1, &r, &g, &b), 1);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(b, 30);
  // Index access does not apply to a 24-bit picture: the getter answers -1 and the setter 0. The
  // two calls after these go one past the width and one past the height.
  EXPECT_EQ(colour.GetPixelIndex(0, 0), -1);
  EXPECT_EQ(colour.SetPixelIndex(0, 0, 1), 0);
  EXPECT_EQ(colour.SetPixelRGB(3, 0, 1, 1, 1), 0);
  EXPECT_EQ(colour.GetPixelRGB(0, 2, &r, &g, &b), 0);

  CImageImpl indexed;
  ASSERT_TRUE(indexed.Create(3, 2, 8, -1));
  EXPECT_EQ(indexed.SetPixelIndex(2, 1, 7), 1);
  EXPECT_EQ(indexed.GetPixelIndex(2, 1), 7);
  EXPECT_EQ(indexed.GetPixelIndex(-1, 0), -1);
  // No palette and no room for three bytes: no colour either way.
  EXPECT_EQ(indexed.GetPixelRGB(2, 1, &r, &g, &b), 0);
  EXPECT_EQ(indexed.SetPixelRGB(2, 1, 1, 2, 3), 0);
}

// Several pixels share a byte, the leftmost in the highest bits.
TEST(ImageTest, PackedPixelsKeepTheirNeighbours) {
  struct Case {
    int bits;
    uint8_t index;
    uint8_t firstByte;  // after setting pixel 1 of row 0
  };
  // Pixel 1 takes the low half of the first byte at 4 bits, giving 0x09, and the second highest
  // bit at 1 bit, giving 0x40. Comparing the whole byte also relies on a new picture starting
  // zeroed.
  const Case cases[] = {{4, 0x9, 0x09}, {1, 0x1, 0x40}};
  for (const Case& c : cases) {
    CImageImpl packed;
    ASSERT_TRUE(packed.Create(5, 2, c.bits, -1));
    EXPECT_EQ(packed.SetPixelIndex(1, 0, c.index), 1);
    EXPECT_EQ(packed.bits[0], c.firstByte) << c.bits;
    EXPECT_EQ(packed.GetPixelIndex(1, 0), c.index) << c.bits;
    EXPECT_EQ(packed.GetPixelIndex(0, 0), 0) << c.bits;
    EXPECT_EQ(packed.GetPixelIndex(2, 0), 0) << c.bits;
    // Only the low bits of the index are stored, 15 at 4 bits and 1 at 1 bit, and pixel 1 in the
    // same byte must keep its value.
    EXPECT_EQ(packed.SetPixelIndex(0, 0, 0xFF), 1);  // only the pixel's own bits
    EXPECT_EQ(packed.GetPixelIndex(0, 0), (1 << c.bits) - 1) << c.bits;
    EXPECT_EQ(packed.GetPixelIndex(1, 0), c.index) << c.bits;
  }
}

TEST(ImageTest, PaletteMakesThePictureIndexed) {
  CImageImpl image;
  ASSERT_TRUE(image.Create(2, 1, 8, -1));
  const uint8_t levels[] = {0, 128, 255};
  ASSERT_EQ(image.SetPalette(3, levels, nullptr, nullptr), 1);
  EXPECT_EQ(image.colorType, CImageImpl::kColorIndexed);
  // The colour table now holds the palette indices 0 .. 255 as 16-bit words.
  const uint8_t* table = image.dib.get() + sizeof(BITMAPINFOHEADER);
  // Each index takes two bytes, low byte first: index 1 starts at byte 2, and index 255 is at
  // bytes 510 and 511 as 255, 0.
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[2], 1);
  EXPECT_EQ(table[2 * 255], 255);
  EXPECT_EQ(table[2 * 255 + 1], 0);

  image.SetPixelIndex(1, 0, 2);
  uint8_t r = 0, g = 0, b = 0;
  EXPECT_EQ(image.GetPixelRGB(1, 0, &r, &g, &b), 1);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 255);  // missing arrays repeat the one before
  EXPECT_EQ(b, 255);
  // The colour is stored as the nearest entry: 120, 130, 125 lies within 8 per channel of the grey
  // 128 at index 1.
  EXPECT_EQ(image.SetPixelRGB(0, 0, 120, 130, 125), 1);
  EXPECT_EQ(image.GetPixelIndex(0, 0), 1);

  auto own = std::make_unique<CPalette>();
  const uint8_t one[] = {9};
  ASSERT_EQ(CreatePaletteRGB(own.get(), 1, one, one, one), 1);
  EXPECT_EQ(CreatePaletteRGB(own.get(), 1, one, one, one), 0);
  // The address is noted before the move, since own is empty afterwards; the holder must keep this
  // very object, not a copy.
  CPalette* raw = own.get();
  CImage holder;
  holder.Create(1, 1, 8, -1);
  EXPECT_EQ(holder.SetPalette(std::move(own)), 1);
  EXPECT_EQ(holder.GetPalette(), raw);
}

TEST(ImageTest, PackedPaletteWarnsWhenOneExists) {
  std::vector<std::string> shown;
  // Takes the place of the message box and answers OK. It refers to the local list, so it must be
  // taken out again before the test returns.
  auto previous = orv::SetMessageBoxResponder([&](const std::string& text, const std::string&, unsigned flags) {
    shown.push_back(text);
    EXPECT_EQ(flags & orv::kMessageBoxButtonsMask, orv::MB_OK);
    return static_cast<int>(orv::IDOK);
  });
  CImageImpl image;
  ASSERT_TRUE(image.Create(1, 1, 8, -1));
  // Packed entries are red, green, blue triples, so six bytes make two entries and three bytes
  // make one.
  const uint8_t first[] = {1, 2, 3, 4, 5, 6};
  const uint8_t second[] = {7, 8, 9};
  EXPECT_EQ(image.SetPalette(2, first), 1);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(image.SetPalette(1, second), 1);
  orv::SetMessageBoxResponder(previous);
  EXPECT_EQ(shown, std::vector<std::string>{"CImageImpl::imagePalette already exists!"});
  uint8_t r = 0, g = 0, b = 0;
  EXPECT_EQ(GetPaletteRGB(image.imagePalette.get(), 0, &r, &g, &b), 1);
  // The warning does not stop the call: the second palette has replaced the first.
  EXPECT_EQ(r, 7);
  EXPECT_EQ(b, 9);
}

TEST(ImageTest, PaletteLookups) {
  CPalette palette;
  const uint8_t red[] = {0, 255}, green[] = {0, 255}, blue[] = {0, 0};
  ASSERT_EQ(CreatePaletteRGB(&palette, 2, red, green, blue), 1);
  // Entry 1 is yellow. It is 55 away in red and 75 in green, against 200 and 180 for black, and
  // the distance in blue is the same.
  EXPECT_EQ(GetNearestIndex(&palette, 200, 180, 30), 1u);
  EXPECT_EQ(GetNearestIndex(nullptr, 0, 0, 0), CLR_INVALID);
  uint8_t r = 0, g = 0, b = 0;
  // Indices -1 and 256 are outside the allowed range, while 2 is inside it but beyond the two
  // entries of this palette.
  for (int index : {-1, 2, 256}) EXPECT_EQ(GetPaletteRGB(&palette, index, &r, &g, &b), 0) << index;
  EXPECT_EQ(GetPaletteRGB(nullptr, 0, &r, &g, &b), 0);
}

TEST(DibTest, BlockLayout) {
  DibBlock dib = CreateDIB(8, 3, 2);
  ASSERT_TRUE(dib);
  // Little-endian fields: header size 40, width 3, height 2, one plane, 8 bits, image size 8 (two
  // rows of 3 bytes padded to 4), and 0, 1, 0, 0 for 256 colours used.
  const uint8_t header[40] = {40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0,
                              8,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(dib.get(), header, sizeof header), 0);
  // Entries are stored blue, green, red, zero. Sixteen of them take 64 bytes and the table repeats
  // them sixteen times, so the comparison at 15 * 64 looks at the last group.
  const uint8_t firstColours[16 * 4] = {0,    0,    0,    0, 0,    0, 0x80, 0, 0,    0x80, 0, 0, 0,    0x80, 0x80, 0,
                                        0x80, 0,    0,    0, 0x80, 0, 0x80, 0, 0x80, 0x80, 0, 0, 0xC0, 0xC0, 0xC0, 0,
                                        0x80, 0x80, 0x80, 0, 0,    0, 0xFF, 0, 0,    0xFF, 0, 0, 0,    0xFF, 0xFF, 0,
                                        0xFF, 0,    0,    0, 0xFF, 0, 0xFF, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0};
  EXPECT_EQ(std::memcmp(dib.get() + 40, firstColours, sizeof firstColours), 0);
  EXPECT_EQ(std::memcmp(dib.get() + 40 + 15 * 64, firstColours, sizeof firstColours), 0);
  EXPECT_EQ(FindDIBBits(dib.get()) - dib.get(), 40 + 1024);

  struct Case {
    int bits, width, height;
    uint32_t colorsUsed;
    ptrdiff_t bitsOffset;
    uint32_t imageSize;
  };
  // Nine bytes per row pad to 12, and two rows give 24. At 4 bits the table has 16 entries of 4
  // bytes, or 64. At 1 bit the header says 0 colours used, yet two entries, 8 bytes, still stand
  // before the pixels; 24 and 32 bits have no table.
  for (Case c : {Case{24, 3, 2, 0, 40, 24}, Case{4, 5, 1, 16, 40 + 64, 4}, Case{1, 9, 1, 0, 40 + 8, 4},
                 Case{32, 2, 2, 0, 40, 16}}) {
    DibBlock block = CreateDIB(c.bits, c.width, c.height);
    ASSERT_TRUE(block) << c.bits;
    EXPECT_EQ(DibHeader(block.get())->biClrUsed, c.colorsUsed) << c.bits;
    EXPECT_EQ(DibHeader(block.get())->biSizeImage, c.imageSize) << c.bits;
    EXPECT_EQ(FindDIBBits(block.get()) - block.get(), c.bitsOffset) << c.bits;
  }
}

TEST(DibTest, RefusedSizes) {
  struct Case {
    int bits, width, height;
  };
  // The last case has height 0, so its total size is 0 and only a check of the row itself can
  // refuse it: (2^28 + 1) * 32 bits would wrap to 32 in 32-bit arithmetic and pass for a single
  // pixel.
  for (Case c : {Case{24, -1, 2}, Case{24, 2, -1}, Case{12, 2, 2}, Case{24, 20000, 20000}, Case{32, (1 << 28) + 1, 0}})
    EXPECT_FALSE(CreateDIB(c.bits, c.width, c.height)) << c.bits << " " << c.width << "x" << c.height;
  EXPECT_TRUE(CreateDIB(24, 0, 0));
}

TEST(DibTest, ColourTableFromTheStockPalette) {
  DibBlock dib = CreateDIB(8, 1, 1);
  // With a null palette the table is filled from the stock colours. A new block holds pure red at
  // entry 9, so finding sky blue there shows that the table was rewritten.
  EXPECT_EQ(FillDIBColorTable(dib.get(), nullptr, 0), 1);
  const auto* table = reinterpret_cast<const RGBQUAD*>(dib.get() + 40);
  EXPECT_EQ(table[9].rgbRed, 0xA6);  // sky blue, the tenth stock colour
  EXPECT_EQ(table[9].rgbBlue, 0xF0);
  EXPECT_EQ(table[19].rgbGreen, 0xFF);
  EXPECT_EQ(FillDIBColorTable(nullptr, nullptr, 1), 0);
}

// Red index 2 is transparent. Bottom row: red, black; top row: red, green.
std::unique_ptr<CImageImpl> TransparentPicture() {
  auto image = std::make_unique<CImageImpl>();
  image->Create(2, 2, 8, -1);
  // Read down the columns: entry 0 is black, 1 white, 2 red and 3 green. No pixel uses white.
  const uint8_t red[] = {0, 255, 255, 0}, green[] = {0, 255, 0, 255}, blue[] = {0, 255, 0, 0};
  image->SetPalette(4, red, green, blue);
  image->SetPixelIndex(0, 0, 2);
  image->SetPixelIndex(1, 0, 0);
  image->SetPixelIndex(0, 1, 2);
  image->SetPixelIndex(1, 1, 3);
  return image;
}

TEST(ImageDrawTest, TransparentPixelsLeaveTheSurface) {
  auto image = TransparentPicture();
  image->transparentIndex = 2;
  // Drawing must not alter the stored indices, so they are copied here and compared afterwards.
  const std::vector<uint8_t> indices(image->bits, image->bits + image->lineBytes * 2);
  RgbSurface surface(4, 4);
  const COLORREF background = RGB(10, 20, 200);
  surface.Fill(background);
  // The picture's colour table holds palette indices, not colours, so the surface needs the
  // palette selected before the picture is drawn.
  surface.SelectPalette(image->imagePalette.get());
  EXPECT_EQ(image->Stretch(&surface, 0, 0, 4, 4), 1);
  EXPECT_EQ(surface.GetStretchBltMode(), COLORONCOLOR);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Each source pixel covers a 2 by 2 area. The left column is transparent in both rows; on
      // the right, green is above black. The opaque black must be painted and not be taken for
      // transparent.
      COLORREF expected = x < 2 ? background : (y < 2 ? RGB(0, 255, 0) : RGB(0, 0, 0));
      EXPECT_EQ(surface.GetPixel(x, y), expected) << x << "," << y;
    }
  EXPECT_EQ(std::vector<uint8_t>(image->bits, image->bits + image->lineBytes * 2), indices);

  // With -1 no index is transparent, so the red that was skipped above now appears.
  image->transparentIndex = -1;
  image->Stretch(&surface, 0, 0, 4, 4);
  EXPECT_EQ(surface.GetPixel(0, 0), RGB(255, 0, 0));
}

TEST(ImageDrawTest, DrawAndStretchAColourPicture) {
  CImage image;
  image.Create(2, 2, 24, -1);
  image.SetPixelRGB(0, 1, 255, 0, 0);  // top left
  image.SetPixelRGB(1, 1, 0, 255, 0);
  image.SetPixelRGB(0, 0, 0, 0, 255);
  image.SetPixelRGB(1, 0, 255, 255, 255);
  RgbSurface surface(4, 4);
  // Surface rows count from the top while picture rows count from the bottom, so picture row 1
  // lands on surface row 1 and picture row 0 on surface row 2.
  EXPECT_EQ(image.Draw(&surface, 1, 1), 1);
  EXPECT_EQ(surface.GetPixel(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(surface.GetPixel(2, 2), RGB(255, 255, 255));
  EXPECT_EQ(surface.GetPixel(0, 0), RGB(0, 0, 0));

  // The source's default size is the rest of the picture from its offset.
  EXPECT_EQ(image.Stretch(&surface, 0, 0, 4, 4, 1, 0), 1);
  EXPECT_EQ(surface.GetPixel(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(surface.GetPixel(3, 3), RGB(255, 255, 255));

  // The result tells whether there was a picture to draw: a null surface still gives 1, while an
  // image without a picture gives 0.
  EXPECT_EQ(image.Draw(nullptr, 0, 0), 1);
  CImage empty;
  EXPECT_EQ(empty.Draw(&surface, 0, 0), 0);
  CImageImpl noPicture;
  EXPECT_EQ(noPicture.Stretch(&surface, 0, 0), 0);
}

}  // namespace
