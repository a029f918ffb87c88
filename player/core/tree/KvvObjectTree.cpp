#include "player/core/tree/KvvObjectTree.h"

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

}  // namespace

void NumberNodes(CKvvScene& scene) {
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
    return n.hasReference && n.source == nullptr && n.reference.number == number;
  });
  return node != nullptr ? &node->reference : nullptr;
}

CPartsRef* FindNodePlacing(CKvvScene& scene, const CElement* source) {
  if (source == nullptr) return nullptr;
  CNode* node = FindNodeIf(scene, [source](const CNode& n) { return n.hasReference && n.source == source; });
  return node != nullptr ? &node->reference : nullptr;
}

CMeshGroup* FindGroup(CNode& node, int32_t number) { return number < 0 ? nullptr : FindIn(node.groups, number); }

void UpdateTextureState(CKvvScene& scene) {
  for (const std::unique_ptr<CMeshElm>& mesh : scene.meshes) {
    mesh->layerCoords.clear();
    if (mesh->layers.empty() || mesh->projectionTable < 0) continue;
    const std::vector<KvvProjectionRecord>& table = scene.projectionTables[static_cast<size_t>(mesh->projectionTable)];
    for (uint8_t layer : mesh->layers) {
      const KvvProjectionRecord& projection = table[layer];
      const CTexture* texture =
          projection.textureIndex >= 0 ? scene.textures[static_cast<size_t>(projection.textureIndex)].get() : nullptr;
      mesh->layerCoords.push_back(ComputeTexCoords(projection, texture, *mesh));
    }
  }
}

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
