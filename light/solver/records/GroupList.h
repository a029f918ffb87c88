#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The light a receiving point owes to each dimming group: pairs of group id
// and weight, the light received per unit of the group's power. An id occurs
// at most once. Each weight has a tint: light a group passes on by the
// surfaces it lit is coloured by them, so per channel the point owes the
// group weight x tint of its power. Direct light is untinted (1, 1, 1); the
// files keep the weights only, and a list read from one is untinted.
class CGroupList {
 public:
  using Tint = std::array<float, 3>;
  static constexpr Tint kUntinted{1.0f, 1.0f, 1.0f};

  // Adds the weight under the id, appending the id when new, the id's tint
  // becoming the weighted mean of both; 0 and no change for a negative id or
  // one beyond a byte.
  int Add(int32_t id, float weight, const Tint& tint = kUntinted);
  // light += d x the weight of the id x its tint; false when the list does not hold it.
  bool Apply(int32_t id, const float d[3], float light[3]) const;
  // The union of the lists, weights of common ids added, then every weight x scale.
  static CGroupList Merge(const std::vector<const CGroupList*>& lists, float scale);
  // A list holding a's entries then b's new ones, every weight halved.
  static CGroupList Average2(const CGroupList& a, const CGroupList& b);
  float WeightOf(int32_t id) const;
  // The tint of the entry at position i.
  const Tint& TintAt(std::size_t i) const { return i < tints.size() ? tints[i] : kUntinted; }
  int32_t Count() const { return static_cast<int32_t>(ids.size()); }
  void Clear();

  std::vector<uint8_t> ids;
  std::vector<float> weights;
  std::vector<Tint> tints;  // parallel to ids; missing ones are untinted
};
