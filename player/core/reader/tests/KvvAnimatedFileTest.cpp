#include "player/core/reader/tests/KvvAnimatedFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "player/core/reader/KvvReader.h"

namespace kvv_animated_file_test {

// The browser's tests serve the fixture stored beside the reader's: it is
// the encoder's file, and it reads with its flight and the part's two animations.
TEST(KvvAnimatedFileTest, TheStoredFixtureIsTheEncodersFileWithItsThreeAnimations) {
  const std::vector<uint8_t> bytes = kvv_animated_file::AnimatedFile();
  std::ifstream in(std::string(ORV_TEST_DATA) + "/animated.kvv", std::ios::binary);
  const std::vector<uint8_t> stored{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(stored, bytes);
  kvv::CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(bytes, scene).result, kvv::KvvLoadResult::kLoaded);
  const std::vector<const kvv::CAnimation*> members = scene.animations.Members();
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0]->kind, kvv::kAnimCamera);
  EXPECT_EQ(members[1]->kind, kvv::kAnimMaterial);
  EXPECT_EQ(members[2]->kind, kvv::kAnimGroup);
  EXPECT_EQ(members[2]->element, scene.parts.at(0)->children.at(0).get());
  EXPECT_EQ(members[2]->trigger.pickTarget, members[2]->element);
  // The part's material keeps the sample picture read with it.
  const auto& sample = scene.parts.at(0)->materials.at(0)->sample;
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->m_width, 2);
  EXPECT_EQ(sample->m_pBits[3], 40);
}

}  // namespace kvv_animated_file_test
