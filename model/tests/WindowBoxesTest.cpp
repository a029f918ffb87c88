#include "model/document/doc/WindowBoxes.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <vector>

#include "core/scene/render/camera/Camera.h"
#include "model/document/doc/DrawRegion.h"
#include "testing/PickCamera.h"

namespace {

constexpr int kSize = 200;

// Boxes spread over a plan, solid and flat, some reaching behind a viewer
// above it, each `shift` further along x.
std::vector<CBox3D> Boxes(int count, double shift = 0.0) {
  std::vector<CBox3D> boxes;
  for (int i = 0; i < count; ++i) {
    const double x = -6000.0 + 97.0 * (i % 120) + shift;
    const double y = -6000.0 + 131.0 * (i / 120);
    const double top = i % 3 == 0 ? 0.0 : (i % 7 == 0 ? 25000.0 : 2400.0);
    CBox3D& box = boxes.emplace_back();
    box.min = {x, y, 0.0};
    box.max = {x + 50.0 * (i % 4), y + 300.0, top};
  }
  return boxes;
}

void ExpectTheSame(const CBox2D& kept, const CBox2D& anew) {
  const std::array<double, 4> a{kept.min.x, kept.min.y, kept.max.x, kept.max.y};
  const std::array<double, 4> b{anew.min.x, anew.min.y, anew.max.x, anew.max.y};
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(std::bit_cast<uint64_t>(a[i]), std::bit_cast<uint64_t>(b[i]));
}

// A view's window box of a box is the one taking it anew gives, bit for bit,
// whatever other cameras asked in between: the view's camera moved, its
// viewport resized, a view of the other kind, more cameras than are kept.
TEST(WindowBoxesTest, AKeptWindowBoxIsTheOneTakingItAnewGives) {
  std::vector<CCamera> cameras(12);
  pick_test::SetUpPerspectiveTopCamera(cameras[0], kSize, 10000.0);
  pick_test::SetUpPerspectiveTopCamera(cameras[1], kSize, 12000.0);
  pick_test::SetUpPerspectiveTopCamera(cameras[2], 2 * kSize, 10000.0);
  pick_test::SetUpTopCamera(cameras[3], kSize, 50.0);
  cameras[4].m_perspective = 0;
  cameras[4].m_halfHeight = 0.5 * kSize * 50.0;
  pick_test::Aim(cameras[4], {3000.0, 4000.0, 5000.0}, {}, {0.0, 0.0, 1.0}, kSize);
  for (size_t i = 5; i < cameras.size(); ++i)
    pick_test::SetUpTopCamera(cameras[i], kSize, 10.0 * static_cast<double>(i));
  const std::vector<CBox3D> boxes = Boxes(300);
  CWindowBoxes windows;
  for (int round = 0; round < 3; ++round) {
    for (size_t c = 0; c < cameras.size(); ++c) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", camera " << c);
      CWindowBoxes::View& view = windows.For(cameras[c]);
      for (const CBox3D& box : boxes) ExpectTheSame(view.Of(box), CDrawRegion::WindowOf(box, cameras[c]));
      // The camera the first view shows, asked again between the others.
      CWindowBoxes::View& first = windows.For(cameras[0]);
      ExpectTheSame(first.Of(boxes[c]), CDrawRegion::WindowOf(boxes[c], cameras[0]));
    }
  }
}

// A view that has taken more boxes than it keeps starts anew and still
// answers each box rightly, those it took before among them.
TEST(WindowBoxesTest, AViewTakingManyBoxesAnswersEachRightly) {
  CCamera camera;
  pick_test::SetUpPerspectiveTopCamera(camera, kSize, 10000.0);
  CWindowBoxes windows;
  CWindowBoxes::View& view = windows.For(camera);
  std::vector<CBox3D> boxes;
  for (int step = 0; step < 4; ++step) {
    const std::vector<CBox3D> moved = Boxes(6000, 0.5 * step);
    boxes.insert(boxes.end(), moved.begin(), moved.end());
  }
  for (int round = 0; round < 2; ++round) {
    for (const CBox3D& box : boxes) ExpectTheSame(view.Of(box), CDrawRegion::WindowOf(box, camera));
  }
}

}  // namespace
