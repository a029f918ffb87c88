/*
 * Pins down what a texture stores, how it compares and copies, and what it does in files, on the
 * clipboard, in an array and in GL. Most tests start from Oak(), whose record must match the
 * oak.kvt fixture byte for byte, and change one thing at a time. TextureBytes() turns a texture
 * into its record, so two states can be compared at once, while ExpectSameFields() names the field
 * that differs. The file tests work in a folder of their own, and the GL tests need the offscreen
 * context that their fixture makes current.
 */
#include "core/scene/surface/Texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gl/GlContext.h"
#include "platform/io/ArchiveException.h"
#include "platform/os/Clipboard.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"

namespace fs = std::filesystem;

namespace {

fs::path TextureFile(const char* name) { return fs::path(ORV_TEST_DATA) / "texture" / name; }

// 2 x 2 RGBA rows bottom-up: red, green; blue, (64, 128, 0).
const std::vector<uint8_t> kPicturePixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 64, 128, 0, 255};
// The averages run over the four pixels, scaled to 0..1. Red is 255 + 0 + 0 + 64 = 319 of 1020,
// about 0.313; green is 383 of 1020, about 0.375; blue is 255 of 1020, 0.25.
constexpr float kAverageRed = (255.0f + 64.0f) / (4 * 255.0f);
constexpr float kAverageGreen = (255.0f + 128.0f) / (4 * 255.0f);
constexpr float kAverageBlue = 255.0f / (4 * 255.0f);

std::unique_ptr<CBMP> SourcePicture() {
  auto picture = std::make_unique<CBMP>();
  picture->Create(2, 2);
  // These are 24-bit rows in blue, green, red order, each 6 bytes of pixels and 2 of padding.
  // To32Bit turns them into kPicturePixels: red first, alpha 255, no padding.
  picture->m_pBits = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 128, 64, 0, 0};
  picture->To32Bit(nullptr);
  return picture;
}

std::unique_ptr<CBMP> Preview() {
  auto preview = std::make_unique<CBMP>();
  preview->Create(2, 1);
  // Two pixels take 6 bytes; the last two zeros pad the row to 8.
  preview->m_pBits = {10, 20, 30, 40, 50, 60, 0, 0};
  return preview;
}

// The texture of the oak.kvt fixture: no field at its default.
std::unique_ptr<CTexture> Oak() {
  auto texture = std::make_unique<CTexture>();
  texture->SetName("oak");
  texture->m_firstOn = 0;
  texture->m_pixelWidth = 2;
  texture->m_pixelHeight = 2;
  texture->m_width = 450.5;
  texture->m_height = 300.0;
  texture->m_angle = 0.25;
  texture->m_value2 = 1.5;
  texture->m_value3 = -2.0;
  texture->m_color = CColor(0.1f, 0.2f, 0.3f);
  texture->m_reflectionOn = 1;
  texture->m_repeatOn = 0;
  texture->m_alphaOn = 1;
  texture->SetPreview(Preview());
  texture->SetPicture(SourcePicture());
  return texture;
}

std::vector<uint8_t> TextureBytes(const CTexture& texture) {
  return StoreBytes([&](CArchive& ar) { CTexture::Write(ar, texture); });
}

// The fields a reader takes, compared one by one for readable failures.
void ExpectSameFields(const CTexture& a, const CTexture& b) {
  // Scale, gamma, the last switch and the pictures are not compared here, so tests that care about
  // them check them separately.
  EXPECT_EQ(a.GetName(), b.GetName());
  EXPECT_EQ(a.m_firstOn, b.m_firstOn);
  EXPECT_EQ(a.m_sizeOn, b.m_sizeOn);
  EXPECT_EQ(a.m_reflectionOn, b.m_reflectionOn);
  EXPECT_EQ(a.m_pixelWidth, b.m_pixelWidth);
  EXPECT_EQ(a.m_pixelHeight, b.m_pixelHeight);
  EXPECT_EQ(a.m_width, b.m_width);
  EXPECT_EQ(a.m_height, b.m_height);
  EXPECT_EQ(a.m_angle, b.m_angle);
  EXPECT_EQ(a.m_value2, b.m_value2);
  EXPECT_EQ(a.m_value3, b.m_value3);
  EXPECT_EQ(a.m_color, b.m_color);
  EXPECT_EQ(a.m_repeatOn, b.m_repeatOn);
  EXPECT_EQ(a.m_filterOn, b.m_filterOn);
  EXPECT_EQ(a.m_alphaOn, b.m_alphaOn);
}

class TextureFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep tests that run at the same time out of each other's
    // folder. What an earlier run with the same name left is removed first.
    dir = fs::temp_directory_path() / ("vessaro_texture_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

TEST(TextureTest, DefaultTexture) {
  CTexture texture;
  EXPECT_EQ(texture.m_category, kCategoryAtt);
  EXPECT_EQ(texture.m_type, kTypeTxt);
  EXPECT_TRUE(texture.IsAlive());
  EXPECT_EQ(texture.m_firstOn, 1);
  EXPECT_EQ(texture.m_sizeOn, 1);
  EXPECT_EQ(texture.m_reflectionOn, 0);
  EXPECT_EQ(texture.m_width, 1000.0);
  EXPECT_EQ(texture.m_height, 1000.0);
  EXPECT_EQ(texture.m_angle, 0.0);
  EXPECT_EQ(texture.m_scale, 1.0);
  EXPECT_EQ(texture.m_color, CColor(0.6f, 0.6f, 0.6f));
  EXPECT_EQ(texture.m_color.a, 1.0f);
  EXPECT_EQ(texture.m_gamma, 1.0);
  EXPECT_EQ(texture.m_repeatOn, 1);
  EXPECT_EQ(texture.m_filterOn, 1);
  EXPECT_EQ(texture.m_alphaOn, 0);
  EXPECT_EQ(texture.m_lastOn, 0);
  EXPECT_EQ(texture.GetPreview(), nullptr);
  EXPECT_EQ(texture.GetPicture(), nullptr);
  EXPECT_EQ(texture.GetGLName(), 0u);

  std::unique_ptr<CTexture> oak = Oak();
  oak->m_gamma = 1.4;
  // Reset keeps the name, so the test sets it by hand before comparing records. Equal records also
  // show that both pictures are gone, since Write stores them.
  oak->Reset();
  EXPECT_EQ(oak->GetName(), "oak");
  oak->SetName("");
  EXPECT_EQ(TextureBytes(*oak), TextureBytes(texture));
  EXPECT_EQ(oak->m_gamma, 1.0);
}

TEST(TextureTest, CopyDuplicatesPicturesAndDropsGamma) {
  std::unique_ptr<CTexture> oak = Oak();
  oak->m_gamma = 1.5;
  oak->m_scale = 2.0;
  oak->m_lastOn = 1;
  // The copy owns pictures of its own: the addresses differ while the bytes agree. Scale and the
  // last switch come along, but gamma starts again at 1.0.
  const CTexture copy(*oak);
  ExpectSameFields(copy, *oak);
  EXPECT_EQ(copy.m_scale, 2.0);
  EXPECT_EQ(copy.m_lastOn, 1);
  EXPECT_EQ(copy.m_gamma, 1.0);
  ASSERT_NE(copy.GetPicture(), nullptr);
  EXPECT_NE(copy.GetPicture(), oak->GetPicture());
  EXPECT_EQ(copy.GetPicture()->m_pBits, kPicturePixels);
  ASSERT_NE(copy.GetPreview(), nullptr);
  EXPECT_NE(copy.GetPreview(), oak->GetPreview());
  EXPECT_EQ(copy.GetPreview()->m_pBits, oak->GetPreview()->m_pBits);
}

TEST(TextureTest, CopyValuesKeepsPicturesGammaAndTreeItem) {
  std::unique_ptr<CTexture> oak = Oak();
  oak->m_scale = 2.0;
  oak->m_gamma = 1.5;
  CTexture target;
  // The address merely serves as a recognisable handle; the test compares it later and never
  // follows it.
  target.GetTreeInfo()->SetItem(reinterpret_cast<HTREEITEM>(&target));
  target.CopyValues(*oak);
  ExpectSameFields(target, *oak);
  EXPECT_EQ(target.m_scale, 2.0);
  // The source has gamma 1.5, so 1.0 here shows that the target's own value stayed.
  EXPECT_EQ(target.m_gamma, 1.0);
  EXPECT_EQ(target.GetPicture(), nullptr);
  EXPECT_EQ(target.GetTreeInfo()->GetItem(), reinterpret_cast<HTREEITEM>(&target));
}

TEST(TextureTest, GetSizeFallsBackToTheDefault) {
  // Width and height fall back separately, each to 1000 when it is below the limit, and the result
  // is 1 only if both were usable. The limit lies above 0.0009 and not above 0.001: 200 x 0.0009
  // gives 200 x 1000 and 0, while 0.001 x 0.001 is taken as it is.
  struct Case {
    double width, height;
    double expectedWidth, expectedHeight;
    int result;
  };
  for (const Case& c :
       {Case{450.0, 300.0, 450.0, 300.0, 1}, Case{0.0, 200.0, 1000.0, 200.0, 0}, Case{200.0, 0.0009, 200.0, 1000.0, 0},
        Case{-5.0, -5.0, 1000.0, 1000.0, 0}, Case{0.001, 0.001, 0.001, 0.001, 1}}) {
    CTexture texture;
    texture.m_width = c.width;
    texture.m_height = c.height;
    double width = 0.0;
    double height = 0.0;
    EXPECT_EQ(texture.GetSize(width, height), c.result) << c.width << " x " << c.height;
    EXPECT_EQ(width, c.expectedWidth);
    EXPECT_EQ(height, c.expectedHeight);
    // The fallback goes to the output arguments; the stored width is left alone.
    EXPECT_EQ(texture.m_width, c.width);
  }
}

TEST(TextureTest, EqualityComparesTheStoredLook) {
  const std::unique_ptr<CTexture> oak = Oak();
  // Each entry changes a single field of a copy of Oak(), so a failure names the field that the
  // comparison misses. The width entry adds just 1e-9, which shows that sizes are compared without
  // a tolerance.
  const std::vector<std::pair<const char*, std::function<void(CTexture&)>>> differences = {
      {"name case", [](CTexture& t) { t.SetName("Oak"); }},
      {"first switch", [](CTexture& t) { t.m_firstOn = 1; }},
      {"size switch", [](CTexture& t) { t.m_sizeOn = 0; }},
      {"reflection", [](CTexture& t) { t.m_reflectionOn = 0; }},
      {"pixel width", [](CTexture& t) { t.m_pixelWidth = 4; }},
      {"pixel height", [](CTexture& t) { t.m_pixelHeight = 4; }},
      {"width", [](CTexture& t) { t.m_width += 1e-9; }},
      {"height", [](CTexture& t) { t.m_height = 301.0; }},
      {"angle", [](CTexture& t) { t.m_angle = 0.5; }},
      {"second value", [](CTexture& t) { t.m_value2 = 0.0; }},
      {"third value", [](CTexture& t) { t.m_value3 = 0.0; }},
      {"red", [](CTexture& t) { t.m_color.r = 0.5f; }},
      {"blue", [](CTexture& t) { t.m_color.b = 0.5f; }},
      {"alpha switch", [](CTexture& t) { t.m_alphaOn = 0; }},
      {"repeat switch", [](CTexture& t) { t.m_repeatOn = 1; }},
      {"filter switch", [](CTexture& t) { t.m_filterOn = 0; }},
      {"last switch", [](CTexture& t) { t.m_lastOn = 1; }},
  };
  for (const auto& [name, change] : differences) {
    CTexture other(*oak);
    change(other);
    // Asked from both sides, so that a check made on one operand alone would be noticed.
    EXPECT_EQ(oak->IsEqual(&other), 0) << name;
    EXPECT_EQ(other.IsEqual(oak.get()), 0) << name;
  }
  CTexture same(*oak);
  // The alpha of the colour, the scale and both pictures don't count: textures that differ in
  // these are still equal.
  same.m_color.a = 0.5f;
  same.m_scale = 3.0;
  same.SetPicture(nullptr);
  same.SetPreview(nullptr);
  EXPECT_EQ(oak->IsEqual(&same), 1);
  EXPECT_EQ(oak->IsEqual(nullptr), 0);

  // A pending gamma makes a texture equal to nothing, itself included; its
  // copy has none.
  CTexture pending(*oak);
  pending.m_gamma = 1.5;
  EXPECT_EQ(pending.IsEqual(&pending), 0);
  EXPECT_EQ(oak->IsEqual(&pending), 0);
  const CTexture copy(pending);
  EXPECT_EQ(pending.IsEqual(&copy), 1);
  // A gamma this close to 1 is not pending: 1.0009 compares as equal, where 1.5 did not.
  pending.m_gamma = 1.0009;
  EXPECT_EQ(oak->IsEqual(&pending), 1);
}

TEST(TextureTest, RecordLayoutMatchesTheHandMadeFile) {
  const std::vector<uint8_t> fixture = ReadFile(TextureFile("oak.kvt"));
  // The size follows from the parts: the picture's record ends at 249 and one closing byte comes
  // after it.
  ASSERT_EQ(fixture.size(), 250u);
  EXPECT_EQ(TextureBytes(*Oak()), fixture);
  // Version record (kind 7, version 3), -1, preview flag, preview record
  // ending at 92, the marker, then the name.
  EXPECT_EQ(std::vector<uint8_t>(fixture.begin(), fixture.begin() + 8), (std::vector<uint8_t>{1, 1, 0, 0, 7, 3, 0, 0}));
  // From offset 16 come 4 bytes of -1, 4 bytes of preview flag, then the preview's record at 24,
  // which starts with the byte 4 and the offset of its own end, 92.
  EXPECT_EQ(std::vector<uint8_t>(fixture.begin() + 16, fixture.begin() + 29),
            Concat({LeBytes<int32_t>(-1), LeBytes<int32_t>(1), {4}, LeBytes<int32_t>(92)}));
  EXPECT_EQ(std::vector<uint8_t>(fixture.begin() + 92, fixture.begin() + 103),
            (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 3, 'o', 'a', 'k'}));
  // The texture picture's record ends the file but for the closing 7.
  EXPECT_EQ(std::vector<uint8_t>(fixture.begin() + 169, fixture.begin() + 178),
            Concat({LeBytes<int32_t>(1), {4}, LeBytes<int32_t>(249)}));
  EXPECT_EQ(fixture.back(), 7);
  // The closing byte is read and not checked.
  std::vector<uint8_t> otherEnd = fixture;
  otherEnd.back() = 0;
  LoadBytes(otherEnd, [](CArchive& ar) {
    CTexture texture;
    CTexture::Read(ar, texture);
    EXPECT_NE(CTexture::ReadTexturePicture(ar), nullptr);
    EXPECT_EQ(ar.Remaining(), 0u);
  });

  CTexture read;
  // Read stops before the texture picture, and the caller must fetch that with ReadTexturePicture
  // from the same archive. Position 169 is the colour's end at 165 plus four switch bytes.
  LoadBytes(fixture, [&](CArchive& ar) {
    CTexture::Read(ar, read);
    EXPECT_EQ(ar.GetPosition(), 169u);  // fields 14 to 16 are left to the caller
    read.SetPictureWithColor(CTexture::ReadTexturePicture(ar));
    EXPECT_EQ(ar.Remaining(), 0u);
  });
  std::unique_ptr<CTexture> oak = Oak();
  // SetPictureWithColor replaced the stored colour by the picture's average, so the expected
  // texture gets that average before the fields are compared.
  oak->m_color = CColor(kAverageRed, kAverageGreen, kAverageBlue);
  ExpectSameFields(read, *oak);
  EXPECT_EQ(read.GetPicture()->m_pBits, kPicturePixels);
  EXPECT_EQ(read.GetPreview()->m_pBits, oak->GetPreview()->m_pBits);
}

