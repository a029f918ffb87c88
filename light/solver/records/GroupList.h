#pragma once

#include <cstdint>
#include <vector>

// The light a receiving point owes to each dimming group: pairs of group id
// and weight, the light received per unit of the group's power. An id occurs
// at most once.
class CGroupList {
 public:
  // Adds the weight under the id, appending the id when new; 0 and no change
  // for a negative id or one beyond a byte.
  int Add(int32_t id, float weight);
  // light += d x the weight of the id; false when the list does not hold it.
  bool Apply(int32_t id, const float d[3], float light[3]) const;
  // The union of the lists, weights of common ids added, then every weight x scale.
  static CGroupList Merge(const std::vector<const CGroupList*>& lists, float scale);
  // A list holding a's entries then b's new ones, every weight halved.
  static CGroupList Average2(const CGroupList& a, const CGroupList& b);
  float WeightOf(int32_t id) const;
  int32_t Count() const { return static_cast<int32_t>(ids.size()); }
  void Clear();

  std::vector<uint8_t> ids;
  std::vector<float> weights;
};
