/*
 * Checks the tree of shape groups and the list of parts: how they are numbered, how they are found
 * by number, and how a group's matrix and parent chain end at its part. Numbering has to run
 * before a search, since the searches go by the numbers it hands out. The last test also gathers
 * the animations of nested parts into the merged list of a scene's set.
 */
#include "player/core/scene/KvvParts.h"

#include <gtest/gtest.h>

namespace kvv_parts_test {

using namespace kvv;

TEST(KvvPartsTest, GroupsAreNumberedDepthFirstAndFoundFromTheLastChild) {
  // A root with two children, each with one child.
  CShapeGroup root;
  // These references are compared after more children are added, so AddChild must not move the
  // groups that already exist.
  CShapeGroup& first = root.AddChild();
  CShapeGroup& firstChild = first.AddChild();
  CShapeGroup& second = root.AddChild();
  CShapeGroup& secondChild = second.AddChild();
  // Number returns the next free number: starting at 0, five groups take 0 to 4 and 5 comes back.
  EXPECT_EQ(root.Number(0), 5);
  EXPECT_EQ(secondChild.number, 4);
  const struct {
    int32_t number;
    CShapeGroup* found;
  } cases[] = {{0, &root}, {1, &first}, {2, &firstChild}, {3, &second}, {4, &secondChild}, {5, nullptr}, {-1, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(root.Find(c.number), c.found) << c.number;
  EXPECT_EQ(second.Find(1), nullptr) << "below the group's own number";
}

TEST(KvvPartsTest, AGroupsWorldMatrixAndChainStopAtThePartHoldingIt) {
  CParts part;
  part.local.SetOrigin(CVector3D(1000, 0, 0));
  CShapeGroup& outer = part.AddChild();
  outer.local.SetOrigin(CVector3D(0, 10, 0));
  CShapeGroup& inner = outer.AddChild();
  inner.local.SetOrigin(CVector3D(0, 0, 5));
  // The offsets of inner (z 5) and outer (y 10) add up, while the part's x of 1000 is left out.
  EXPECT_EQ(inner.GetWorldMatrix().GetOrigin(), CVector3D(0, 10, 5)) << "the part's own placement stays out";
  EXPECT_EQ(inner.GetNonGroupParent(), &part);
  EXPECT_TRUE(inner.IsInChain(&inner));
  EXPECT_TRUE(inner.IsInChain(&outer));
  EXPECT_TRUE(inner.IsInChain(&part));
  CShapeGroup other;
  EXPECT_FALSE(inner.IsInChain(&other));
  EXPECT_EQ(part.GetNonGroupParent(), nullptr);
}

TEST(KvvPartsTest, PartsAreNumberedAndFoundWhileAliveAndTheirAnimationsMergeDepthFirst) {
  std::vector<std::unique_ptr<CParts>> parts;
  for (int i = 0; i < 3; ++i) parts.push_back(std::make_unique<CParts>());
  parts[1]->alive = 0;
  parts[2]->parts.push_back(std::make_unique<CParts>());
  // The part that is not alive is passed over, so the first takes 0, the third 1 and its child 2,
  // which makes 3 the next number.
  EXPECT_EQ(NumberParts(parts, 0, true), 3);
  EXPECT_EQ(parts[2]->partNumber, 1);
  EXPECT_EQ(parts[2]->parts[0]->partNumber, 2);
  EXPECT_EQ(FindPart(parts, 1, false), parts[2].get());
  // The last argument decides whether child parts are searched too: part 2 is a child, so it is
  // found only with true.
  EXPECT_EQ(FindPart(parts, 2, false), nullptr);
  EXPECT_EQ(FindPart(parts, 2, true), parts[2]->parts[0].get());

  CAnimSet scene;
  EXPECT_FALSE(BindAnimations(parts, scene, false));
  CParts& sub = *parts[2]->parts[0];
  sub.animations = std::make_unique<CAnimSet>();
  sub.animations->animations.resize(2);
  sub.animations->animations[0].kind = kAnimCamera;
  sub.animations->animations[1].kind = kAnimSignal;
  EXPECT_TRUE(BindAnimations(parts, scene, false));
  ASSERT_EQ(scene.merged.size(), 1u) << "camera flights stay out unless asked for";
  // The merged list points into the part's own animations, so the part has to outlive it and its
  // vector must not be resized.
  EXPECT_EQ(scene.merged[0], &sub.animations->animations[1]);
  // Emptied so that the count of 2 below comes from this call alone.
  scene.merged.clear();
  BindAnimations(parts, scene, true);
  EXPECT_EQ(scene.merged.size(), 2u);
}

}  // namespace kvv_parts_test
