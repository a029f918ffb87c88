/*
 * Checks IsFlatQuad on a square, a bent quad and a quad without area.
 */
#include "player/core/mesh/KvvNormals.h"

#include <gtest/gtest.h>

namespace kvv_normals_test {

using namespace kvv;

TEST(KvvNormalsTest, AQuadIsFlatOnlyWhenItsCornerCrossesAgree) {
  EXPECT_TRUE(IsFlatQuad({CVector3F(0, 0, 0), CVector3F(100, 0, 0), CVector3F(100, 100, 0), CVector3F(0, 100, 0)}));
  // The raised corner makes the second cross (-1, -1, 1), whose cosine with (0, 0, 1) is about
  // 0.577.
  EXPECT_FALSE(IsFlatQuad({CVector3F(0, 0, 0), CVector3F(1, 0, 0), CVector3F(1, 1, 1), CVector3F(0, 1, 0)}));
  EXPECT_FALSE(IsFlatQuad({CVector3F(0, 0, 0), CVector3F(0, 0, 0), CVector3F(0, 0, 0), CVector3F(0, 0, 0)}))
      << "a quad without area has no direction";
}

}  // namespace kvv_normals_test
