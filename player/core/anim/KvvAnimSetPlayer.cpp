#include "player/core/anim/KvvAnimSetPlayer.h"

namespace kvv {

namespace {

CPartsRef* FindInNodes(std::vector<CNode>& nodes, int32_t number) {
  for (CNode& node : nodes) {
    if (node.hasReference && node.reference.number == number) return &node.reference;
    if (CPartsRef* found = FindInNodes(node.children, number)) return found;
  }
  return nullptr;
}

// Which result of a set step wins: running, then waiting, then finished, then idle.
int Rank(int result) {
  switch (result) {
    case kStepRunning:
      return 3;
    case kStepWaiting:
      return 2;
    case kStepFinished:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

CPartsRef* FindNodeReference(CKvvScene& scene, int32_t number) {
  for (CKvvObject& object : scene.objects)
    for (CElementBlock& block : object.blocks)
      if (CPartsRef* found = FindInNodes(block.nodes, number)) return found;
  return nullptr;
}

CAnimSetPlayer::CAnimSetPlayer(const CAnimSet& set) {
  for (const CAnimation& animation : set.animations) m_players.push_back(std::make_unique<CAnimPlayer>(animation));
}

void CAnimSetPlayer::Bind(CKvvScene& scene, CCamera* camera) {
  BindCamera(camera);
  for (const auto& player : m_players) {
    const CAnimation& animation = player->Animation();
    if (animation.kind == kAnimMaterial && animation.target >= 0 &&
        static_cast<size_t>(animation.target) < scene.materials.size())
      player->target.material = scene.materials[static_cast<size_t>(animation.target)].get();
    if (animation.kind == kAnimPartRef) player->target.reference = FindNodeReference(scene, animation.target);
    const CAnimEvent& trigger = animation.trigger;
    if (trigger.kind == kTriggerPick && trigger.pickKind == kPickPartRef)
      player->Trigger().target = FindNodeReference(scene, trigger.pickId);
  }
}

void CAnimSetPlayer::BindCamera(CCamera* camera) {
  for (const auto& player : m_players)
    if (player->Animation().kind == kAnimCamera) player->target.camera = camera;
}

int CAnimSetPlayer::Step(CAnimContext& context) {
  context.set = this;
  int combined = kStepIdle;
  for (const auto& player : m_players) {
    const int result = player->Step(context);
    if (Rank(result) > Rank(combined)) combined = result;
  }
  context.SwapTriggers();
  return combined;
}

int CAnimSetPlayer::Apply(CAnimContext& context) {
  context.set = this;
  context.ClearChanged();
  for (const auto& player : m_players) {
    player->Rewind(context);
    player->Trigger().inside = false;
    if (player->Animation().kind != kAnimSignal) player->ApplyFirst(context);
  }
  return 1;
}

}  // namespace kvv