TEST(TextureTest, OlderRecordsReadWhatTheyHold) {
  // Fields 7 to 11 of a texture sized `width` x `height` with the size switch on.
  auto commonFields = [](double width, double height) {
    return Concat({{1, 'x', 1, 1},
                   LeBytes<int32_t>(8),
                   LeBytes<int32_t>(4),
                   LeBytes(width),
                   LeBytes(height),
                   LeBytes(0.5),
                   LeBytes(0.0),
                   LeBytes(0.0),
                   LeBytes(0.25f),
                   LeBytes(0.5f),
                   LeBytes(0.75f)});
  };
  // The 24 bytes before the marker or the name: the version record, two numbers, the -1 and a
  // preview flag of 0, so no preview record follows.
  auto head = [](uint8_t version) {
    return Concat({{1, 1, 0, 0, 7, version, 0, 0},
                   LeBytes<int32_t>(0),
                   LeBytes<int32_t>(0),
                   LeBytes<int32_t>(-1),
                   LeBytes<int32_t>(0)});
  };
  const std::vector<uint8_t> marker = {0xFF, 0xFF, 0xFF, 0, 0, 0, 1};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint8_t sizeOn, reflectionOn;
    double width;
    uint8_t repeatOn, alphaOn;
  };
  // The layout grows with the version: 1 adds the reflection byte, 2 puts the marker before the
  // name, 3 adds three more switches. Version 0 has no reflection byte, so the size decides. With
  // 0 x 0.0005 neither side is usable, which gives a reflection map, size switch off and width
  // 1000. With 0 x 5 one side is enough, and the width stays 0. From version 1 on, a size of 0 x 0
  // is taken as stored.
  const Case cases[] = {
      {"version 0 without a size: a reflection map", Concat({head(0), commonFields(0.0, 0.0005)}), 0, 1, 1000.0, 0, 1},
      {"version 0 with a size", Concat({head(0), commonFields(0.0, 5.0)}), 1, 0, 0.0, 0, 1},
      {"version 1", Concat({head(1), commonFields(0.0, 0.0), {0}}), 1, 0, 0.0, 0, 1},
      {"version 2", Concat({head(2), marker, commonFields(7.0, 7.0), {1}}), 1, 1, 7.0, 0, 1},
      {"version 3", Concat({head(3), marker, commonFields(7.0, 7.0), {1, 1, 1, 0}}), 1, 1, 7.0, 1, 0},
  };
  for (const Case& c : cases) {
    CTexture texture;
    // These are the opposite of the defaults, so a reader that reset the switches for an old
    // record would fail the checks below.
    texture.m_repeatOn = 0;  // older records keep these three
    texture.m_alphaOn = 1;
    LoadBytes(c.bytes, [&](CArchive& ar) {
      CTexture::Read(ar, texture);
      EXPECT_EQ(ar.Remaining(), 0u) << c.name;
    });
    EXPECT_EQ(texture.GetName(), "x") << c.name;
    EXPECT_EQ(texture.m_pixelWidth, 8) << c.name;
    EXPECT_EQ(texture.m_sizeOn, c.sizeOn) << c.name;
    EXPECT_EQ(texture.m_reflectionOn, c.reflectionOn) << c.name;
    EXPECT_EQ(texture.m_width, c.width) << c.name;
    EXPECT_EQ(texture.m_repeatOn, c.repeatOn) << c.name;
    EXPECT_EQ(texture.m_alphaOn, c.alphaOn) << c.name;
    EXPECT_EQ(texture.m_color, CColor(0.25f, 0.5f, 0.75f)) << c.name;
  }
}

