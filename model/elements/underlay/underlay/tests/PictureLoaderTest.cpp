/*
 * Checks how a picture file becomes the view's texture, from the size arithmetic up to a full
 * load. The fixture's tests write JPEG or BMP files into a temporary folder, pass a path to
 * LoadPicture and then look at the view: the texture's pixels, the square in picture units, the
 * texture coordinates and the figures laid over the picture. The message log answers the boxes
 * that a refusal raises, so its texts show what the user would have been told.
 */
#include "model/elements/underlay/underlay/PictureLoader.h"

#include <gtest/gtest.h>

#include "core/scene/surface/Bmp.h"
#include "model/elements/underlay/underlay/ImageView.h"
#include "model/elements/underlay/underlay/tests/MessageLog.h"
#include "model/elements/underlay/underlay/tests/PictureFiles.h"
#include "testing/TempFolder.h"

namespace {

// Both texts must match what is shown exactly, line breaks included, since the refusal test
// compares whole strings.
constexpr char kJpegRefused[] = "このJPEGﾌｧｲﾙはﾌﾟﾛｸﾞﾚｯｼﾌﾞ形式\nなので利用できません。\n";
constexpr char kBmpRefused[] = "このBMPﾌｧｲﾙはWindows形式の非圧縮\n24ﾋﾞｯﾄﾌﾙｶﾗｰではないため利用できません。\n";

TEST(UnderlaySizeTest, PictureAndTextureSizes) {
  struct Case {
    int width, height;
    UnderlaySize expected;
  };
  // In the first case log2 of 700 is 9.45 and rounds to 9, so the longer side becomes 512 and the
  // other 500 * 512 / 700 = 365.7, cut to 365. In the second, log2 of 800 is 9.64 and rounds to
  // 10, so the picture fits into 1024 unscaled. Sides stop at 1024, as 5000 x 5000 shows.
  const Case cases[] = {
      {700, 500, {512, 365, 512, 512}},       // scaled down to the nearer power of two
      {800, 600, {800, 600, 1024, 1024}},     // kept, in the next power of two
      {1500, 1000, {1024, 682, 1024, 1024}},  //
      {640, 465, {512, 372, 512, 512}},       // exactly 512 * 465 / 640 rows, none lost to rounding
      {1152, 837, {1024, 744, 1024, 1024}},   //
      {1024, 768, {1024, 768, 1024, 1024}},   //
      {2000, 500, {1024, 256, 1024, 256}},    // no border at all
      {300, 1200, {256, 1024, 256, 1024}},    // tall: the roles of the sides change
      {724, 724, {512, 512, 512, 512}},       // log2 9.4998 rounds down
      {725, 300, {725, 300, 1024, 512}},      // log2 9.5018 rounds up
      {5000, 5000, {1024, 1024, 1024, 1024}}, {1, 1, {1, 1, 1, 1}}, {3, 1, {3, 1, 4, 1}},
      {3000, 1, {1024, 1, 1024, 1}},  // keeps a row
  };
  for (const Case& c : cases) {
    const UnderlaySize size = GetUnderlaySize(c.width, c.height);
    EXPECT_EQ(size.width, c.expected.width) << c.width << "x" << c.height;
    EXPECT_EQ(size.height, c.expected.height) << c.width << "x" << c.height;
    EXPECT_EQ(size.textureWidth, c.expected.textureWidth) << c.width << "x" << c.height;
    EXPECT_EQ(size.textureHeight, c.expected.textureHeight) << c.width << "x" << c.height;
  }
}

class PictureLoaderTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return (folder.Path() / name).string(); }

  // The RGBA pixel of the texture picture at (x, y), y counted from the top.
  const uint8_t* Texel(int x, int y) const {
    // Needs a loaded picture, as the pointer is not checked here.
    const CBMP& picture = *view.m_picture.GetPicture();
    // Rows are stored bottom-up: in a texture of 512 rows, y = 74 reads stored row 437.
    const size_t row = static_cast<size_t>(picture.m_height - 1 - y);
    return picture.m_pBits.data() + row * static_cast<size_t>(picture.m_stride) + static_cast<size_t>(x) * 4;
  }

  // Members are destroyed in reverse order, so the view goes while the log still answers message
  // boxes, and the folder goes last.
  TempFolder folder;
  MessageLog messages;
  CImageView view;
};

