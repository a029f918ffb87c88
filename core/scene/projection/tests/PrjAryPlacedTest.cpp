/*
 * Checks that CPrjAry::AddPlaced reuses an entry when source and placement repeat, adds one for a
 * new placement, and binds the projection to a texture of the given list.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/projection/PrjAry.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/surface/Texture.h"

namespace prj_ary_placed_test {

TEST(PrjAryPlacedTest, APlacedProjectionIsMadeOnceAndTakesTheListsTexture) {
  CTexture decal;
  decal.SetName("decal");
  CPrjPlane source;
  source.SetTexture(&decal);
  source.SetParams(500.0, 300.0);
  CMatrix3D placement;
  placement.Translate(1000.0, 0.0, 0.0);

  CPrjAry placed;
  CTextureAry textures;
  CProjection* first = placed.AddPlaced(source, &textures, placement);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetMatrix().GetOrigin(), CVector3D(1000.0, 0.0, 0.0));
  ASSERT_EQ(textures.GetSize(), 1);
  EXPECT_EQ(first->GetTexture(), textures[0]) << "the list's own texture";
  // Comparing pointers shows that the stored projection came back, not merely an equal one.
  EXPECT_EQ(placed.AddPlaced(source, &textures, placement), first) << "the same placement shares it";
  EXPECT_EQ(textures.GetSize(), 1);

  // Only the placement differs here, so the frame alone must cause the second entry.
  CMatrix3D elsewhere;
  elsewhere.Translate(0.0, 2000.0, 0.0);
  EXPECT_NE(placed.AddPlaced(source, &textures, elsewhere), first);
  EXPECT_EQ(placed.GetSize(), 2);
}

}  // namespace prj_ary_placed_test
