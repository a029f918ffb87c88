#pragma once

#include <cstdint>

#include "player/core/KvvScene.h"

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
// Lays the texture layers of every mesh with the projections of its table and
// their textures; a layer whose projection has no texture gets no coordinates.
void UpdateTextureState(CKvvScene& scene);

}  // namespace kvv
