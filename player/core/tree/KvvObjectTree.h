#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "player/core/scene/KvvScene.h"

namespace kvv {

// Numbers the nodes of every object 0, 1, 2, ... in tree order, a node before
// its children, and the groups under each node again from 0, depth first.
void NumberNodes(CKvvScene& scene);
// The node of a number, or null (a negative number finds none).
CNode* FindNode(CKvvScene& scene, int32_t number);
// The part reference of the first node, in tree order, that places the
// scene's reference numbered `number`; null when none.
CPartsRef* FindNodeReference(CKvvScene& scene, int32_t number);
// The part reference of the first node, in tree order, that places a copy of
// a part's own reference; null when none.
CPartsRef* FindNodePlacing(CKvvScene& scene, const CElement* source);
// The group of a number under a node, depth first, or null.
CMeshGroup* FindGroup(CNode& node, int32_t number);
// Shows or hides every object, element block, node and group.
void SetVisible(CKvvScene& scene, bool visible);
// The matrix that places a node's content (points are row vectors, p' = p·M):
// its part's placement when the node has a group tree, after `above`, the
// matrix of the nodes holding it; a node without groups is placed by `above`.
CMatrix3D NodeMatrix(const CNode& node, const CMatrix3D& above);
// A group's world matrix: its shape group's local transform, then `above`,
// the matrix of the group or node holding it.
CMatrix3D GroupMatrix(const CMeshGroup& group, const CMatrix3D& above);
// The matrix of the node or group holding a group, as the parts are placed
// now: where the group's local transform and pivot frame lie; none when the
// group is not in the scene.
std::optional<CMatrix3D> GroupParentMatrix(const CKvvScene& scene, const CMeshGroup& group);
// Records the world matrix of every node's meshes and every group as the
// scene was read: their meshes' positions lie where those matrices put them.
void RecordRestPlacement(CKvvScene& scene);
// Whether a move leaves every point where it is (within a micrometre).
bool IsStill(const CMatrix3D& move);

// Sets the move of every node's own meshes and of every group since the
// scene was read (the rest matrix's inverse, then the world matrix now), as
// the animations left the parts' placements and shape groups.
void UpdatePlacement(CKvvScene& scene);

// Meshes of one node or group and their move as UpdatePlacement left it.
struct PlacedMeshes {
  const std::vector<size_t>& meshes;
  const CMatrix3D* move;  // null while they lie where they were read
  const CNode& node;
  const CMeshGroup* group;  // null for the node's own meshes
};
// Visits every node's own meshes, then the meshes of its groups, which are
// among them and take the group's move; children after their node.
void VisitPlacements(const CKvvScene& scene, const std::function<void(const PlacedMeshes&)>& visit);

// Lays the texture layers of every mesh with the projections of its table and
// their textures; a layer whose projection has no texture gets no coordinates.
void UpdateTextureState(CKvvScene& scene);

}  // namespace kvv
