/*
 * Plays a set of animations as one by stepping a player for each and merging their answers into a
 * single result. Bind resolves what the animations move and which element their pick triggers wait
 * for, and has to run before frames can reach the scene. The players share the context, through
 * which they find one another and pass trigger ids. Ids posted in one step are seen in the next,
 * whatever the order of the players.
 */
#include "player/core/anim/KvvAnimSetPlayer.h"

#include "player/core/tree/KvvObjectTree.h"

namespace kvv {

namespace {

// Which result of a set step wins: running, then waiting, then finished, then idle.
int Rank(int result) {
  // Started and failed rank with idle and so do not reach the set's result: a starting step
  // answers kStepIdle.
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

CAnimSetPlayer::CAnimSetPlayer(const CAnimSet& set) {
  for (const CAnimation* animation : set.Members()) m_players.push_back(std::make_unique<CAnimPlayer>(*animation));
}

const CAnimPlayer* CAnimSetPlayer::PlayerOf(const CAnimation* animation) const {
  for (const auto& player : m_players)
    if (&player->Animation() == animation) return player.get();
  return nullptr;
}

void CAnimSetPlayer::Bind(CKvvScene& scene, CCamera* camera) {
  BindCamera(camera);
  for (const auto& player : m_players) {
    const CAnimation& animation = player->Animation();
    // An element of another class gives a null target, and the player then skips its frames when
    // applying them.
    if (animation.kind == kAnimMaterial) player->target.material = dynamic_cast<CMaterial*>(animation.element);
    if (animation.kind == kAnimGroup) player->target.group = dynamic_cast<CShapeGroup*>(animation.element);
    // A part's own references move the nodes that place them; the scene's are found by number.
    if (animation.kind == kAnimPartRef)
      player->target.reference = animation.element != nullptr ? FindNodePlacing(scene, animation.element)
                                                              : FindNodeReference(scene, animation.target);
    const CAnimEvent& trigger = animation.trigger;
    if (trigger.kind == kTriggerPick && trigger.pickKind == kPickPartRef)
      player->Trigger().target = trigger.pickTarget != nullptr ? FindNodePlacing(scene, trigger.pickTarget)
                                                               : FindNodeReference(scene, trigger.pickId);
    if (trigger.kind == kTriggerPick && trigger.pickKind == kPickGroup) player->Trigger().target = trigger.pickTarget;
  }
}

void CAnimSetPlayer::BindCamera(CCamera* camera) {
  for (const auto& player : m_players)
    if (player->Animation().kind == kAnimCamera) player->target.camera = camera;
}

int CAnimSetPlayer::Step(CAnimContext& context) {
  // Has to precede the loop, since a trigger that follows another animation looks up its player
  // through context.set.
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
    // Showing a signal frame can post its number, so signals are rewound without being shown.
    if (player->Animation().kind != kAnimSignal) player->ApplyFirst(context);
  }
  return 1;
}

}  // namespace kvv
