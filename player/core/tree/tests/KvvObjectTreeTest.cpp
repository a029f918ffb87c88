#include "player/core/tree/KvvObjectTree.h"

#include <gtest/gtest.h>

namespace kvv_object_tree_test {

using namespace kvv;

// Two objects; the first block's first node has a child with a child and two
// root groups, the first with two children, the second of them with a child.
CKvvScene Tree() {
  CKvvScene scene;
  CElementBlock& block = scene.objects.emplace_back().blocks.emplace_back();
  CNode& root = block.nodes.emplace_back();
  root.children.emplace_back().children.emplace_back();
  CMeshGroup& first = root.groups.emplace_back();
  first.children.emplace_back();
  first.children.emplace_back().children.emplace_back();
  root.groups.emplace_back();
  block.nodes.emplace_back();
  scene.objects.emplace_back().blocks.emplace_back().nodes.emplace_back();
  return scene;
}

TEST(KvvObjectTreeTest, NodesAreNumberedInTreeOrderAndGroupsFromZeroUnderEachNode) {
  CKvvScene scene = Tree();
  NumberNodes(scene);
  CNode& root = scene.objects[0].blocks[0].nodes[0];
  EXPECT_EQ(root.number, 0);
  EXPECT_EQ(root.children[0].children[0].number, 2);
  EXPECT_EQ(scene.objects[0].blocks[0].nodes[1].number, 3);
  EXPECT_EQ(scene.objects[1].blocks[0].nodes[0].number, 4);
  EXPECT_EQ(FindNode(scene, 2), &root.children[0].children[0]);
  EXPECT_EQ(FindNode(scene, -1), nullptr);
  EXPECT_EQ(FindNode(scene, 5), nullptr);
  EXPECT_EQ(FindGroup(root, 3), &root.groups[0].children[1].children[0]);
  EXPECT_EQ(FindGroup(root, 4), &root.groups[1]);
  EXPECT_EQ(root.children[0].groups.size(), 0u);
  SetVisible(scene, false);
  EXPECT_FALSE(scene.objects[1].visible);
  EXPECT_FALSE(root.children[0].children[0].visible);
  EXPECT_FALSE(root.groups[0].children[1].children[0].visible);
}

}  // namespace kvv_object_tree_test
