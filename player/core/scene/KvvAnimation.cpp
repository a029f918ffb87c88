#include "player/core/scene/KvvAnimation.h"

namespace kvv {

void CAnimSet::Merge(const CAnimSet& other, bool withCamera) {
  for (const CAnimation* animation : other.Members())
    if (withCamera || animation->kind != kAnimCamera) merged.push_back(animation);
}

std::vector<const CAnimation*> CAnimSet::Members() const {
  std::vector<const CAnimation*> members;
  members.reserve(animations.size() + merged.size());
  for (const CAnimation& animation : animations) members.push_back(&animation);
  members.insert(members.end(), merged.begin(), merged.end());
  return members;
}

void CAnimSet::LinkChains() {
  for (CAnimation& animation : animations) {
    CAnimEvent& trigger = animation.trigger;
    // An animation outside the set is watched in vain.
    const bool inside = trigger.after >= 0 && static_cast<size_t>(trigger.after) < animations.size();
    trigger.watched = trigger.kind == kTriggerAfter && inside ? &animations[static_cast<size_t>(trigger.after)]
                                                              : nullptr;
  }
}

}  // namespace kvv