TEST_F(TextureFileTest, SavedFileReadsBackByteForByte) {
  const fs::path path = dir / "oak.kvt";
  std::unique_ptr<CTexture> oak = Oak();
  ASSERT_EQ(oak->Save(path.string(), 1, 1), 1);
  const std::vector<uint8_t> fixture = ReadFile(TextureFile("oak.kvt"));
  EXPECT_EQ(ReadFile(path), fixture);
  // No file under the temporary name may be left beside the saved one.
  EXPECT_FALSE(fs::exists(dir / "oak.kvt.tmp"));

  CTexture loaded;
  ASSERT_EQ(loaded.Load(path.string(), 1, 1), 1);
  EXPECT_EQ(loaded.m_color, CColor(kAverageRed, kAverageGreen, kAverageBlue));
  ASSERT_NE(loaded.GetPicture(), nullptr);
  ASSERT_NE(loaded.GetPreview(), nullptr);
  // Written again, the file differs only in the colour: the picture's average now.
  const fs::path again = dir / "again.kvt";
  ASSERT_EQ(loaded.Save(again.string(), 1, 1), 1);
  // The name ends at 103. Two switches take it to 105, two 4-byte pixel sizes to 113 and five
  // doubles to 153, where the colour's three floats take 12 bytes.
  constexpr size_t kColorAt = 153;
  const std::vector<uint8_t> expected = Concat({std::vector<uint8_t>(fixture.begin(), fixture.begin() + kColorAt),
                                                LeBytes(kAverageRed), LeBytes(kAverageGreen), LeBytes(kAverageBlue),
                                                std::vector<uint8_t>(fixture.begin() + kColorAt + 12, fixture.end())});
  EXPECT_EQ(ReadFile(again), expected);
  // The colour is the one field that loading changed, so it is put back before the rest is
  // compared.
  loaded.m_color = oak->m_color;
  ExpectSameFields(loaded, *oak);
}

