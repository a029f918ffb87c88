/*
 * Writes animation triggers and joins animation sets through pointers that own nothing. LinkChains
 * turns a chain trigger's index into a pointer, and Write turns that pointer back into an index,
 * so links must be made before writing. Both the links and the merged lists point into animations
 * vectors, which must neither grow nor be destroyed while those pointers are in use.
 */
#include "player/core/scene/KvvAnimation.h"

#include "core/scene/viewerfile/KvvVector.h"
#include "platform/io/Archive.h"
#include "player/core/scene/KvvParts.h"

namespace kvv {

CAnimEvent CAnimEvent::Clone() const {
  CAnimEvent clone = *this;
  clone.name.clear();
  // The after index survives, so LinkChains can bind a copy placed in a set.
  clone.watched = nullptr;
  clone.pickTarget = nullptr;
  return clone;
}

void CAnimEvent::Write(CArchive& ar, const CAnimSet* set) const {
  ar << static_cast<uint8_t>(kind);
  // A kind outside 1 to 6 leaves nothing but its kind byte.
  if (kind < kTriggerAtStart || kind > kTriggerId) return;
  ar << delay << idEnabled << startId;
  switch (kind) {
    case kTriggerAfter: {
      // The search compares addresses among the set's own animations, so a merged one gives -1.
      int32_t index = -1;
      for (size_t i = 0; set != nullptr && i < set->animations.size(); ++i)
        if (&set->animations[i] == watched) index = static_cast<int32_t>(i);
      ar << withStart << index;
      break;
    }
    case kTriggerPick:
      ar << pickKind;
      if (pickKind == kPickGroup) {
        const auto* group = dynamic_cast<const CShapeGroup*>(pickTarget);
        // A bound target supplies its present number, which may differ from pickId after
        // renumbering.
        ar << (group != nullptr ? group->number : pickId);
      } else if (pickKind == kPickMaterial) {
        ar << pickMaterial;
      } else if (pickKind == kPickPartRef) {
        const auto* reference = dynamic_cast<const CPartsRef*>(pickTarget);
        ar << (reference != nullptr ? reference->number : pickId);
      }
      break;
    case kTriggerApproach:
      WriteKvvVector(ar, point);
      WriteKvvVector(ar, direction);
      ar << onEnter << onLeave << cone << reach;
      break;
    case kTriggerKey:
      ar << keyCode;
      break;
    default:
      break;
  }
}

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
