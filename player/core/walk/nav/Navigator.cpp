/*
 * Sets the step sizes of walking and turns a picked point into a list of small target positions.
 * The constructor derives the steps from the scene size, and the speed setters then change the
 * move and rotate steps by level. PlanWalk chooses where to stop and how far to turn, then hands
 * the way to StraightPath or, for a zone, to CurvedPath. The paths leave out the starting point
 * and read the current steps, so a speed must be set before planning.
 */
#include "player/core/walk/nav/Navigator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/geometry/primitives/Tolerance.h"
#include "player/core/walk/arc/CornerArc.h"

namespace kvv {

namespace {

constexpr double kMoveFactor = 0.02;
constexpr double kRotateDefault = 10.0;
constexpr double kHeightFactor = 0.05;
constexpr double kRangeFactor = 2.0;
constexpr double kFixedMove = 200.0;
constexpr double kFixedHeight = 1000.0;
constexpr double kFixedRange = 20000.0;

// Move steps as parts of the range, and rotate steps in degrees, by level.
constexpr std::array<double, 7> kMoveParts = {0.00125, 0.0025, 0.005, 0.01, 0.014992504, 0.025, 0.05};
constexpr std::array<double, 7> kRotateSteps = {1.25, 2.5, 5.0, 10.0, 18.0, 30.0, 45.0};
constexpr double kOtherMovePart = 0.1;
constexpr double kOtherRotateStep = 10.0;

constexpr int kMinSteps = 5;
constexpr double kSteepView = 0.785398;  // radians: a wall seen more obliquely is walked along
constexpr double kLastLegFactor = 0.75;  // the last leg takes shorter steps
constexpr double kTightTurn = 60.0;      // degrees: sharper turns go straight to the end
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kHalf = 0.5;

bool IsLevel(int level) { return level >= 0 && level < static_cast<int>(kMoveParts.size()); }

int Nearest(double x) { return static_cast<int>(std::lround(x)); }

}  // namespace

CNavigator::CNavigator(double sceneSize) {
  if (sceneSize < 0.0) {
    moveStep = static_cast<float>(kFixedMove);
    rotateStep = static_cast<float>(kRotateDefault);
    heightStep = static_cast<float>(kFixedHeight);
    range = static_cast<float>(kFixedRange);
    return;
  }
  // A size of 10000 gives a move step of 200, a height step of 500 and a range of 20000.
  moveStep = static_cast<float>(kMoveFactor * sceneSize);
  rotateStep = static_cast<float>(kRotateDefault);
  heightStep = static_cast<float>(kHeightFactor * sceneSize);
  range = static_cast<float>(kRangeFactor * sceneSize);
}

void CNavigator::SetMoveSpeed(int level) {
  // Level 3 gives 0.01 of the range, which is the constructor's own 0.02 of the scene size, as the
  // range is twice that size. A level outside the table takes the larger fallback part.
  const double part = IsLevel(level) ? kMoveParts[static_cast<size_t>(level)] : kOtherMovePart;
  moveStep = static_cast<float>(part * range);
}

void CNavigator::SetRotateSpeed(int level) {
  rotateStep = static_cast<float>(IsLevel(level) ? kRotateSteps[static_cast<size_t>(level)] : kOtherRotateStep);
}

std::vector<CVector3D> CNavigator::StraightPath(const CVector3D& a, const CVector3D& b) const {
  // The division is cut to a whole number, so steps may be longer than moveStep: 1500 at 200 gives
  // 7 steps of about 214. A short way of 600 gives 5 steps of 120.
  const int n = std::max(kMinSteps, static_cast<int>((b - a).Length() / moveStep));
  std::vector<CVector3D> points;
  points.reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) points.push_back(a + (b - a) * (static_cast<double>(i) / n));
  return points;
}

