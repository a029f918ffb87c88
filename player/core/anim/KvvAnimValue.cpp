/*
 * Takes the state of live scene elements into animation keys and writes key values to an archive.
 * The kind selects which target member and which key fields are used, and the target is checked
 * before it is read. Capturing mirrors what playback does when it applies a frame, so a change in
 * how a value is stored has to be made on both sides.
 */
#include "player/core/anim/KvvAnimValue.h"

#include "platform/io/Archive.h"
#include "player/core/scene/KvvParts.h"

namespace kvv {

namespace {

constexpr int32_t kSignalEnd = -1;  // the four bytes after a signal's number

CMatrix3D ToMatrix(const std::array<double, CMatrix3D::kSize>& values) {
  CMatrix3D matrix;
  matrix.m = values;
  return matrix;
}

}  // namespace

bool AcceptsValue(int32_t kind, const CAnimTarget& target) {
  switch (kind) {
    case kAnimCamera:
      return target.camera != nullptr;
    case kAnimGroup:
      // The pointer alone is not enough: a CShapeGroup of another type is refused.
      return target.group != nullptr && target.group->type == kTypeGrp;
    case kAnimPartRef:
      return target.reference != nullptr;
    case kAnimMaterial:
      return target.material != nullptr;
    case kAnimSignal:
      return true;
    default:
      return false;
  }
}

int CaptureValue(int32_t kind, CAnimKey& key, const CAnimTarget& target) {
  if (!AcceptsValue(kind, target)) return 0;
  switch (kind) {
    case kAnimCamera:
      if (key.camera && key.camera->IsSame(*target.camera) != 0) return 0;
      if (!key.camera) key.camera = std::make_unique<CCamera>();
      key.camera->Copy(*target.camera);
      key.camera->m_name = target.camera->m_name;
      return 1;
    case kAnimGroup: {
      // The value is the group's transform relative to its pivot frame.
      const CMatrix3D& pivot = target.group->pivot;
      // The comparison is exact, so rounding in the inverse can make a second capture of an
      // unmoved group answer 1 again.
      if ((ToMatrix(key.matrix) * pivot).m == target.group->local.m) return 0;
      CMatrix3D inverse;
      pivot.Inverse(inverse);
      // Playback multiplies the key's matrix by the pivot, which gives local back. A group resting
      // on its pivot frame stores the identity.
      key.matrix = (target.group->local * inverse).m;
      return 1;
    }
    case kAnimPartRef:
      key.matrix = target.reference->placement.m;
      key.fade = target.reference->Hidden() ? kTransparencyHidden : 0;
      return 0;
    case kAnimMaterial: {
      if (key.material && key.material->IsEqual(target.material) != 0) return 0;
      auto copy = std::make_unique<CMaterial>(*target.material);
      // The key needs neither: MaterialBlend clears both, and playback keeps the target's own
      // sample.
      copy->ramp.reset();
      copy->sample.reset();
      key.material = std::move(copy);
      return 1;
    }
    default:
      return 1;  // a signal keeps its number
  }
}

std::unique_ptr<CAnimKey> CreateValueFrom(int32_t kind, const CAnimTarget& target) {
  if (!AcceptsValue(kind, target)) return nullptr;
  auto key = std::make_unique<CAnimKey>();
  // The answer is ignored because 0 can also mean that the new key's default already equals the
  // target.
  CaptureValue(kind, *key, target);
  return key;
}

void WriteValue(CArchive& ar, int32_t kind, const CAnimKey& key) {
  switch (kind) {
    case kAnimCamera:
      // A key without a camera writes nothing, not even a marker.
      if (key.camera) key.camera->Write(ar);
      return;
    case kAnimGroup:
      for (double value : key.matrix) ar << value;
      return;
    case kAnimPartRef:
      for (double value : key.matrix) ar << value;
      ar << key.fade;
      return;
    case kAnimMaterial:
      if (key.material) key.material->Write(ar);
      return;
    case kAnimSignal:
      ar << key.signal << kSignalEnd;
      return;
    default:
      return;
  }
}

}  // namespace kvv
