/*
 * Follows texture layers from placement to storage. Layers on source projections are first placed
 * with a matrix, which fills a list of placed projections and one of textures; the layers then
 * refer to those entries. A stored layer names its projection by position in that list, so the
 * same list, in the same order, is needed to read it back. The last test sends a whole light mesh
 * through its record and compares layers, coordinates and bytes.
 */
#include "light/mesh/PlacedLayers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/projection/PrjAry.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/surface/Texture.h"
#include "light/file/KvrMesh.h"
#include "light/mesh/LgtMsh.h"
#include "light/tests/BuildLengths.h"
#include "light/tests/LayeredPart.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"

namespace placed_layers_test {

// A list of layers on the given projections, bottom first, the dead ones dead.
std::unique_ptr<CMultiTxtAry> Layers(const std::vector<CProjection*>& projections, const std::vector<bool>& dead) {
  // Both vectors must be equally long. The list owns its layers but only points to the
  // projections, which therefore have to outlive it.
  auto list = std::make_unique<CMultiTxtAry>();
  for (size_t i = 0; i < projections.size(); ++i) {
    auto layer = std::make_unique<CMultiTxt>(projections[i], nullptr, nullptr);
    layer->SetAlive(!dead[i]);
    list->Add(std::move(layer));
  }
  return list;
}

TEST(PlacedLayersTest, LayersOnOneProjectionShareOnePlacedProjectionAndDeadLayersAreLeftOut) {
  CTexture decal;
  decal.m_alphaOn = 1;
  CPrjPlane first;
  first.SetTexture(&decal);
  CPrjPlane second;
  second.SetTexture(&decal);
  second.SetParams(300.0, 300.0);
  // The first projection is used twice to show sharing, and the second only by the dead layer, so
  // a projection placed for a dead layer would raise the count to 2.
  const auto source = Layers({&first, &second, &first}, {false, true, false});
  CMatrix3D placement;
  placement.Translate(0.0, 1000.0, 0.0);
  CPrjAry placed;
  CTextureAry textures;

  const auto list = lgt::PlaceLayers(*source, placed, &textures, placement);
  ASSERT_EQ(list->GetSize(), 2);
  EXPECT_EQ(placed.GetSize(), 1) << "the dead layer's projection is not placed";
  EXPECT_EQ(list->GetAt(0)->GetProjection(), placed.GetAt(0));
  EXPECT_EQ(list->GetAt(1)->GetProjection(), placed.GetAt(0));
  EXPECT_EQ(placed.GetAt(0)->GetMatrix().GetOrigin(), CVector3D(0.0, 1000.0, 0.0));
  // The placed projection refers to the entry in the texture list, so that list has to live as
  // long as the projections do.
  EXPECT_EQ(placed.GetAt(0)->GetTexture(), textures.GetAt(0));
  EXPECT_TRUE(list->GetAt(0)->GetCoords().empty()) << "coordinates wait for the element's vertices";

  // Sharing makes new layer objects on the same placed projections, so each list can hold
  // coordinates of its own.
  const auto shared = lgt::ShareLayers(*list);
  ASSERT_EQ(shared->GetSize(), 2);
  EXPECT_NE(shared->GetAt(0), list->GetAt(0));
  EXPECT_EQ(shared->GetAt(1)->GetProjection(), placed.GetAt(0));
  EXPECT_EQ(shared->GetColorFlag(), list->GetColorFlag());
}

TEST(PlacedLayersTest, ALayerRecordNamesItsProjectionsByPositionAndAnUnknownOneIsDamage) {
  CPrjAry placed;
  placed.Append(std::make_unique<CPrjPlane>());
  placed.Append(std::make_unique<CPrjPlane>());
  struct Case {
    std::vector<uint8_t> bytes;
    int layers;  // -1: damaged
  };
  // A record is a count followed by one position per layer. The second case has two layers, on
  // projections 1 and 0. In the third, position 2 is past the end of a list of two; the fourth
  // promises three layers and holds one.
  const Case cases[] = {
      {LeBytes(int32_t{0}), 0},
      {Concat({LeBytes(int32_t{2}), LeBytes(int32_t{1}), LeBytes(int32_t{0})}), 2},
      {Concat({LeBytes(int32_t{1}), LeBytes(int32_t{2})}), -1},
      {Concat({LeBytes(int32_t{3}), LeBytes(int32_t{1})}), -1},  // cut short
      {LeBytes(int32_t{-1}), -1},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CMultiTxtAry> read;
    const auto load = [&] { LoadBytes(c.bytes, [&](CArchive& ar) { read = lgt::ReadLayers(ar, &placed); }); };
    if (c.layers < 0) {
      EXPECT_THROW(load(), CArchiveException) << c.bytes.size();
      continue;
    }
    load();
    // An empty record may leave no list at all, so a null result counts as zero layers.
    EXPECT_EQ(read != nullptr ? read->GetSize() : 0, c.layers);
    if (c.layers == 0) continue;
    EXPECT_EQ(read->GetAt(0)->GetProjection(), placed.GetAt(1));
    // Writing the layers back must give the very bytes they were read from.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { lgt::WriteLayers(ar, read.get(), &placed); }), c.bytes);
  }
  // A missing list is stored as a count of zero, the same bytes as the first case.
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { lgt::WriteLayers(ar, nullptr, &placed); }), LeBytes(int32_t{0}));
}

