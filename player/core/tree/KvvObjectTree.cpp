/*
 * Walks the scene's tree of objects, element blocks, nodes and mesh groups to number, find, show
 * and place its parts and to lay texture layers. The placement functions share one recursion: each
 * step multiplies a local matrix by the one handed down from above and passes the product on.
 * RecordRestPlacement stores the inverse of each product, UpdatePlacement later joins it with the
 * current product into a move, and VisitPlacements hands out the stored moves without recomputing
 * them, so they have to run in that order. FindNode and FindGroup rely on the numbers that
 * NumberNodes writes.
 */
#include "player/core/tree/KvvObjectTree.h"

#include <cmath>

#include "player/core/texture/KvvProjection.h"

namespace kvv {

namespace {

void NumberGroups(std::vector<CMeshGroup>& groups, int32_t& next) {
  for (CMeshGroup& group : groups) {
    group.number = next++;
    NumberGroups(group.children, next);
  }
}

void NumberNode(CNode& node, int32_t& next) {
  node.number = next++;
  // The count restarts here, so a group number is unique only together with its node.
  int32_t group = 0;
  NumberGroups(node.groups, group);
  for (CNode& child : node.children) NumberNode(child, next);
}

// The first node in tree order that the test accepts.
template <typename Test>
CNode* FindIn(std::vector<CNode>& nodes, const Test& test) {
  for (CNode& node : nodes) {
    if (test(node)) return &node;
    if (CNode* found = FindIn(node.children, test)) return found;
  }
  return nullptr;
}

// The pointer returned leads into the scene's own vectors, so adding or removing nodes can leave
// it dangling.
template <typename Test>
CNode* FindNodeIf(CKvvScene& scene, const Test& test) {
  for (CKvvObject& object : scene.objects)
    for (CElementBlock& block : object.blocks)
      if (CNode* found = FindIn(block.nodes, test)) return found;
  return nullptr;
}

CMeshGroup* FindIn(std::vector<CMeshGroup>& groups, int32_t number) {
  for (CMeshGroup& group : groups) {
    if (group.number == number) return &group;
    if (CMeshGroup* found = FindIn(group.children, number)) return found;
  }
  return nullptr;
}

void Show(std::vector<CMeshGroup>& groups, bool visible) {
  for (CMeshGroup& group : groups) {
    group.visible = visible;
    Show(group.children, visible);
  }
}

void Show(std::vector<CNode>& nodes, bool visible) {
  for (CNode& node : nodes) {
    node.visible = visible;
    Show(node.groups, visible);
    Show(node.children, visible);
  }
}

// The tolerance applies to each matrix element alone, to the rotation part as well as the shift.
constexpr double kStill = 1e-6;
constexpr int kMatrixSide = 4;

void RecordGroups(std::vector<CMeshGroup>& groups, const CMatrix3D& above) {
  for (CMeshGroup& group : groups) {
    const CMatrix3D world = GroupMatrix(group, above);
    world.Inverse(group.restInverse);
    RecordGroups(group.children, world);
  }
}

void RecordNode(CNode& node, const CMatrix3D& above) {
  const CMatrix3D placed = NodeMatrix(node, above);
  // Stored inverted because PlaceNode needs only the inverse, on every update.
  placed.Inverse(node.restInverse);
  RecordGroups(node.groups, placed);
  for (CNode& child : node.children) RecordNode(child, placed);
}

void PlaceGroups(std::vector<CMeshGroup>& groups, const CMatrix3D& above) {
  for (CMeshGroup& group : groups) {
    const CMatrix3D world = GroupMatrix(group, above);
    // With row vectors the left factor acts first: the rest inverse takes a point back to local
    // coordinates, then the current matrix places it. A group read at x = 5 and now at x = 7 takes
    // a point from 6 to 1 and on to 8, a move of 2.
    group.move = group.restInverse * world;
    group.placedAway = !IsStill(group.move);
    PlaceGroups(group.children, world);
  }
}

void PlaceNode(CNode& node, const CMatrix3D& above) {
  const CMatrix3D placed = NodeMatrix(node, above);
  node.move = node.restInverse * placed;
  node.placedAway = !IsStill(node.move);
  PlaceGroups(node.groups, placed);
  for (CNode& child : node.children) PlaceNode(child, placed);
}

void VisitGroups(const CNode& node, const std::vector<CMeshGroup>& groups,
                 const std::function<void(const PlacedMeshes&)>& visit) {
  for (const CMeshGroup& group : groups) {
    // A null move tells the visitor that the positions as read still hold, so it can skip the
    // transform.
    visit({group.meshes, group.placedAway ? &group.move : nullptr, node, &group});
    VisitGroups(node, group.children, visit);
  }
}

void VisitNode(const CNode& node, const std::function<void(const PlacedMeshes&)>& visit) {
  visit({node.meshes, node.placedAway ? &node.move : nullptr, node, nullptr});
  VisitGroups(node, node.groups, visit);
  for (const CNode& child : node.children) VisitNode(child, visit);
}

std::optional<CMatrix3D> ParentIn(const std::vector<CMeshGroup>& groups, const CMatrix3D& above,
                                  const CMeshGroup& wanted) {
  for (const CMeshGroup& group : groups) {
    // Compared by address, so the caller must pass the scene's own group; a copy is never found.
    if (&group == &wanted) return above;
    if (auto found = ParentIn(group.children, GroupMatrix(group, above), wanted)) return found;
  }
  return std::nullopt;
}

std::optional<CMatrix3D> ParentIn(const std::vector<CNode>& nodes, const CMatrix3D& above, const CMeshGroup& wanted) {
  for (const CNode& node : nodes) {
    // Computed afresh from the current placements, so the result does not depend on
    // UpdatePlacement having run.
    const CMatrix3D placed = NodeMatrix(node, above);
    if (auto found = ParentIn(node.groups, placed, wanted)) return found;
    if (auto found = ParentIn(node.children, placed, wanted)) return found;
  }
  return std::nullopt;
}

}  // namespace

std::optional<CMatrix3D> GroupParentMatrix(const CKvvScene& scene, const CMeshGroup& group) {
  for (const CKvvObject& object : scene.objects)
    for (const CElementBlock& block : object.blocks)
      if (auto found = ParentIn(block.nodes, CMatrix3D(), group)) return found;
  return std::nullopt;
}

CMatrix3D NodeMatrix(const CNode& node, const CMatrix3D& above) {
  return node.hasReference && !node.groups.empty() ? node.reference.placement * above : above;
}

CMatrix3D GroupMatrix(const CMeshGroup& group, const CMatrix3D& above) {
  return group.element != nullptr ? group.element->local * above : above;
}

void RecordRestPlacement(CKvvScene& scene) {
  for (CKvvObject& object : scene.objects)
    for (CElementBlock& block : object.blocks)
      for (CNode& node : block.nodes) RecordNode(node, CMatrix3D());
}

bool IsStill(const CMatrix3D& move) {
  for (int i = 0; i < CMatrix3D::kSize; ++i) {
    // In a 4 x 4 matrix the indices 0, 5, 10 and 15 are the diagonal, the multiples of 5.
    const double identity = i % (kMatrixSide + 1) == 0 ? 1.0 : 0.0;
    if (std::fabs(move.m[static_cast<size_t>(i)] - identity) > kStill) return false;
  }
  return true;
}

void UpdatePlacement(CKvvScene& scene) {
  for (CKvvObject& object : scene.objects)
    for (CElementBlock& block : object.blocks)
      for (CNode& node : block.nodes) PlaceNode(node, CMatrix3D());
}

void VisitPlacements(const CKvvScene& scene, const std::function<void(const PlacedMeshes&)>& visit) {
  for (const CKvvObject& object : scene.objects)
    for (const CElementBlock& block : object.blocks)
      for (const CNode& node : block.nodes) VisitNode(node, visit);
}

void NumberNodes(CKvvScene& scene) {
  // One count runs through all objects, so a node number is unique in the whole scene.
  int32_t next = 0;
  for (CKvvObject& object : scene.objects)
    for (CElementBlock& block : object.blocks)
      for (CNode& node : block.nodes) NumberNode(node, next);
}

CNode* FindNode(CKvvScene& scene, int32_t number) {
  if (number < 0) return nullptr;
  return FindNodeIf(scene, [number](const CNode& node) { return node.number == number; });
}

CPartsRef* FindNodeReference(CKvvScene& scene, int32_t number) {
  CNode* node = FindNodeIf(scene, [number](const CNode& n) {
    // A node with a source places a copy of a part's own reference and is passed over here;
    // FindNodePlacing finds those by their source.
    return n.hasReference && n.source == nullptr && n.reference.number == number;
  });
  return node != nullptr ? &node->reference : nullptr;
}

CPartsRef* FindNodePlacing(CKvvScene& scene, const CElement* source) {
  // Without this check a null source would match the first node that places one of the scene's own
  // references.
  if (source == nullptr) return nullptr;
  CNode* node = FindNodeIf(scene, [source](const CNode& n) { return n.hasReference && n.source == source; });
  return node != nullptr ? &node->reference : nullptr;
}

CMeshGroup* FindGroup(CNode& node, int32_t number) { return number < 0 ? nullptr : FindIn(node.groups, number); }

void UpdateTextureState(CKvvScene& scene) {
  for (const std::unique_ptr<CMeshElm>& mesh : scene.meshes) {
    // Cleared before the early exit, so a mesh without layers or table keeps no old coordinates
    // and a repeated call does not pile them up.
    mesh->layerCoords.clear();
    if (mesh->layers.empty() || mesh->projectionTable < 0) continue;
    const std::vector<KvvProjectionRecord>& table = scene.projectionTables[static_cast<size_t>(mesh->projectionTable)];
    for (uint8_t layer : mesh->layers) {
      const KvvProjectionRecord& projection = table[layer];
      const CTexture* texture =
          projection.textureIndex >= 0 ? scene.textures[static_cast<size_t>(projection.textureIndex)].get() : nullptr;
      // Pushed even when the texture is null, so that layerCoords[i] keeps belonging to layers[i].
      mesh->layerCoords.push_back(ComputeTexCoords(projection, texture, *mesh));
    }
  }
}

// Overwrites the flag at every level, so showing the scene again does not bring back parts that
// were hidden one by one.
void SetVisible(CKvvScene& scene, bool visible) {
  for (CKvvObject& object : scene.objects) {
    object.visible = visible;
    for (CElementBlock& block : object.blocks) {
      block.visible = visible;
      Show(block.nodes, visible);
    }
  }
}

}  // namespace kvv