TEST_F(TextureFileTest, LoadAndSaveLeaveOutThePicturesNotAskedFor) {
  const fs::path path = dir / "oak.kvt";
  std::unique_ptr<CTexture> oak = Oak();
  // The two flags after the path stand for the preview and the texture picture, in that order, in
  // Save and in Load.
  ASSERT_EQ(oak->Save(path.string(), 0, 0), 1);
  EXPECT_NE(oak->GetPreview(), nullptr);  // only left out of the file
  CTexture bare;
  bare.SetPreview(Preview());
  ASSERT_EQ(bare.Load(path.string(), 1, 1), 1);
  // The texture had a preview before. It was asked for and the file has none, so loading removes
  // the old one.
  EXPECT_EQ(bare.GetPreview(), nullptr);
  EXPECT_EQ(bare.GetPicture(), nullptr);
  // With no picture in the file there is nothing to average, and the stored colour stays.
  EXPECT_EQ(bare.m_color, oak->m_color);
  // The preview's record runs from 24 to 92, 68 bytes, and the picture's from 173 to 249, 76
  // bytes. Their flags stay in the file.
  EXPECT_EQ(ReadFile(path).size(), 250u - 68 - 76);

  const fs::path full = TextureFile("oak.kvt");
  CTexture noPreview;
  ASSERT_EQ(noPreview.Load(full.string(), 0, 1), 1);
  EXPECT_EQ(noPreview.GetPreview(), nullptr);
  EXPECT_NE(noPreview.GetPicture(), nullptr);

  CTexture noSource;
  noSource.SetPicture(SourcePicture());
  // The changed byte marks this picture, so the test can tell that Load kept it and didn't put the
  // file's picture in its place.
  noSource.GetPicture()->m_pBits[0] = 1;
  ASSERT_EQ(noSource.Load(full.string(), 1, 0), 1);
  EXPECT_EQ(noSource.GetPicture()->m_pBits[0], 1);
  EXPECT_NE(noSource.GetPreview(), nullptr);
  // A picture that isn't asked for doesn't touch the colour either: it is the stored one and not
  // the average.
  EXPECT_EQ(noSource.m_color, CColor(0.1f, 0.2f, 0.3f));

  CTexture missing;
  // A file that can't be opened is reported by the result 0, unlike a damaged one, which throws.
  EXPECT_EQ(missing.Load((dir / "missing.kvt").string(), 1, 1), 0);
  EXPECT_EQ(oak->Save((dir / "no" / "such" / "folder.kvt").string(), 1, 1), 0);
}