TEST_F(PictureLoaderTest, JpegBecomesACentredPowerOfTwoTextureWithATransparentBorder) {
  ASSERT_TRUE(picture_files::WriteJpeg(Path("plan.jpg"), 700, 500, picture_files::Plan(700, 500)));
  ASSERT_EQ(view.LoadPicture(Path("plan.jpg")), 1);
  EXPECT_TRUE(messages.texts.empty());

  const CBMP* picture = view.m_picture.GetPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetBitCount(), 32);
  EXPECT_EQ(picture->m_width, 512);
  EXPECT_EQ(picture->m_height, 512);
  EXPECT_EQ(view.m_picture.m_pixelWidth, 512);
  EXPECT_EQ(view.m_picture.m_pixelHeight, 512);

  // 365 rows of picture start (512 - 365) / 2 = 73 rows above the bottom
  // (the texture's rows go bottom-up); the rest is transparent black.
  for (int y : {73, 439}) EXPECT_EQ(Texel(256, y)[3], 0) << y;
  // Stored rows 73 to 437 hold the picture, which is y = 511 - 437 = 74 to y = 511 - 73 = 438 from
  // the top. These two are the outermost opaque rows, next to the transparent 73 and 439.
  for (int y : {74, 438}) EXPECT_EQ(Texel(256, y)[3], 255) << y;
  for (int x : {0, 511}) EXPECT_EQ(Texel(x, 256)[3], 255) << x;
  // x = 128 and x = 384 are the middles of the red and the blue half. The bounds are loose because
  // scaling and JPEG compression alter the colours.
  const uint8_t* red = Texel(128, 256);
  EXPECT_GT(red[0], 180);
  EXPECT_LT(red[2], 80);
  EXPECT_EQ(red[3], 255);
  const uint8_t* blue = Texel(384, 256);
  EXPECT_GT(blue[2], 180);
  EXPECT_LT(blue[0], 80);
  // The average colour counts the transparent border too.
  EXPECT_GT(view.m_picture.m_color.r, 0.2f);
  // Red averages about (220 + 30) / 2 = 125 over the picture, 0.49 of full; with the black border
  // rows that becomes 0.49 * 365 / 512 = 0.35.
  EXPECT_LT(view.m_picture.m_color.r, 0.6f);

  // The square covers the picture without its border, in pixels around the origin: 512 / 2 = 256
  // and 365 / 2 = 182.5.
  const CVector2D expectedSquare[] = {{-256, -182.5}, {256, -182.5}, {256, 182.5}, {-256, 182.5}};
  // The 147 border rows are halved exactly here, giving 73.5 / 512, although the pixels start at
  // the whole row 73.
  const double dv = (512.0 - 365.0) / 1024.0;
  const CVector2D expectedCoords[] = {{0, dv}, {1, dv}, {1, 1 - dv}, {0, 1 - dv}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(view.m_square.corners[i].x, expectedSquare[i].x) << i;
    EXPECT_DOUBLE_EQ(view.m_square.corners[i].y, expectedSquare[i].y) << i;
    EXPECT_DOUBLE_EQ(view.m_texCoords.corners[i].x, expectedCoords[i].x) << i;
    EXPECT_DOUBLE_EQ(view.m_texCoords.corners[i].y, expectedCoords[i].y) << i;
    EXPECT_EQ(view.m_trim.corners[i], view.m_square.corners[i]) << i;
  }
  EXPECT_EQ(view.m_trimOn, 0);
}

TEST_F(PictureLoaderTest, BmpOfAKeptSizeSitsInTheMiddleOfItsTexture) {
  ASSERT_NO_FATAL_FAILURE(picture_files::WriteBmp(Path("plan.Bmp"), 1024, 768, picture_files::Plan(1024, 768)));
  ASSERT_EQ(view.LoadPicture(Path("plan.Bmp")), 1);
  EXPECT_EQ(view.m_picture.m_pixelWidth, 1024);
  EXPECT_EQ(view.m_picture.m_pixelHeight, 1024);
  // The border is (1024 - 768) / 2 = 128 rows above and below, and 128 / 1024 equals 256 / 2048.
  EXPECT_DOUBLE_EQ(view.m_texCoords.corners[0].y, 256.0 / 2048.0);
  EXPECT_DOUBLE_EQ(view.m_square.corners[2].y, 384.0);
  // Lossless: the pixels are the file's exactly.
  EXPECT_EQ(Texel(0, 127)[3], 0);
  const uint8_t* frame = Texel(0, 128);
  EXPECT_EQ(frame[0], 255);
  EXPECT_EQ(frame[3], 255);
  // Texture row 500 is row 500 - 128 = 372 of the file, inside the white frame and in the red
  // half.
  const uint8_t* red = Texel(10, 500);
  EXPECT_EQ(red[0], 220);
  EXPECT_EQ(red[1], 30);
  EXPECT_EQ(red[2], 30);
}

