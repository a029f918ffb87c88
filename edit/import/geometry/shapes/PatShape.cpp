/*
 * Decides whether a patch can be drawn as a plain quadrilateral and finds its corners. GetPatQuad
 * first checks the patch's segment indices, then asks ChkSegLin about the four segments unless the
 * surface holds light values, and finally reads the corners from the shared points.
 */
#include "edit/import/geometry/shapes/PatShape.h"

#include <cmath>

#include "core/geometry/primitives/Tolerance.h"
#include "edit/import/geometry/math/FncVct.h"

int ChkSegLin(const SRF_SEG& seg, const std::vector<CVector3D>& points) {
  constexpr int kMinCurvedDivision = 2;
  if (seg.kind == 0 || seg.div < kMinCurvedDivision) return 1;
  const auto count = static_cast<int32_t>(points.size());
  if (seg.start < 0 || seg.start >= count || seg.end < 0 || seg.end >= count) return 0;
  const CVector3D& s = points[static_cast<size_t>(seg.start)];
  CVector3D chord = points[static_cast<size_t>(seg.end)] - s;
  CVector3D d1 = seg.c1 - s;
  CVector3D d2 = seg.c2 - s;
  NrmVct(chord);
  NrmVct(d1);
  NrmVct(d2);
  // Unit directions are compared, so where a control point sits along the chord does not matter:
  // for a chord (3,0,0), c1 at an offset of (1,0,0) gives (1,0,0) and matches.
  auto same = [&](const CVector3D& d) {
    return std::fabs(d.x - chord.x) < kTolerance && std::fabs(d.y - chord.y) < kTolerance &&
           std::fabs(d.z - chord.z) < kTolerance;
  };
  return same(d1) && same(d2) ? 1 : 0;
}

int GetPatQuad(const SRF_PAT& pat, std::array<float, 12>& quad) {
  if (!IsPat(&pat) || pat.owner == nullptr || pat.owner->owner == nullptr) return 0;
  const SRF& srf = *pat.owner->owner;
  const auto segCount = static_cast<int32_t>(srf.seg.size());
  for (int32_t s : pat.seg) {
    if (s < 0 || s >= segCount) return 0;
  }
  if (!srf.rad) {
    for (int32_t s : pat.seg) {
      if (!ChkSegLin(srf.seg[static_cast<size_t>(s)], srf.pp)) return 0;
    }
  }
  const auto count = static_cast<int32_t>(srf.pp.size());
  auto put = [&](int slot, int32_t index) {
    if (index < 0 || index >= count) return false;
    const CVector3D& p = srf.pp[static_cast<size_t>(index)];
    quad[static_cast<size_t>(3 * slot)] = static_cast<float>(p.x);
    quad[static_cast<size_t>(3 * slot + 1)] = static_cast<float>(p.y);
    quad[static_cast<size_t>(3 * slot + 2)] = static_cast<float>(p.z);
    return true;
  };
  // With both directions 1 the corners run round the outline: s0 start, s0 end, s1 end, s1 start.
  // The first bad point index stops the chain, and corners already written stay in `quad`.
  const SRF_SEG& s0 = srf.seg[static_cast<size_t>(pat.seg[0])];
  const SRF_SEG& s1 = srf.seg[static_cast<size_t>(pat.seg[1])];
  const bool forward0 = pat.dir[0] == 1;
  const bool forward1 = pat.dir[1] == 1;
  const bool ok = put(0, forward0 ? s0.start : s0.end) && put(1, forward0 ? s0.end : s0.start) &&
                  put(2, forward1 ? s1.end : s1.start) && put(3, forward1 ? s1.start : s1.end);
  return ok ? 1 : 0;
}