TEST_F(TextureFileTest, TruncatedFileFailsAndChangesNothing) {
  const std::vector<uint8_t> fixture = ReadFile(TextureFile("oak.kvt"));
  const fs::path path = dir / "cut.kvt";
  // The cuts go from 0 to 245 bytes in steps of 7, so they fall in many different parts of the
  // record. Load must throw for each and leave the name and the preview set before, which the two
  // records show.
  for (size_t size = 0; size < fixture.size(); size += 7) {
    WriteFile(path, std::vector<uint8_t>(fixture.begin(), fixture.begin() + static_cast<ptrdiff_t>(size)));
    CTexture texture;
    texture.SetName("kept");
    texture.SetPreview(Preview());
    const std::vector<uint8_t> before = TextureBytes(texture);
    EXPECT_THROW(texture.Load(path.string(), 1, 1), CArchiveException) << size;
    EXPECT_EQ(TextureBytes(texture), before) << size;
  }
  // With just the closing byte gone, both pictures are complete in the file, yet the load still
  // fails and the texture takes nothing.
  WriteFile(path, std::vector<uint8_t>(fixture.begin(), fixture.end() - 1));
  CTexture texture;
  EXPECT_THROW(texture.Load(path.string(), 1, 1), CArchiveException);
  EXPECT_EQ(texture.GetPicture(), nullptr);
}

TEST(TextureTest, ClipboardCarriesTheTextureAndItsPicture) {
  const CLIPFORMAT format = orv::RegisterClipboardFormat(kTextureClipFormat);
  std::unique_ptr<CTexture> copied = Oak();
  COleDataSource source;
  source.CacheGlobalData(format, copied->GetGlobalData());
  source.SetClipboard();
  // Making the clipboard block drops the preview from the copied texture itself, so the pasted one
  // has none either.
  EXPECT_EQ(copied->GetPreview(), nullptr);

  COleDataObject clipboard;
  clipboard.AttachClipboard();
  const HGLOBAL data = clipboard.GetGlobalData(format);
  ASSERT_NE(data, nullptr);
  // This is a copy of the bytes, kept to show below that pasting leaves the clipboard's block
  // unchanged.
  const std::vector<uint8_t> block = *data;
  CTexture pasted;
  EXPECT_EQ(pasted.SetGlobalData(data), 1);
  EXPECT_EQ(pasted.m_color, CColor(kAverageRed, kAverageGreen, kAverageBlue));
  pasted.m_color = copied->m_color;
  ExpectSameFields(pasted, *copied);
  EXPECT_EQ(pasted.GetPicture()->m_pBits, kPicturePixels);
  EXPECT_EQ(pasted.GetPreview(), nullptr);
  EXPECT_EQ(*clipboard.GetGlobalData(format), block);  // the block stays the clipboard's

  copied->SetPicture(nullptr);
  CTexture withoutPicture;
  // The result 0 tells that no picture came along, but the fields were read all the same, as the
  // name shows.
  EXPECT_EQ(withoutPicture.SetGlobalData(copied->GetGlobalData()), 0);
  EXPECT_EQ(withoutPicture.GetName(), "oak");
  EXPECT_EQ(withoutPicture.SetGlobalData(nullptr), 0);

  // Cutting 20 bytes removes the end of the picture. The paste throws, and the texture still
  // equals a default one, so nothing is taken before the whole block has been read.
  HGLOBAL damaged = std::make_shared<std::vector<uint8_t>>(block.begin(), block.end() - 20);
  CTexture kept;
  EXPECT_THROW(kept.SetGlobalData(damaged), CArchiveException);
  EXPECT_EQ(TextureBytes(kept), TextureBytes(CTexture()));
}

