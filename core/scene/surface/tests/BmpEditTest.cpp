/*
 * Checks the operations that edit a picture in memory: construction from rows, scaling, cropping,
 * fitting for a texture and blurring. The geometric tests start from a gradient whose pixels carry
 * their own coordinates, so after an edit Origin tells which source pixel landed at a place, and
 * the expected pairs can be worked out by hand. ExpectShape then confirms that size fields,
 * header, stride and buffer still agree. The blur is instead compared with a slow direct
 * computation on noise.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/scene/surface/Bmp.h"

namespace {

// A 24-bit picture whose pixel (x, y) is (x + 1, y + 1, 1) as red, green,
// blue, so that no pixel is black.
CBMP Gradient(int w, int h) {
  // Coordinates are cut to a byte, so x or y from 255 up wraps around. The larger pictures made
  // with this helper are therefore compared by size alone, never through Origin.
  CBMP picture;
  picture.Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = picture.m_pBits.data() + static_cast<size_t>(y) * picture.m_stride + 3 * x;
      p[0] = 1;
      p[1] = static_cast<uint8_t>(y + 1);
      p[2] = static_cast<uint8_t>(x + 1);
    }
  return picture;
}

// Where in the source pixel (x, y) came from; (-1, -1) for black.
std::pair<int, int> Origin(const CBMP& picture, int x, int y) {
  // Undoes the + 1 of Gradient. A black margin pixel holds 0 in both bytes and so comes out as -1,
  // which no source pixel can give.
  const uint8_t* p = picture.m_pBits.data() + static_cast<size_t>(y) * picture.m_stride + 3 * x;
  return {p[2] - 1, p[1] - 1};
}

// Holds for 24-bit pictures only. Rows are 3 bytes a pixel rounded up to a multiple of 4: width 2
// gives 9 / 4 * 4 = 8, width 3 gives 12.
void ExpectShape(const CBMP& picture, int w, int h) {
  EXPECT_EQ(picture.m_width, w);
  EXPECT_EQ(picture.m_height, h);
  EXPECT_EQ(picture.m_pInfoHeader->biWidth, w);
  EXPECT_EQ(picture.m_pInfoHeader->biHeight, h);
  EXPECT_EQ(picture.m_stride, (3 * w + 3) / 4 * 4);
  EXPECT_EQ(picture.m_pBits.size(), static_cast<size_t>(picture.m_stride) * h);
  EXPECT_EQ(picture.GetBitCount(), 24);
}

// The input rows must already be padded to the stride. Red and blue change places within each
// pixel, while the padding bytes (9, 9) are carried over as they are. A zero width yields a
// picture without pixels.
TEST(BmpEditTest, PictureFromRgbRowsSwapsToBlueFirst) {
  // 2 x 2, stride 8: bottom row red, green; top row blue, white.
  const uint8_t rows[] = {255, 0, 0, 0, 255, 0, 9, 9, 0, 0, 255, 255, 255, 255, 9, 9};
  const CBMP picture(2, 2, rows);
  ExpectShape(picture, 2, 2);
  const std::vector<uint8_t> expected = {0, 0, 255, 0, 255, 0, 9, 9, 255, 0, 0, 255, 255, 255, 9, 9};
  EXPECT_EQ(picture.m_pBits, expected);
  EXPECT_FALSE(CBMP(0, 2, rows).HasPixels());
}

TEST(BmpEditTest, ScaledCopyFitsWithBlackMargins) {
  const CBMP source = Gradient(4, 2);
  const CBMP copy(source, 8, 8);
  ExpectShape(copy, 8, 8);
  // Twice as wide as high: rows 2 to 5 hold the picture, scaled by 2.
  EXPECT_EQ(Origin(copy, 0, 1), std::make_pair(-1, -1));
  // The scale is 2, so the picture becomes 8 x 4 and starts at row (8 - 4) / 2 = 2. Column 7 then
  // comes from 7 / 2 = 3, and row 5 from (5 - 2) / 2 = 1.
  EXPECT_EQ(Origin(copy, 0, 2), std::make_pair(0, 0));
  EXPECT_EQ(Origin(copy, 7, 2), std::make_pair(3, 0));
  EXPECT_EQ(Origin(copy, 5, 5), std::make_pair(2, 1));
  EXPECT_FALSE(CBMP(source, 0, 8).HasPixels());
}

TEST(BmpEditTest, ResizeReplacesThePictureByAFittedCopy) {
  CBMP picture = Gradient(4, 2);
  // A refused size must leave the picture whole, which the shape check after it confirms.
  EXPECT_EQ(picture.Resize(0, 5), 0);
  ExpectShape(picture, 4, 2);
  EXPECT_EQ(picture.Resize(6, 3), 1);
  ExpectShape(picture, 6, 3);
  // Column 5 * 4 / 6 = 3 and row 2 * 2 / 3 = 1, both truncated.
  EXPECT_EQ(Origin(picture, 5, 2), std::make_pair(3, 1));
  CBMP empty;
  EXPECT_EQ(empty.Resize(4, 4), 0);
}

// The ratio is width over height. For 10 x 4 and ratio 1 the width drops to 4 and the cut starts
// at column (10 - 4) / 2 = 3. For 4 x 9 and ratio 2 the height drops to 2, starting at row (9 - 2)
// / 2 = 3, the odd row being lost to truncation.
TEST(BmpEditTest, CropToAspectKeepsTheCentre) {
  CBMP wide = Gradient(10, 4);
  wide.CropToAspect(1.0);
  ExpectShape(wide, 4, 4);
  EXPECT_EQ(Origin(wide, 0, 0), std::make_pair(3, 0));
  EXPECT_EQ(Origin(wide, 3, 3), std::make_pair(6, 3));

  CBMP tall = Gradient(4, 9);
  tall.CropToAspect(2.0);
  ExpectShape(tall, 4, 2);
  EXPECT_EQ(Origin(tall, 0, 0), std::make_pair(0, 3));

  CBMP same = Gradient(4, 4);
  // A ratio of 0 is ignored, and a picture that already has the ratio keeps its size.
  same.CropToAspect(0.0);
  same.CropToAspect(1.0);
  ExpectShape(same, 4, 4);
}

TEST(BmpEditTest, FitTextureCropsToAWholeRatioAndScalesToAPowerOfTwo) {
  const struct {
    int w, h, fittedWidth, fittedHeight;
  } cases[] = {
      {300, 200, 256, 256},                                    // cropped to 200 x 200, log2 200 rounds to 8
      {100, 300, 85, 256},                                     // a third: height 2^8, width 256 / 3
      {500, 200, 512, 256},                                    // cropped to 400 x 200 (ratio 2), log2 400 rounds to 9
      {256, 256, 256, 256}, {3, 3, 4, 4}, {1000, 1, 1000, 1},  // a side below 2 after cropping: unchanged
  };
  // The 3 x 3 case grows: log2 3 is about 1.58 and rounds to 2, giving 4 x 4. The 85-pixel width
  // is no power of two, so ExpectShape also covers a padded row here, 255 bytes in a stride of
  // 256.
  for (const auto& c : cases) {
    CBMP picture = Gradient(c.w, c.h);
    picture.FitTexture();
    EXPECT_EQ(picture.m_width, c.fittedWidth) << c.w << " x " << c.h;
    EXPECT_EQ(picture.m_height, c.fittedHeight) << c.w << " x " << c.h;
    ExpectShape(picture, c.fittedWidth, c.fittedHeight);
  }
}

// Target pixel i takes source pixel i * 3 / 4, truncated: 0, 0, 1, 2 for i from 0 to 3. Rounding
// would fetch pixel 1 for i = 1.
TEST(BmpEditTest, FitTextureScalesByTheNearestPixel) {
  CBMP picture = Gradient(3, 3);
  picture.FitTexture();
  ASSERT_EQ(picture.m_width, 4);
  EXPECT_EQ(Origin(picture, 0, 0), std::make_pair(0, 0));
  EXPECT_EQ(Origin(picture, 1, 1), std::make_pair(0, 0));
  EXPECT_EQ(Origin(picture, 2, 2), std::make_pair(1, 1));
  EXPECT_EQ(Origin(picture, 3, 3), std::make_pair(2, 2));
}

TEST(BmpEditTest, EditsLeave32BitPicturesAlone) {
  // At 30 x 20 a 24-bit picture would be cropped by both FitTexture and CropToAspect, so an
  // unchanged width and buffer show that the bit count stopped them.
  CBMP picture = Gradient(30, 20);
  picture.To32Bit(nullptr);
  const std::vector<uint8_t> bits = picture.m_pBits;
  picture.FitTexture();
  picture.CropToAspect(1.0);
  picture.Blur(2);
  EXPECT_EQ(picture.m_pBits, bits);
  EXPECT_EQ(picture.m_width, 30);
}

// The mean of the square around each pixel, the obvious way.
std::vector<uint8_t> NaiveBlur(const CBMP& picture, int r) {
  // Starting from a copy keeps the padding bytes, which the caller compares too. Sums are read
  // from the source and not from the output, so pixels already averaged do not feed into later
  // ones.
  std::vector<uint8_t> out = picture.m_pBits;
  for (int y = 0; y < picture.m_height; ++y)
    for (int x = 0; x < picture.m_width; ++x)
      for (int c = 0; c < 3; ++c) {
        // Only pixels inside the picture are counted, so the divisor shrinks at the borders
        // instead of black being mixed in. The division truncates.
        int sum = 0, count = 0;
        for (int yy = y - r; yy <= y + r; ++yy)
          for (int xx = x - r; xx <= x + r; ++xx)
            if (yy >= 0 && yy < picture.m_height && xx >= 0 && xx < picture.m_width) {
              sum += picture.m_pBits[static_cast<size_t>(yy) * picture.m_stride + 3 * xx + c];
              ++count;
            }
        out[static_cast<size_t>(y) * picture.m_stride + 3 * x + c] = static_cast<uint8_t>(sum / count);
      }
  return out;
}

TEST(BmpEditTest, BlurAveragesTheSquareInsideThePicture) {
  CBMP dot;
  dot.Create(3, 3);
  std::fill(dot.m_pBits.begin(), dot.m_pBits.end(), uint8_t{0});
  // One stride leads to row 1 and 3 bytes more to column 1.
  dot.m_pBits[dot.m_stride + 3] = 255;  // blue of the centre
  dot.Blur(1);
  EXPECT_EQ(dot.m_pBits[0], 255 / 4);                 // a corner sees 4 pixels
  EXPECT_EQ(dot.m_pBits[3], 255 / 6);                 // an edge 6
  EXPECT_EQ(dot.m_pBits[dot.m_stride + 3], 255 / 9);  // the centre 9

  // The fixed seed makes the noise the same on each run.
  std::mt19937 random(7);
  CBMP noise;
  noise.Create(17, 11);
  for (uint8_t& byte : noise.m_pBits) byte = static_cast<uint8_t>(random());
  // A negative radius counts as 0 and changes nothing. Radius 40 is wider than the 17 x 11
  // picture, so each pixel gets the mean of the whole picture.
  for (int r : {-3, 0, 1, 2, 5, 40}) {
    CBMP blurred = noise;
    blurred.Blur(r);
    EXPECT_EQ(blurred.m_pBits, NaiveBlur(noise, std::max(r, 0))) << r;
  }
}

}  // namespace
