/*
 * Fills a CAnimSet from an archive in three passes: the animations with their keys, then a trigger
 * for each animation that was kept, then the settings that later set versions carry. The version
 * byte at the head decides which fields are present. Targets resolve through m_partNode,
 * m_references and m_materials, so those must describe the part or scene in hand before
 * ReadAnimSet runs. Key values are reported to the recordRead hook as they are read, triggers once
 * LinkChains has run.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "core/scene/viewerfile/KvvVector.h"
#include "platform/io/Archive.h"
#include "player/core/reader/KvvFields.h"
#include "player/core/reader/KvvReader.h"

namespace kvv {

namespace {

constexpr uint8_t kSetVersionApplyFirst = 2;
constexpr uint8_t kSetVersionSettings = 3;
// The smallest animation record: empty name, kind, duration, three bytes, repeat, key count.
constexpr uint64_t kAnimationMinBytes = 1 + 4 + 4 + 3 + 4 + 4;
// An empty name takes one byte, so a key count above the number of bytes left is refused before
// the keys are allocated.
constexpr uint64_t kKeyMinBytes = 1;
constexpr size_t kMatrixElements = 16;

void ReadMatrix(CArchive& ar, std::array<double, kMatrixElements>& matrix) {
  for (double& value : matrix) ar >> value;
}

}  // namespace

CShapeGroup* CKvvReader::FindGroupTarget(int32_t number) const {
  return m_partNode != nullptr ? m_partNode->Find(number) : nullptr;
}

// The first reference with the number wins. The result points into the node's own list, so that
// list must not move or drop its elements while an animation or trigger holds it.
CPartsRef* CKvvReader::FindPartReference(int32_t number) const {
  if (m_partNode == nullptr) return nullptr;
  for (CPartsRef& ref : m_partNode->references)
    if (ref.number == number) return &ref;
  return nullptr;
}

void CKvvReader::ReadAnimSet(CArchive& ar, CAnimSet& set) {
  const uint8_t w = ReadVersionRecord(ar);
  int32_t count = 0;
  ar >> count;
  // The smallest record is 20 bytes, so a count of 6 with 100 bytes left throws here, as does a
  // negative count.
  CheckCount(ar, count, kAnimationMinBytes);
  for (int32_t i = 0; i < count; ++i) {
    CAnimation animation;
    ar >> animation.name >> animation.kind >> animation.duration >> animation.direction >> animation.smoothing >>
        animation.play >> animation.repeat;
    if (w >= kSetVersionApplyFirst) animation.applyFirst = Byte(ar);
    // An animation whose target is missing is still read to the end of its keys, or the next
    // record would start at the wrong byte; just the final push is skipped.
    bool found = true;
    if (animation.kind == kAnimGroup || animation.kind == kAnimPartRef || animation.kind == kAnimMaterial) {
      ar >> animation.target;
      if (animation.kind == kAnimMaterial) {
        // A negative index names no material and drops the animation; one past
        // the list is damage, which stops the load.
        found = animation.target >= 0;
        if (found) {
          CheckIndex(animation.target, m_materials->size());
          animation.element = (*m_materials)[static_cast<size_t>(animation.target)].get();
        }
      } else if (animation.kind == kAnimPartRef) {
        // Presence is judged by m_references but the element is looked up in the part being read,
        // so an animation can be kept with a null element.
        found = std::any_of(m_references->begin(), m_references->end(),
                            [&](const CPartsRef& ref) { return ref.number == animation.target; });
        animation.element = FindPartReference(animation.target);
      } else {
        // Groups are found by number in the part being read; the scene's own set has none.
        animation.element = FindGroupTarget(animation.target);
        found = animation.element != nullptr;
      }
    }
    uint32_t keys = 0;
    ar >> keys;
    CheckCount(ar, keys, kKeyMinBytes);
    // Sized before the loop, so the key addresses handed to the hook are not moved by growth.
    animation.keys.resize(keys);
    for (CAnimKey& key : animation.keys) {
      ar >> key.name;
      // Taken after the name: the reported span covers the value alone, and is empty for an
      // unknown kind.
      const uint64_t begin = ar.GetPosition();
      switch (animation.kind) {
        case kAnimCamera:
          key.camera = std::make_unique<CCamera>();
          key.camera->Read(ar);
          break;
        case kAnimGroup:
          ReadMatrix(ar, key.matrix);
          break;
        case kAnimPartRef:
          ReadMatrix(ar, key.matrix);
          key.fade = Byte(ar);
          break;
        case kAnimMaterial:
          key.material = std::make_unique<CMaterial>();
          ReadMaterial(ar, *key.material);
          break;
        case kAnimSignal:
          ar >> key.signal;
          // From version 2 four more bytes follow the signal; left unread, they would be taken for
          // the next key's name.
          if (w >= kSetVersionApplyFirst) Skip(ar, sizeof(int32_t));
          break;
        default:
          // A kind this viewer does not know: the key has its name and no value.
          break;
      }
      // A material key's value is a material record, which the material's reading reported.
      if (m_hooks.recordRead && animation.kind != kAnimMaterial) {
        KvvRecordRead record;
        record.kind = KvvRecordRead::Kind::kValue;
        record.begin = begin;
        record.end = ar.GetPosition();
        record.key = &key;
        record.animationKind = animation.kind;
        record.setVersion = w;
        m_hooks.recordRead(record);
      }
    }
    if (found) set.animations.push_back(std::move(animation));
  }
  // Where each trigger lay, its kind byte first; reported once the set is linked.
  std::vector<std::pair<uint64_t, uint64_t>> triggers;
  // Triggers are read for kept animations alone, so the drops above also decide how many trigger
  // records are consumed.
  for (CAnimation& animation : set.animations) {
    CAnimEvent& trigger = animation.trigger;
    const uint64_t begin = ar.GetPosition();
    // Must run once per animation on both paths, because triggers[i] is later paired with
    // animations[i].
    const auto read = [&] { triggers.emplace_back(begin, ar.GetPosition()); };
    const uint8_t kind = Byte(ar);
    // A kind outside the known range consumes its one byte and leaves the trigger at its defaults.
    if (kind < kTriggerAtStart || kind > kTriggerId) {
      read();
      continue;
    }
    trigger.kind = kind;
    ar >> trigger.delay;
    if (w >= kSetVersionApplyFirst) ar >> trigger.idEnabled >> trigger.startId;
    switch (kind) {
      case kTriggerAfter: {
        trigger.withStart = Byte(ar);
        // An index into the kept animations: in a set of three, 0 to 2 stand and 3 becomes -1.
        ar >> trigger.after;
        // An animation outside the set is watched in vain.
        if (trigger.after < 0 || static_cast<size_t>(trigger.after) >= set.animations.size()) trigger.after = -1;
        break;
      }
      case kTriggerPick:
        trigger.pickKind = Byte(ar);
        if (trigger.pickKind == kPickGroup || trigger.pickKind == kPickPartRef) ar >> trigger.pickId;
        if (trigger.pickKind == kPickMaterial) trigger.pickMaterial = Byte(ar);
        // A pick target that is not found stays null and, unlike an animation's own target, drops
        // nothing.
        if (trigger.pickKind == kPickGroup) trigger.pickTarget = FindGroupTarget(trigger.pickId);
        if (trigger.pickKind == kPickPartRef) trigger.pickTarget = FindPartReference(trigger.pickId);
        break;
      case kTriggerApproach:
        trigger.point = CVector3F(ReadKvvVector(ar));
        trigger.direction = CVector3F(ReadKvvVector(ar));
        ar >> trigger.onEnter >> trigger.onLeave >> trigger.cone >> trigger.reach;
        break;
      case kTriggerKey:
        ar >> trigger.keyCode;
        break;
      default:
        break;
    }
    read();
  }
  set.LinkChains();
  for (size_t i = 0; m_hooks.recordRead && i < triggers.size(); ++i) {
    KvvRecordRead record;
    record.kind = KvvRecordRead::Kind::kTrigger;
    record.begin = triggers[i].first;
    record.end = triggers[i].second;
    // The list no longer grows here, so the hook gets the address of the trigger in its place in
    // the set.
    record.trigger = &set.animations[i].trigger;
    record.set = &set;
    record.setVersion = w;
    m_hooks.recordRead(record);
  }
  if (w >= kSetVersionSettings) {
    ar >> set.width >> set.height;
    ar.ReadExact(set.bytes.data(), set.bytes.size());
    ar >> set.settings;
  }
}

}  // namespace kvv