TEST(TextureAryTest, AddFindsEqualTexturesOnlyWhenAsked) {
  CTextureAry textures;
  const std::unique_ptr<CTexture> oak = Oak();
  // Given a plain pointer, the array adds a copy and the caller keeps the original.
  CTexture* first = textures.Add(oak.get());
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, oak.get());
  CTexture* duplicate = textures.Add(oak.get());  // without the flag a duplicate is appended
  EXPECT_EQ(duplicate, textures.GetAt(1));
  int added = -1;
  // Passing `added` is what turns the search on: the first equal texture is returned, `added`
  // becomes 0 and the size stays 2.
  EXPECT_EQ(textures.Add(oak.get(), &added), first);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(textures.GetSize(), 2);

  auto own = std::make_unique<CTexture>(*oak);
  EXPECT_EQ(textures.Add(own, &added), first);
  EXPECT_NE(own, nullptr);  // still the caller's
  own->SetName("pine");
  CTexture* pine = own.get();
  // Given a unique_ptr, the array takes the object itself when no equal one is there, so its
  // address stays the same and `own` is left empty. On a match, as above, ownership doesn't move.
  EXPECT_EQ(textures.Add(own, &added), pine);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(own, nullptr);
  // The cast selects the overload for a plain pointer.
  EXPECT_EQ(textures.Add(static_cast<const CTexture*>(nullptr), &added), nullptr);

  EXPECT_EQ(textures.GetIndex(pine), 2);
  // The index is looked up by address: oak equals two elements but is neither of them, so the
  // result is -1. Delete below goes by equality instead.
  EXPECT_EQ(textures.GetIndex(oak.get()), -1);
  EXPECT_EQ(textures.GetIndex(nullptr), -1);
  EXPECT_THROW(textures.GetAt(3), std::out_of_range);
  EXPECT_THROW(textures.GetAt(-1), std::out_of_range);

  EXPECT_EQ(textures.Delete(oak.get()), 1);  // by equality: the first oak
  EXPECT_EQ(textures.GetSize(), 2);
  // Removing the first oak moves the later elements down, so pine goes from 2 to 1.
  EXPECT_EQ(textures.GetIndex(pine), 1);
  EXPECT_EQ(textures.Delete(oak.get()), 1);
  EXPECT_EQ(textures.Delete(oak.get()), 0);
  // The array accepts an empty entry, and DeleteAll has to cope with it.
  textures.Append(nullptr);
  textures.DeleteAll();
  EXPECT_EQ(textures.GetSize(), 0);
}

class TextureGlTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 16;

  void SetUp() override {
    m_context = orv::CreateOffscreenContext(kSize, kSize);
    // GL calls act on the current context, so each test needs this before its first one.
    ASSERT_TRUE(m_context->MakeCurrent());
  }

  // Asks the texture that is bound at the moment. CreateGL leaves its texture bound, so the tests
  // can call this straight after it.
  static GLint TexParameter(GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
  }

  static GLint GlInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
  }

  std::unique_ptr<orv::GlContext> m_context;
};

