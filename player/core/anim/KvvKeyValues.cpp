/*
 * Computes the camera or material for a moment between two keys by running the blended quantities
 * through separate splines. The current and the next key have to be present, while the outer two
 * may be null. Both functions start from a copy of the current key, so whatever is not blended
 * comes from it. Playback calls them while baking its frames, not while stepping.
 */
#include "player/core/anim/KvvKeyValues.h"

namespace kvv {

namespace {

// The bundle of one quantity of the four keys; a missing key gives a missing quantity.
template <typename Key, typename T, typename Of>
KeyBundle<T> Quantities(const KeyBundle<Key>& keys, T (&values)[4], Of of) {
  // The order is that of the returned bundle, which is filled by position. Its pointers lead into
  // the caller's array, which has to live until the spline has been evaluated.
  const Key* all[4] = {keys.p1, keys.p2, keys.p0, keys.p3};
  for (int i = 0; i < 4; ++i)
    if (all[i] != nullptr) values[i] = of(*all[i]);
  return {&values[0], &values[1], keys.p0 != nullptr ? &values[2] : nullptr, keys.p3 != nullptr ? &values[3] : nullptr};
}

}  // namespace

std::unique_ptr<CCamera> CameraBetween(const KeyBundle<CCamera>& keys, double t) {
  auto camera = std::make_unique<CCamera>(*keys.p1);
  CVector3D targets[4];
  CVector3D directions[4];
  double distances[4] = {};
  double angles[4] = {};
  const CVector3D target = SplineVector(Quantities(keys, targets, [](const CCamera& c) { return c.m_target; }), t);
  const CVector3D direction = SplineDirection(Quantities(keys, directions,
                                                         [](const CCamera& c) {
                                                           CVector3D d = c.m_target - c.m_eye;
                                                           // Unit length keeps a distant key from weighing
                                                           // more: eyes 10 and 1000 away from their targets
                                                           // count alike.
                                                           d.Normalize();
                                                           return d;
                                                         }),
                                              t);
  const double distance = Spline(Quantities(keys, distances, [](const CCamera& c) { return c.m_eyeDistance; }), t);
  const double angle = Spline(Quantities(keys, angles, [](const CCamera& c) { return c.m_viewAngle; }), t);
  camera->m_target = target;
  // With the target at the origin, direction (0, 0, -1) and a current distance of 100, the eye
  // lands at (0, 0, 100).
  camera->m_eye = target - direction * keys.p1->m_eyeDistance;
  camera->m_eyeDistance = distance;
  camera->m_viewAngle = angle;
  int keep = -1;
  int keepHeight = -1;
  camera->SetSize(&keep, &keepHeight);
  return camera;
}

std::unique_ptr<CMaterial> MaterialBlend(const KeyBundle<CMaterial>& keys, float t) {
  auto material = std::make_unique<CMaterial>(*keys.p1);
  material->ramp.reset();
  material->sample.reset();
  CColor colors[4];
  material->color = SplineColor(Quantities(keys, colors, [](const CMaterial& m) { return m.color; }), t);
  using Factor = float CMaterial::*;
  for (const Factor factor : {&CMaterial::reflectance, &CMaterial::gloss, &CMaterial::specular,
                              &CMaterial::transparency, &CMaterial::emission, &CMaterial::extraFactor}) {
    float values[4] = {};
    (*material).*factor = Spline(Quantities(keys, values, [factor](const CMaterial& m) { return m.*factor; }), t);
  }
  // Flags do not depend on t: 0 followed by 2 gives 2 and 3 followed by 2 gives 3, all the way
  // between the keys.
  for (size_t i = 0; i < material->flags.size(); ++i)
    material->flags[i] = keys.p1->flags[i] != 0 ? keys.p1->flags[i] : keys.p2->flags[i];
  return material;
}

}  // namespace kvv
