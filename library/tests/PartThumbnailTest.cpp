#include "library/PartThumbnail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>

#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Bmp.h"
#include "library/ShapeBuilder.h"
#include "testing/SkipWithoutGl.h"

namespace {

constexpr uint8_t kBright = 160;
constexpr uint8_t kDark = 60;
// How far (0..255, on the channel that differs most) a part must lie from its ground.
constexpr int kStandsOut = 90;

// Blue, green and red of the picture's middle pixel.
const uint8_t* Middle(const CBMP& picture) {
  return picture.m_pBits.data() + static_cast<size_t>(picture.m_height / 2) * static_cast<size_t>(picture.m_stride) +
         static_cast<size_t>(picture.m_width / 2) * 3;
}

// The context keeps no hold of a part's material between thumbnails: one
// thumbnailer serves part after part, whose materials may be new objects at
// the old addresses, or (here) the same object with another colour.
TEST(PartThumbnailTest, EachThumbnailShowsThePartsMaterialAsItIsNow) {
  std::unique_ptr<PartThumbnailer> thumbnailer = PartThumbnailer::Create();
  if (!thumbnailer) ORV_SKIP_WITHOUT_GL("no off-screen GL context");
  CParts part;
  ShapeBuilder builder(part);
  CMaterial* material = builder.Use("m", Finish{{1.0f, 0.0f, 0.0f}, 1.0f});
  builder.Box({-100, -100, 0}, {100, 100, 200});
  part.UpdateBox();

  std::unique_ptr<CBMP> red = thumbnailer->Render(part);
  material->m_color = CColor(0.0f, 0.0f, 1.0f);
  std::unique_ptr<CBMP> blue = thumbnailer->Render(part);

  ASSERT_NE(red, nullptr);
  ASSERT_NE(blue, nullptr);
  EXPECT_GT(Middle(*red)[2], kBright);
  EXPECT_LT(Middle(*red)[0], kDark);
  EXPECT_GT(Middle(*blue)[0], kBright);
  EXPECT_LT(Middle(*blue)[2], kDark);
}

// A white part, as a white sofa or bed sheets, is not lost on a pale ground:
// the ground at the corners differs clearly from the part in the middle.
TEST(PartThumbnailTest, AWhitePartStandsOutFromItsGround) {
  std::unique_ptr<PartThumbnailer> thumbnailer = PartThumbnailer::Create();
  if (!thumbnailer) ORV_SKIP_WITHOUT_GL("no off-screen GL context");
  CParts part;
  ShapeBuilder builder(part);
  builder.Use("white", Finish{{1.0f, 1.0f, 1.0f}, 1.0f});
  builder.Box({-100, -100, 0}, {100, 100, 200});
  part.UpdateBox();

  std::unique_ptr<CBMP> picture = thumbnailer->Render(part);

  ASSERT_NE(picture, nullptr);
  const uint8_t* ground = picture->m_pBits.data();
  const uint8_t* middle = Middle(*picture);
  int difference = 0;
  for (int c = 0; c < 3; ++c) difference = std::max(difference, std::abs(ground[c] - middle[c]));
  EXPECT_GT(difference, kStandsOut) << "ground " << int{ground[2]} << "," << int{ground[1]} << "," << int{ground[0]}
                                    << " part " << int{middle[2]} << "," << int{middle[1]} << "," << int{middle[0]};
}

}  // namespace