TEST_F(TextureGlTest, CreateGLSetsWrapAndFilters) {
  struct Case {
    uint8_t alphaOn, repeatOn, filterOn;
    int smooth;
    GLint wrap, mag, min;
  };
  // Clamping only with the alpha switch on and the repeat switch off.
  const Case cases[] = {
      {0, 0, 1, 1, GL_REPEAT, GL_LINEAR, GL_LINEAR},
      {0, 1, 0, 0, GL_REPEAT, GL_NEAREST, GL_NEAREST},
      {1, 0, 1, 0, GL_CLAMP, GL_LINEAR, GL_NEAREST},
      {1, 1, 0, 1, GL_REPEAT, GL_NEAREST, GL_LINEAR},
  };
  // Magnifying follows the texture's own filter switch, while minifying follows the `smooth`
  // argument. The table crosses the two so that mixing them up would show.
  for (const Case& c : cases) {
    std::unique_ptr<CTexture> texture = Oak();
    texture->m_alphaOn = c.alphaOn;
    texture->m_repeatOn = c.repeatOn;
    texture->m_filterOn = c.filterOn;
    EXPECT_EQ(texture->CreateGL(c.smooth), 1);
    ASSERT_NE(texture->GetGLName(), 0u);
    EXPECT_EQ(static_cast<GLuint>(GlInteger(GL_TEXTURE_BINDING_2D)), texture->GetGLName());
    EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_S), c.wrap) << int(c.alphaOn) << int(c.repeatOn);
    EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_T), c.wrap) << int(c.alphaOn) << int(c.repeatOn);
    EXPECT_EQ(TexParameter(GL_TEXTURE_MAG_FILTER), c.mag);
    EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), c.min);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);
    EXPECT_EQ(texture->DeleteGL(), 1);
  }
  // GL keeps an error until it is asked for, so one check here covers the calls of the whole loop.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureGlTest, UploadedPictureReadsBackAndDraws) {
  std::unique_ptr<CTexture> texture = Oak();
  // Without the filter, enlarging doesn't blend neighbouring texels, so the quarters have exact
  // colours.
  texture->m_filterOn = 0;
  ASSERT_EQ(texture->CreateGL(0), 1);
  GLint width = 0;
  GLint height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);
  std::vector<uint8_t> texels(kPicturePixels.size());
  // Rows of 2 pixels at 4 bytes are 8 bytes long, so GL's default row alignment adds no padding
  // and the result compares directly.
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  EXPECT_EQ(texels, kPicturePixels);

  // A quad filling the surface, modulated by white: each texel covers a quarter.
  glViewport(0, 0, kSize, kSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  glColor3f(1.0f, 1.0f, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(0.0f, 0.0f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex2f(1.0f, 0.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(1.0f, 1.0f);
  glTexCoord2f(0.0f, 1.0f);
  glVertex2f(0.0f, 1.0f);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  ASSERT_TRUE(m_context->Finish());
  const std::vector<uint8_t> pixels = m_context->ReadColorBuffer(orv::GlPixelLayout::rgb);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize * 3));
  auto rgb = [&](int x, int y) {
    // Rows are packed without padding, 16 pixels of 3 bytes, so pixel (12, 4) starts at (4 * 16 +
    // 12) * 3 = 228.
    const uint8_t* p = pixels.data() + static_cast<size_t>((y * kSize + x) * 3);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  // Each texel covers 8 x 8 pixels of the 16 x 16 surface; the four samples lie inside their
  // quarters, away from the borders.
  EXPECT_EQ(rgb(4, 4), (std::vector<int>{255, 0, 0}));  // first row in memory at the bottom
  EXPECT_EQ(rgb(12, 4), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(rgb(4, 12), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(rgb(12, 12), (std::vector<int>{64, 128, 0}));
}

TEST_F(TextureGlTest, DeleteGLOnlyForLiveTexturesWithAName) {
  CTexture never;
  EXPECT_EQ(never.DeleteGL(), 0);

  CTexture dead;
  dead.SetAlive(false);
  EXPECT_EQ(dead.CreateGL(1), 0);
  EXPECT_EQ(dead.GetGLName(), 0u);

  std::unique_ptr<CTexture> texture = Oak();
  ASSERT_EQ(texture->CreateGL(1), 1);
  const GLuint name = texture->GetGLName();
  EXPECT_EQ(glIsTexture(name), GL_TRUE);
  const CTexture copy(*texture);
  // The copy gets no name, so two textures never delete the same GL object.
  EXPECT_EQ(copy.GetGLName(), 0u);
  texture->SetAlive(false);
  // While the texture is dead, DeleteGL does nothing and keeps the name. Once it is alive again,
  // the same name can still be deleted.
  EXPECT_EQ(texture->DeleteGL(), 0);
  texture->SetAlive(true);
  EXPECT_EQ(texture->DeleteGL(), 1);
  EXPECT_EQ(texture->GetGLName(), 0u);
  EXPECT_EQ(glIsTexture(name), GL_FALSE);
  // The name was reset by the first call, so a second one finds nothing to delete.
  EXPECT_EQ(texture->DeleteGL(), 0);

  // Without a picture the texture object gets its parameters and no image.
  CTexture bare;
  EXPECT_EQ(bare.CreateGL(0), 1);
  EXPECT_NE(bare.GetGLName(), 0u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(bare.DeleteGL(), 1);
}

TEST_F(TextureGlTest, ArrayCreatesAndDeletesEveryTexture) {
  CTextureAry empty;
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_DONT_CARE);
  // An empty array returns without touching the hint set just before.
  empty.CreateGL(1);
  EXPECT_EQ(GlInteger(GL_PERSPECTIVE_CORRECTION_HINT), GL_DONT_CARE);

  CTextureAry textures;
  std::unique_ptr<CTexture> oak = Oak();
  CTexture* first = textures.Add(oak.get());
  oak->SetName("pine");
  CTexture* second = textures.Add(oak.get());
  // The empty entry must be passed over both when creating and when deleting.
  textures.Append(nullptr);
  // The smooth argument also picks the perspective hint, nicest for 1 and fastest for 0. The
  // second round shows that the textures can be created again after they were deleted.
  for (auto [smooth, hint] : {std::pair{1, GL_NICEST}, {0, GL_FASTEST}}) {
    textures.CreateGL(smooth);
    EXPECT_EQ(GlInteger(GL_PERSPECTIVE_CORRECTION_HINT), hint);
    // Unlike CreateGL of a single texture, the array's leaves no texture bound.
    EXPECT_EQ(GlInteger(GL_TEXTURE_BINDING_2D), 0);
    const GLuint names[] = {first->GetGLName(), second->GetGLName()};
    EXPECT_EQ(glIsTexture(names[0]), GL_TRUE);
    EXPECT_EQ(glIsTexture(names[1]), GL_TRUE);
    EXPECT_NE(names[0], names[1]);
    // With no render context there is no cache to keep the uploads, so the GL objects are deleted
    // at once.
    textures.DeleteGL(nullptr);
    EXPECT_EQ(first->GetGLName(), 0u);
    EXPECT_EQ(glIsTexture(names[0]), GL_FALSE);
    EXPECT_EQ(glIsTexture(names[1]), GL_FALSE);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