std::vector<CVector3D> CNavigator::CurvedPath(const CVector3D& a, const CVector3D& v, const CVector3D& b) const {
  const CVector2D a2(a.x, a.y);
  const CVector2D v2(v.x, v.y);
  const CVector2D b2(b.x, b.y);
  std::vector<CVector3D> points;
  auto steps = [&](const CVector2D& from, const CVector2D& to, int n) {
    for (int i = 1; i <= n; ++i) {
      const CVector2D p = from + (to - from) * (static_cast<double>(i) / n);
      points.emplace_back(p.x, p.y, a.z);
    }
  };
  const double lastStep = kLastLegFactor * moveStep;
  CVector2D firstLeg = a2 - v2;
  CVector2D lastLeg = b2 - v2;
  // The angle at the corner v between the two legs, 180 degrees when the way runs straight on. It
  // stays 0 when a leg has no length, which leads to the direct path.
  double angle = 0.0;
  if (firstLeg.GetLength() >= kTolerance && lastLeg.GetLength() >= kTolerance) {
    angle = std::acos(std::clamp(firstLeg.GetNormalized().Dot(lastLeg.GetNormalized()), -1.0, 1.0));
  }
  if (angle < kTightTurn * kRadiansPerDegree) {
    // The count is rounded, so a stretch under half a step adds no points and the path can come
    // back empty.
    steps(a2, b2, Nearest((b2 - a2).GetLength() / lastStep));
    return points;
  }
  CCornerArc arc;
  arc.radius = heightStep;
  arc.Fit(a2, v2, b2);
  steps(a2, arc.tangent1, Nearest((arc.tangent1 - a2).GetLength() / moveStep));
  const std::vector<CVector2D> samples = arc.Sample(rotateStep * kRadiansPerDegree);
  // The end samples are skipped, as the straight legs meet the arc at its tangent points.
  for (size_t i = 1; i + 1 < samples.size(); ++i) points.emplace_back(samples[i].x, samples[i].y, a.z);
  steps(arc.tangent2, b2, Nearest((b2 - arc.tangent2).GetLength() / lastStep));
  return points;
}

std::vector<CVector3D> CNavigator::PlanWalk(const CCamera& camera, const CVector3D& hitPoint,
                                            const CVector3D& hitNormal, WalkTargetKind kind, double& turn) const {
  const CVector3D& t = camera.m_target;
  const CVector3D& n = hitNormal;
  const double h = heightStep;
  const CVector3D u = (t - hitPoint).GetUnit();
  const double c = u.Dot(n);
  const double seen = std::acos(std::clamp(c, -1.0, 1.0));
  CVector3D facing = -n;
  const CVector3D up(0.0, 0.0, 1.0);
  if (kind == WalkTargetKind::panelCell && std::abs(n.z) < kTolerance && seen > kSteepView) {
    // Picks the level direction along the wall that leads away from the walker. For n = (0, 1, 0)
    // and a walker towards +x, the cross has a positive z and up x n gives (-1, 0, 0), onwards
    // along the wall.
    facing = u.Cross(n).z < 0.0 ? n.Cross(up) : up.Cross(n);
    facing.Normalize();
  }

  CVector3D destination;
  if (kind == WalkTargetKind::zone) {
    destination = hitPoint - n * (h * kHalf);
  } else if (seen < kSteepView) {
    // Stops short of the wall on the line to the walker: with h = 500 and a view 30 degrees off
    // the normal, about 433 from the hit point.
    destination = hitPoint + u * (h * c);
  } else {
    destination = hitPoint + n * (h * kHalf);
  }

  turn = 0.0;
  if (kind != WalkTargetKind::surface && std::abs(facing.z) < kTolerance) {
    CVector3D view = t - camera.m_eye;
    view.z = 0.0;
    view.Normalize();
    CVector3D flat = facing;
    flat.Normalize();
    turn = std::acos(std::clamp(view.Dot(flat), -1.0, 1.0));
    // Signed from the view towards the facing direction: a positive turn is
    // counter-clockwise, the way the camera's yaw turns it.
    if (view.Cross(flat).z < 0.0) turn = -turn;
  }
  // The corner lies half a height step on the normal's side of the zone's quad and the destination
  // half a step on the other, so the last leg crosses the quad at right angles.
  if (kind == WalkTargetKind::zone) return CurvedPath(t, destination + n * h, destination);
  return StraightPath(t, destination);
}

}  // namespace kvv
