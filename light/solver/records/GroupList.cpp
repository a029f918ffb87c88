/*
 * Keeps the light weights of dimming groups in parallel arrays that are searched from the front.
 * Merge and Average2 put their entries in through Add, which joins equal ids, so the result lists
 * each id once, in order of first appearance.
 */
#include "light/solver/records/GroupList.h"

namespace {

constexpr int32_t kMaxId = 255;
constexpr float kHalf = 0.5f;

}  // namespace

int CGroupList::Add(int32_t id, float weight, const Tint& tint) {
  // Checked before the cast to a byte, where 256 would turn into 0 and join another group.
  if (id < 0 || id > kMaxId) return 0;
  tints.resize(ids.size(), kUntinted);
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] != id) continue;
    // The tinted light of both stays: (w1 + w2) x mean = w1 x t1 + w2 x t2.
    const float sum = weights[i] + weight;
    // Weights 1 and 3 with tints 1 and 0.5 give (1 + 1.5) / 4 = 0.625. A sum of 0 has no mean, so
    // the old tint stays.
    if (sum != 0.0f && tint != tints[i]) {
      for (size_t c = 0; c < 3; ++c) tints[i][c] = (weights[i] * tints[i][c] + weight * tint[c]) / sum;
    }
    weights[i] = sum;
    return 1;
  }
  ids.push_back(static_cast<uint8_t>(id));
  weights.push_back(weight);
  tints.push_back(tint);
  return 1;
}

bool CGroupList::Apply(int32_t id, const float d[3], float light[3]) const {
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] != id) continue;
    const Tint& tint = TintAt(i);
    for (size_t c = 0; c < 3; ++c) light[c] += d[c] * weights[i] * tint[c];
    return true;
  }
  return false;
}

CGroupList CGroupList::Merge(const std::vector<const CGroupList*>& lists, float scale) {
  CGroupList out;
  for (const CGroupList* list : lists) {
    for (size_t i = 0; i < list->ids.size(); ++i) out.Add(list->ids[i], list->weights[i], list->TintAt(i));
  }
  // The tints are weighted means, which a common scale leaves as they are.
  for (float& w : out.weights) w *= scale;
  return out;
}

CGroupList CGroupList::Average2(const CGroupList& a, const CGroupList& b) { return Merge({&a, &b}, kHalf); }

float CGroupList::WeightOf(int32_t id) const {
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == id) return weights[i];
  }
  return 0.0f;
}

void CGroupList::Clear() {
  ids.clear();
  weights.clear();
  tints.clear();
}
