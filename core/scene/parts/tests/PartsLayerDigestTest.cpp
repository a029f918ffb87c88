// What reading a part computes for its texture layers, pinned bit for bit on
// the committed part file, the shelf of the record tests and the large part
// of the benchmarks: faster ways of reading must give exactly the same
// coordinates and face flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "core/scene/parts/PartsRecord.h"
#include "core/scene/parts/ShapeGrp.h"
#include "core/scene/parts/tests/PartsRecordFixtures.h"
#include "testing/ArchiveBytes.h"
#include "testing/Digest.h"
#include "testing/LargePart.h"

namespace {

void AddLayers(Digest& digest, const CPolygonAry& polygons) {
  for (int i = 0; i < polygons.GetSize(); ++i) {
    const CMultiTxtAry* layers = polygons[i] != nullptr ? polygons[i]->GetLayers() : nullptr;
    if (layers == nullptr) continue;
    for (int l = 0; l < layers->GetSize(); ++l) {
      digest.Add(layers->GetAt(l)->GetCoords());
      digest.Add(layers->GetAt(l)->GetFaceFlags());
    }
  }
}

void AddLayers(Digest& digest, const CShapeGrpAry& groups) {
  for (int i = 0; i < groups.GetSize(); ++i) {
    AddLayers(digest, groups[i]->m_polygons);
    AddLayers(digest, groups[i]->m_children);
  }
}

// Every layer of the part's shapes, groups and child parts, in record order.
void AddLayers(Digest& digest, const CParts& part) {
  AddLayers(digest, part.m_holeOutlines);
  AddLayers(digest, part.m_shapes);
  AddLayers(digest, part.m_groups);
  for (int i = 0; i < part.m_children.GetSize(); ++i) {
    if (part.m_children[i] != nullptr) AddLayers(digest, *part.m_children[i]);
  }
}

uint64_t ReadBackDigest(CParts& part) {
  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { WritePartsRecord(ar, part); });
  CParts read;
  LoadBytes(bytes, [&](CArchive& ar) { ReadPartsRecord(ar, read); });
  Digest digest;
  AddLayers(digest, read);
  return digest.Value();
}

TEST(PartsLayerDigestTest, CommittedPartFile) {
  const std::unique_ptr<CParts> part = LoadPartsFile(std::string(ORV_TEST_DATA) + "/parts/small.kve");
  ASSERT_NE(part, nullptr);
  Digest digest;
  AddLayers(digest, *part);
  EXPECT_EQ(digest.Value(), 0x41e616d3a205718bull);
}

TEST(PartsLayerDigestTest, ShelfWithEveryKind) {
  EXPECT_EQ(ReadBackDigest(*prt_rec_test::MakeShelf()), 0x71fe8194a8d42611ull);
}

TEST(PartsLayerDigestTest, LargePartOfTheBenchmarks) {
  EXPECT_EQ(ReadBackDigest(*large_part::MakeLargePart(true)), 0x0d98fe9c1aacb6c8ull);
}

}  // namespace
