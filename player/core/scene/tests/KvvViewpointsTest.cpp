#include "player/core/scene/KvvViewpoints.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Cameras by name, each at its own eye; an eye of 0 repeats the previous one's.
std::vector<std::unique_ptr<CCamera>> Cameras(const std::vector<std::pair<std::string, double>>& named) {
  std::vector<std::unique_ptr<CCamera>> cameras;
  for (const auto& [name, eye] : named) {
    auto camera = std::make_unique<CCamera>();
    camera->m_name = name;
    camera->m_eye = {eye, 0.0, 1000.0};
    cameras.push_back(std::move(camera));
  }
  return cameras;
}

// The lists of a lighting export: the view first, then the lighting window's
// viewpoints in its order. The view that shows one of them (its name and
// view) is listed at that viewpoint; one that shows none comes first.
TEST(KvvViewpointsTest, TheViewpointsAreListedInTheirOrderAndTheViewOnlyWhenItIsNoneOfThem) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, double>> cameras;
    std::vector<int> listed;
    std::vector<std::string> labels;
    int opening;
  };
  const Case cases[] = {
      {"at リビング",
       {{"リビング", 3}, {"廊下", 1}, {"浴室", 2}, {"リビング", 3}},
       {1, 2, 3},
       {"廊下", "浴室", "リビング"},
       2},
      {"elsewhere", {{"", 9}, {"視点-0", 1}, {"視点-1", 2}}, {0, 1, 2}, {"初期視点", "視点-0", "視点-1"}, 0},
      {"named, moved away", {{"廊下", 9}, {"廊下", 1}}, {0, 1}, {"廊下", "廊下"}, 0},
      {"an older file without names", {{"", 1}, {"", 2}, {"", 3}}, {0, 1, 2}, {"初期視点", "視点-2", "視点-3"}, 0},
      {"the view alone", {{"窓辺", 1}}, {0}, {"窓辺"}, 0},
  };
  for (const Case& c : cases) {
    const kvv::KvvViewpoints list = kvv::ListViewpoints(Cameras(c.cameras));
    EXPECT_EQ(list.cameras, c.listed) << c.what;
    EXPECT_EQ(list.labels, c.labels) << c.what;
    EXPECT_EQ(list.opening, c.opening) << c.what;
  }
  EXPECT_EQ(kvv::ListViewpoints(Cameras({})).opening, -1);
  const kvv::KvvViewpoints numbered = kvv::NumberedViewpoints(2);
  EXPECT_EQ(numbered.labels, (std::vector<std::string>{"視点-1", "視点-2"}));
  EXPECT_EQ(numbered.CameraOf(1), 1);
  EXPECT_EQ(numbered.CameraOf(2), -1);
}

}  // namespace
