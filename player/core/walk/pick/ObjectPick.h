#pragma once

namespace kvv {

class CKvvScene;
class CKvvPC;

// The pick of selection and of the animation's pick triggers: the nodes of
// every object's element blocks, children before their node, hidden nodes
// skipped with their subtrees. A hit records the node as hit node, the
// mesh's sub-identifier as hit material and, when the node's part has shape
// groups, the group as hit group and surface with its number (counted
// through the node's group tree) as hit identifier. True when anything was hit.
bool PickObjects(CKvvPC& pc, const CKvvScene& scene);

}  // namespace kvv
