#include "player/core/scene/KvvMaterial.h"

#include <gtest/gtest.h>

#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"
#include "player/core/reader/tests/KvvAnimatedFile.h"
#include "player/core/reader/tests/KvvEncoder.h"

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
  // A material neither read nor numbered yet carries no number.
  EXPECT_EQ(CMaterial().number, -1);
}

// Two materials that differ only in their emission scale (or numbers and
// pictures) are equal; a name, a flag or a factor tells them apart.
TEST(KvvMaterialTest, EqualityComparesNameFlagsColourAndFactorsOnly) {
  CMaterial a;
  a.name = "oak";
  a.color = CColor(0.5f, 0.25f, 0.125f);
  a.emission = 2.0f;
  CMaterial b = a;
  b.emissionScale = 0.5f;
  b.number = 7;
  b.sample = std::make_shared<CBMP>();
  EXPECT_EQ(a.IsEqual(&b), 1);
  EXPECT_EQ(a.IsEqual(nullptr), 0);
  CMaterial named = a;
  named.name = "ash";
  CMaterial flagged = a;
  flagged.flags[CMaterial::kFlagHighlight] = 1;
  CMaterial glossy = a;
  glossy.gloss = 0.1f;
  for (const CMaterial* other : {&named, &flagged, &glossy}) EXPECT_EQ(a.IsEqual(other), 0);
}

// The record a material writes is the one the viewer file's reader reads, composed here from its table.
TEST(KvvMaterialTest, TheRecordIsWrittenFieldByField) {
  CMaterial m;
  m.name = "paint";
  m.number = 0;
  m.flags = {1, 0, 1, 0, 0, 1};
  m.color = CColor(0.5f, 0.5f, 0.5f);
  m.reflectance = 0.8f;
  m.gloss = 0.3f;
  m.specular = 0.2f;
  m.extraFactor = 0.5f;
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  m.Write(ar);
  ar.Close();
  KvvEncoder e;
  kvv_animated_file::Material(e, "paint", 0.5f);
  EXPECT_EQ(file.Detach(), e.bytes);
}

}  // namespace kvv::material_test