TEST_F(PictureLoaderTest, RefusalsShowTheirMessageAndKeepThePreviousPicture) {
  ASSERT_TRUE(picture_files::WriteJpeg(Path("good.JPG"), 64, 32, picture_files::Plan(64, 32)));
  ASSERT_EQ(view.LoadPicture(Path("good.JPG")), 1);
  const CBMP* kept = view.m_picture.GetPicture();
  const CQuad2D keptSquare = view.m_square;

  // The three bitmaps depart from the accepted layout in bit count, compression and pixel offset.
  // The extra 1024 bytes of the first leave room for a table of 256 four-byte colours.
  picture_files::WriteBmp(Path("grey.bmp"), 8, 8, picture_files::Plan(8, 8), {.bitCount = 8, .pixelOffset = 54 + 1024});
  picture_files::WriteBmp(Path("rle.bmp"), 8, 8, picture_files::Plan(8, 8), {.bitCount = 24, .compression = 1});
  picture_files::WriteBmp(Path("table.bmp"), 8, 8, picture_files::Plan(8, 8), {.pixelOffset = 58});
  WriteFile(folder.Path() / "broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00});
  struct Case {
    const char* name;
    const char* message;
  };
  // The last three names have no file behind them, yet unlike missing.jpg they raise no message,
  // so it is the extension that decides.
  const Case cases[] = {
      {"grey.bmp", kBmpRefused},    {"rle.bmp", kBmpRefused},     {"table.bmp", kBmpRefused},
      {"missing.bmp", kBmpRefused}, {"broken.jpg", kJpegRefused}, {"missing.jpg", kJpegRefused},
      {"good.jpeg", nullptr},       {"plan.png", nullptr},        {"noextension", nullptr},
  };
  for (const Case& c : cases) {
    // The log grows with each box, so it is emptied to compare this load's message alone.
    messages.texts.clear();
    EXPECT_EQ(view.LoadPicture(Path(c.name)), 0) << c.name;
    // Other kinds of file go without a message.
    const std::vector<std::string> told = c.message != nullptr ? std::vector<std::string>{c.message}
                                                               : std::vector<std::string>{};
    EXPECT_EQ(messages.texts, told) << c.name;
    EXPECT_EQ(view.m_picture.GetPicture(), kept) << c.name;
    EXPECT_EQ(view.m_square.corners[2], keptSquare.corners[2]) << c.name;
  }
}

TEST_F(PictureLoaderTest, ASecondPictureReplacesTheFirstAndClearsTheFigures) {
  ASSERT_TRUE(picture_files::WriteJpeg(Path("a.jpg"), 64, 64, picture_files::Plan(64, 64)));
  ASSERT_TRUE(picture_files::WriteJpeg(Path("b.jpg"), 300, 1200, picture_files::Plan(300, 1200)));
  ASSERT_EQ(view.LoadPicture(Path("a.jpg")), 1);
  // These values differ from what a fresh load leaves, so the checks below can tell a reset from a
  // value left alone.
  view.m_trimOn = 1;
  view.m_measureOn = 1;
  view.m_axis = {{5, 5}, {5, 6}};
  view.m_area.points = {{0, 0}, {1, 0}, {1, 1}};
  view.m_areaClosed = 1;

  ASSERT_EQ(view.LoadPicture(Path("b.jpg")), 1);
  // The height of 1200 becomes 1024 and the width 300 * 1024 / 1200 = 256, which puts the square's
  // far corner at (128, 512).
  EXPECT_EQ(view.m_picture.m_pixelWidth, 256);
  EXPECT_EQ(view.m_picture.m_pixelHeight, 1024);
  EXPECT_DOUBLE_EQ(view.m_square.corners[2].x, 128.0);
  EXPECT_DOUBLE_EQ(view.m_square.corners[2].y, 512.0);
  EXPECT_EQ(view.m_trimOn, 0);
  EXPECT_EQ(view.m_measureOn, 0);
  EXPECT_EQ(view.m_axis, CLine2D({0, 0}, {1, 0}));
  EXPECT_EQ(view.m_measure, CLine2D({-100, 0}, {100, 0}));
  EXPECT_EQ(view.m_north, CLine2D({0, 0}, {0, 1}));
  EXPECT_TRUE(view.m_area.points.empty());
  EXPECT_EQ(view.m_areaClosed, 0);
}

}  // namespace
