#include "player/core/walk/pick/ObjectPick.h"

#include "player/core/KvvScene.h"
#include "player/core/walk/pick/MeshPick.h"
#include "player/core/walk/pick/PickContext.h"

namespace kvv {

namespace {

// Tests the meshes; the last one hit gives its sub-identifier.
bool PickMeshes(CPC& pc, const CKvvScene& scene, const std::vector<size_t>& meshes) {
  bool any = false;
  for (size_t index : meshes) {
    if (index >= scene.meshes.size()) continue;
    const CMeshElm& mesh = *scene.meshes[index];
    if (!HitTestMesh(mesh, pc, nullptr)) continue;
    pc.hitMaterial = mesh.subId;
    any = true;
  }
  return any;
}

// Every group of a tree, numbered in order; returns the group hit last.
const CMeshGroup* PickGroups(CPC& pc, const CKvvScene& scene, const std::vector<CMeshGroup>& groups, int32_t& number) {
  const CMeshGroup* hit = nullptr;
  for (const CMeshGroup& group : groups) {
    const int32_t own = number++;
    if (PickMeshes(pc, scene, group.meshes)) {
      hit = &group;
      pc.hitSurface = &group;
      pc.hitId = own;
    }
    if (const CMeshGroup* child = PickGroups(pc, scene, group.children, number)) hit = child;
  }
  return hit;
}

bool PickNode(CPC& pc, const CKvvScene& scene, const CNode& node) {
  if (node.hasReference && node.reference.display == CPartsRef::kHidden) return false;
  bool any = false;
  for (const CNode& child : node.children) any = PickNode(pc, scene, child) || any;
  bool own = false;
  if (node.groups.empty()) {
    own = PickMeshes(pc, scene, node.meshes);
    if (own) pc.hitSurface = nullptr;
  } else {
    int32_t number = 0;
    if (const CMeshGroup* group = PickGroups(pc, scene, node.groups, number)) {
      own = true;
      pc.hitGroup = group;
    }
  }
  if (own) pc.hitNode = &node;
  return any || own;
}

}  // namespace

bool PickObjects(CPC& pc, const CKvvScene& scene) {
  bool any = false;
  for (const CKvvObject& object : scene.objects) {
    for (const CElementBlock& block : object.blocks) {
      for (const CNode& node : block.nodes) any = PickNode(pc, scene, node) || any;
    }
  }
  return any;
}

}  // namespace kvv