TEST(PlacedLayersTest, ALightMeshKeepsItsElementsLayersThroughItsArchiveRecord) {
  constexpr int kFileVersion = 12;
  std::unique_ptr<CLgtMsh> mesh;
  layered_part::Part part;
  {
    // The build lengths apply only within this block, which is why the mesh is made inside it and
    // kept outside.
    const ScopedBuildLengths lengths(500.0, 400.0f);
    mesh = std::make_unique<CLgtMsh>(&part.attach);
  }
  // Projection records are read at the level the document's archive sets.
  CArcVersion document = MakeArcVersion(0, kFileVersion, kArcDocumentLevel);
  const KvrLists storing;
  const auto store = [&](const CLgtMsh& what) {
    return StoreBytes([&](CArchive& ar) {
      // The document level is set on each archive anew, for storing and loading alike, and lasts
      // as long as this object.
      const ScopedDocumentRecord level(ar, &document);
      StoreKvrMesh(ar, what, storing);
    });
  };
  const std::vector<uint8_t> first = store(*mesh);
  KvrLists loading;
  loading.version = kFileVersion;
  std::unique_ptr<CLgtMsh> loaded;
  LoadBytes(first, [&](CArchive& ar) {
    const ScopedDocumentRecord level(ar, &document);
    loaded = LoadKvrMesh(ar, loading);
  });

  ASSERT_EQ(loaded->PatchCount(), mesh->PatchCount());
  ASSERT_NE(loaded->prjList, nullptr);
  // A failed ASSERT inside this lambda leaves only the lambda, so the test goes on with the next
  // element.
  const auto expectSame = [&](const CLgtElement& was, const CLgtElement& is) {
    ASSERT_NE(is.layers, nullptr);
    ASSERT_EQ(is.layers->GetSize(), was.layers->GetSize());
    for (int k = 0; k < is.layers->GetSize(); ++k) {
      // The loaded mesh has projections of its own, so pointers cannot be compared across the two.
      // The position in the old list picks the one expected in the new.
      const int at = mesh->prjList->GetIndex(was.layers->GetAt(k)->GetProjection());
      EXPECT_EQ(is.layers->GetAt(k)->GetProjection(), loaded->prjList->GetAt(at));
      const auto& coords = is.layers->GetAt(k)->GetCoords();
      ASSERT_EQ(coords.size(), was.layers->GetAt(k)->GetCoords().size());
      // Only u is compared here; the final comparison of bytes covers whatever else the record
      // holds.
      for (size_t i = 0; i < coords.size(); ++i) EXPECT_FLOAT_EQ(coords[i].u, was.layers->GetAt(k)->GetCoords()[i].u);
    }
  };
  for (size_t i = 0; i < mesh->patches.size(); ++i) expectSame(mesh->patches[i], loaded->patches[i]);
  ASSERT_EQ(loaded->PgnCount(), 1);
  expectSame(mesh->pgns[0], loaded->pgns[0]);
  EXPECT_EQ(store(*loaded), first);
}

}  // namespace placed_layers_test
