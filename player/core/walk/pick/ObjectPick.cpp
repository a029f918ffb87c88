/*
 * Walks all objects of the scene down through blocks, nodes and mesh groups and tests their meshes
 * against one pick context. Matrices are built up on the way, each level starting from the one
 * above. Since HitTestMesh accepts nothing farther than the best so far, the last hit is also the
 * nearest, and each level simply overwrites the context's node, group and material.
 */
#include "player/core/walk/pick/ObjectPick.h"

#include "player/core/scene/KvvScene.h"
#include "player/core/scene/PickContext.h"
#include "player/core/tree/KvvObjectTree.h"
#include "player/core/walk/pick/MeshPick.h"

namespace kvv {

namespace {

// Tests the meshes where the move since reading places them; the last one hit gives its sub-identifier.
bool PickMeshes(CKvvPC& pc, const CKvvScene& scene, const std::vector<size_t>& meshes, const CMatrix3D& move) {
  const CMatrix3D* placed = IsStill(move) ? nullptr : &move;
  bool any = false;
  for (size_t index : meshes) {
    if (index >= scene.meshes.size()) continue;
    const CMeshElm& mesh = *scene.meshes[index];
    if (!HitTestMesh(mesh, pc, placed)) continue;
    pc.hitMaterial = mesh.subId;
    any = true;
  }
  return any;
}

// Every visible group of a tree, numbered in order; returns the group hit
// last. A hidden group's children are tested all the same.
const CMeshGroup* PickGroups(CKvvPC& pc, const CKvvScene& scene, const std::vector<CMeshGroup>& groups,
                             const CMatrix3D& above, int32_t& number) {
  const CMeshGroup* hit = nullptr;
  for (const CMeshGroup& group : groups) {
    // Numbers run parent first and count hidden groups too: a group, its child and its next
    // sibling get 0, 1 and 2.
    const int32_t own = number++;
    const CMatrix3D world = GroupMatrix(group, above);
    if (group.visible && PickMeshes(pc, scene, group.meshes, group.restInverse * world)) {
      hit = &group;
      pc.hitSurface = &group;
      pc.hitId = own;
    }
    // A hit among the children comes after the group's own and is no farther, so it takes over.
    if (const CMeshGroup* child = PickGroups(pc, scene, group.children, world, number)) hit = child;
  }
  return hit;
}

bool PickNode(CKvvPC& pc, const CKvvScene& scene, const CNode& node, const CMatrix3D& above) {
  // A hidden reference drops the whole subtree, while a node that is merely not visible still has
  // its children tested.
  if (node.hasReference && node.reference.display == CPartsRef::kHidden) return false;
  const CMatrix3D placed = NodeMatrix(node, above);
  bool any = false;
  // The call stands before `|| any`, so an earlier hit does not stop the remaining children from
  // being tested.
  for (const CNode& child : node.children) any = PickNode(pc, scene, child, placed) || any;
  bool own = false;
  if (node.groups.empty()) {
    own = node.visible && PickMeshes(pc, scene, node.meshes, node.restInverse * placed);
    // Clears the group left by an earlier, farther hit, as this node has none.
    if (own) pc.hitSurface = nullptr;
  } else {
    int32_t number = 0;
    if (const CMeshGroup* group = PickGroups(pc, scene, node.groups, placed, number)) {
      own = true;
      pc.hitGroup = group;
    }
  }
  if (own) pc.hitNode = &node;
  return any || own;
}

}  // namespace

bool PickObjects(CKvvPC& pc, const CKvvScene& scene) {
  bool any = false;
  for (const CKvvObject& object : scene.objects) {
    for (const CElementBlock& block : object.blocks) {
      for (const CNode& node : block.nodes) any = PickNode(pc, scene, node, CMatrix3D()) || any;
    }
  }
  return any;
}

}  // namespace kvv
