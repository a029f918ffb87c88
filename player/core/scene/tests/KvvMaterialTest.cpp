#include "player/core/scene/KvvMaterial.h"

#include <gtest/gtest.h>

namespace kvv::material_test {

TEST(KvvMaterialTest, NumberingSkipsMaterialsThatAreNotAliveWhenAskedAndNullEntries) {
  std::vector<std::unique_ptr<CMaterial>> materials;
  for (int i = 0; i < 5; ++i) {
    materials.push_back(std::make_unique<CMaterial>());
    materials.back()->number = 40 + i;
  }
  materials[1]->alive = 0;
  materials.push_back(nullptr);
  EXPECT_EQ(NumberMaterials(materials, true), 4);
  const int32_t expected[] = {0, 41, 1, 2, 3};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(materials[i]->number, expected[i]) << i;
  EXPECT_EQ(NumberMaterials(materials, false), 5);
  EXPECT_EQ(materials[1]->number, 1);
}

}  // namespace kvv::material_test
