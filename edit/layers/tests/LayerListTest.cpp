/*
 * Checks which layers get listed and how an edited list changes a part. Each test builds triangles
 * whose layers lie on the fixture's named projections, then compares the layer names joined bottom
 * first, as in "baseAB". The shapes of one test share a part, so hiding a projection or applying a
 * list reaches all of them.
 */
#include "edit/layers/LayerList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene/layers/MultiTxt.h"
#include "core/scene/layers/MultiTxtAry.h"
#include "core/scene/layers/tests/LayerFixtures.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/parts/tests/PartsFixtures.h"
#include "core/scene/projection/Projection.h"
#include "core/scene/surface/Texture.h"
#include "edit/tests/EditFixture.h"

namespace {

// A part whose projections show the textures base (no alpha channel), A, B
// and D (with one); shapes get layers on them by name.
class LayerListTest : public testing::Test {
 protected:
  // Only base gets no alpha channel, which makes it the layer where a list starts. Textures and
  // projections are set alive explicitly because ListedLayers skips dead ones.
  LayerListTest() : part(edit_test::MakeBoxPart("panel", {100.0f, 50.0f, 20.0f})) {
    for (const char* name : {"base", "A", "B", "D"}) {
      CTexture* texture = parts_test::AddTexture(*part, name);
      texture->SetAlive(true);
      texture->m_alphaOn = std::string(name) == "base" ? 0 : 1;
      CProjection* projection = parts_test::AddProjection(*part, kPrjKindPlane, texture);
      projection->SetAlive(true);
      projection->GetTreeInfo()->SetName(name);
      projections.push_back(projection);
    }
  }
  // The pointer is null for a name the constructor did not add.
  CProjection* P(const char* name) const {
    for (CProjection* projection : projections) {
      if (projection->GetTreeInfo()->GetName() == name) return projection;
    }
    return nullptr;
  }
  CPolygon* Shape(std::initializer_list<const char*> names) {
    std::vector<CProjection*> layers;
    for (const char* name : names) layers.push_back(P(name));
    pgn_test::MeshData face;
    face.positions = {{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, {100.0f, 50.0f, 0.0f}};
    face.normals = {{0.0f, 0.0f, 1.0f}};
    face.corners = {3};
    face.indices = {0, 1, 2};
    CPolygon* shape = parts_test::AddShape(*part, face, nullptr);
    layer_test::SetLayers(*shape, layers);
    return shape;
  }
  // This overload reads every layer of the shape, hidden ones included, so it shows the slots and
  // not what would be listed.
  static std::string Names(const CPolygon& shape) {
    std::string names;
    for (int i = 0; i < shape.GetLayers()->GetSize(); ++i) {
      names += shape.GetLayers()->GetAt(i)->GetProjection()->GetTreeInfo()->GetName();
    }
    return names;
  }
  static std::string Names(const LayerList& list) {
    std::string names;
    for (const LayerEntry& entry : list) names += entry.projection->GetTreeInfo()->GetName();
    return names;
  }

  std::unique_ptr<CParts> part;
  std::vector<CProjection*> projections;
};

TEST_F(LayerListTest, TheListStartsAtTheTopmostLayerWithoutAlphaAndSkipsDeadOnes) {
  // The A below base is covered by the start rule: the scan from the top stops at base, in slot 1,
  // and the list runs up from there.
  EXPECT_EQ(Names(ListedLayers(*Shape({"A", "base", "B", "D"}))), "baseBD");
  EXPECT_EQ(Names(ListedLayers(*Shape({"A", "B"}))), "AB") << "all with alpha: from the lowest";
  // The projection is hidden for the whole part, so D drops out although the new shape has a layer
  // on it.
  P("D")->SetAlive(false);
  EXPECT_EQ(Names(ListedLayers(*Shape({"base", "D", "A"}))), "baseA");
  const LayerList list = ListedLayers(*Shape({"base", "A"}));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].image, 1);
  EXPECT_TRUE(ListedLayers(*Shape({})).empty());
}

TEST_F(LayerListTest, AnOrderIsAppliedWithinTheSlotsTheListedLayersHoldOnEveryShape) {
  CPolygon* first = Shape({"base", "B", "A"});
  CPolygon* second = Shape({"B", "A"});
  CPolygon* third = Shape({"B", "D", "A"});
  LayerList list = ListedLayers(*first);
  // Swapping the entries turns base, B, A into base, A, B without touching the shape until the
  // list is applied.
  std::swap(list[1], list[2]);
  ASSERT_EQ(Names(list), "baseAB");
  EXPECT_TRUE(ApplyLayerList(*part, list));
  EXPECT_EQ(Names(*first), "baseAB");
  // The second shape has no layer on base, so only its two slots for A and B are sorted.
  EXPECT_EQ(Names(*second), "AB");
  EXPECT_EQ(Names(*third), "ADB") << "D, not in the list, keeps its slot";
}

TEST_F(LayerListTest, DeletingHidesTheProjectionAndTheOpenedListBringsItBack) {
  CPolygon* shape = Shape({"base", "A", "B"});
  const LayerList opened = ListedLayers(*shape);
  LayerList current = opened;
  current[1].deleted = 1;
  EXPECT_TRUE(ApplyLayerList(*part, current));
  EXPECT_FALSE(P("A")->IsAlive());
  EXPECT_EQ(Names(ListedLayers(*shape)), "baseB");
  // The opened list still has A with deleted at 0, which sets its projection alive again. The
  // layer itself was never removed, so it comes back in its old slot.
  EXPECT_TRUE(ApplyLayerList(*part, opened));
  EXPECT_TRUE(P("A")->IsAlive());
  EXPECT_EQ(Names(ListedLayers(*shape)), "baseAB");
}

}  // namespace
