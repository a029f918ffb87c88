#include "core/scene/render/camera/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Tolerance.h"
#include "platform/io/Archive.h"

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

// Fixed clip planes, and the factors of the scene size with automatic clipping.
constexpr double kFixedNear = 250.0;
constexpr double kFixedFar = 40000.0;
constexpr double kAutoNearFactor = 0.01;
constexpr double kAutoFarFactor = 4.0;
constexpr double kAutoFixedDistanceFactor = 0.005;

// Turning by the pointer, and the steepest view it allows (85 degrees).
constexpr double kOrbitRadiansPerPixel = 0.007853981633974483;
constexpr double kOrbitElevationLimit = 1.4835298641951802;

// An aspect below this is not a viewport's and counts as 1.
constexpr double kMinAspect = 0.001;
constexpr double kSquareAspect = 1.0;

// Fitting puts the eye at 1.5 box sizes and keeps near and far around it.
constexpr double kFitEyeDistance = 1.5;
constexpr double kFitNearFactor = 0.5;
constexpr double kFitFarFactor = 1.5;
constexpr double kFitParallelHalfHeight = 0.5;

// Perspective projection divides by at least this depth, so points at or
// behind the eye stay finite.
constexpr double kMinViewDepth = 0.001;

// Depths of ViewToWorld, as fractions of the clip range.
constexpr double kNearDepth = 0.0;
constexpr double kFarDepth = 1.0;

struct ViewPreset {
  CVector3D eye;
  CVector3D target;
  CVector3D up;
  bool perspective;
};

constexpr double kPresetHalfHeight = 7500.0;
constexpr CVector3D kUpZ{0.0, 0.0, 1.0};
constexpr CVector3D kUpY{0.0, 1.0, 0.0};
constexpr CVector3D kOrigin{};
constexpr CVector3D kFrontAbove{0.0, -15000.0, 10000.0};
constexpr double kPresetDistance = 10000.0;

const std::array<ViewPreset, kViewCount> kPresets = {{
    {kFrontAbove, kOrigin, kUpZ, false},                   // kViewDefault
    {kFrontAbove, kOrigin, kUpZ, false},                   // kViewParallel
    {kFrontAbove, {0.0, 0.0, 1500.0}, kUpZ, true},         // kViewPerspective
    {{0.0, 0.0, kPresetDistance}, kOrigin, kUpY, false},   // kViewTop
    {{0.0, 0.0, -kPresetDistance}, kOrigin, kUpY, false},  // kViewBottom
    {{-kPresetDistance, 0.0, 0.0}, kOrigin, kUpZ, false},  // kViewLeft
    {{kPresetDistance, 0.0, 0.0}, kOrigin, kUpZ, false},   // kViewRight
    {{0.0, -kPresetDistance, 0.0}, kOrigin, kUpZ, false},  // kViewFront
    {{0.0, kPresetDistance, 0.0}, kOrigin, kUpZ, false},   // kViewBack
}};

// Copies keep the first presets and fall back to the plain view of their
// projection for the others.
int CopiedViewType(int type, uint8_t perspective) {
  if (type >= kViewParallel && type <= kViewLeft) return type;
  return perspective ? kViewPerspective : kViewParallel;
}

template <typename Real>
struct ScreenPoint {
  Real x;
  Real y;
  Real depth;
};

// Window position and depth of an eye-space point, in the precision of Real.
template <typename Real>
ScreenPoint<Real> ProjectEyePoint(const CCamera& camera, Real x, Real y, Real z) {
  Real depth = -z;
  if (camera.m_perspective) {
    const Real scale = static_cast<Real>(camera.m_near) / std::max(depth, static_cast<Real>(kMinViewDepth));
    x *= scale;
    y *= scale;
    depth /= static_cast<Real>(camera.m_far - camera.m_near);
  }
  const Real half = static_cast<Real>(0.5);
  const Real width = static_cast<Real>(camera.m_width);
  const Real height = static_cast<Real>(camera.m_height);
  const Real viewWidth = 2 * static_cast<Real>(camera.m_halfWidth);
  const Real viewHeight = 2 * static_cast<Real>(camera.m_halfHeight);
  return {width * x / viewWidth + width * half, height * half - height * y / viewHeight, depth};
}

}  // namespace

CCamera::CCamera(const CCamera& other) { Copy(other); }

CCamera& CCamera::operator=(const CCamera& other) {
  if (this != &other) Copy(other);
  return *this;
}

int CCamera::SetView(int type) {
  m_viewAngle = kDefaultViewAngle;
  UpdateClip();
  m_target = kOrigin;
  m_perspective = 0;
  m_viewType = type;
  if (type >= 0 && type < kViewCount) {
    const ViewPreset& preset = kPresets[static_cast<size_t>(type)];
    m_eye = preset.eye;
    m_target = preset.target;
    m_up = preset.up;
    if (preset.perspective) {
      m_perspective = 1;
    } else {
      m_halfHeight = kPresetHalfHeight;
    }
  }
  m_eyeDistance = (m_target - m_eye).Length();
  return 1;
}

void CCamera::SetSize(int* width, int* height) {
  if (*width < 0) *width = m_width;
  if (*height < 0) *height = m_height;
  m_width = *width;
  m_height = *height;
  m_aspect = m_height > 0 ? static_cast<double>(m_width) / m_height : kSquareAspect;
  if (m_aspect < kMinAspect) m_aspect = kSquareAspect;
  UpdateViewVolume();
}

void CCamera::UpdateViewVolume() {
  if (m_perspective) {
    const double slope = std::tan(m_viewAngle * 0.5 * kDegreesToRadians);
    m_halfHeight = slope * m_near;
    m_halfWidth = m_halfHeight * m_aspect;
    m_targetExtent = slope * (m_target - m_eye).Length();
  } else {
    m_halfWidth = m_halfHeight * m_aspect;
    m_targetExtent = m_halfWidth;
  }
}

void CCamera::SetMatrix(const CMatrix3D& matrix) {
  m_viewMatrix = matrix;
  matrix.Inverse(m_inverseMatrix);
}

void CCamera::Fit(const CBox3D& box) {
  const double size = box.GetMaxSize();
  const CVector3D view = m_eye - m_target;
  if (m_aspect < kMinAspect || view.Length() < kTolerance || size < kTolerance) return;
  // The eye keeps its direction from the target, at 1.5 box sizes for the
  // default view angle; a view angle zoomed narrower or wider moves the eye
  // as far as the box then needs to show as large, so that fitting after a
  // zoom still shows the whole box.
  double distance = kFitEyeDistance * size;
  if (m_perspective) {
    const double slope = std::tan(m_viewAngle * 0.5 * kDegreesToRadians);
    if (slope >= kTolerance) distance *= std::tan(kDefaultViewAngle * 0.5 * kDegreesToRadians) / slope;
  }
  m_target = box.GetCenter();
  m_eye = m_target + view.GetUnit(distance);
  m_eyeDistance = (m_target - m_eye).Length();
  UpdateClip();
  m_near = std::min(m_near, kFitNearFactor * m_eyeDistance);
  m_far = std::max(m_far, kFitFarFactor * m_eyeDistance);
  if (!m_perspective) m_halfHeight = kFitParallelHalfHeight * size;
  // Looking round from a fixed distance, the view is taken from that
  // distance ahead of the eye (GetViewPoint): eye and target move on so
  // that the view point, not a point beside the box's centre, is where the
  // fit puts the eye.
  if (m_fixedDistance) {
    const CVector3D step = view.GetUnit(m_eyeDistance - m_fixedDistanceValue);
    m_eye += step;
    m_target += step;
  }
  UpdateViewVolume();
}

void CCamera::Pan(int dx, int dy, int dz) {
  // Without a viewport a pixel has no world length; moving would make the
  // eye and target infinite.
  if (m_width <= 0) return;
  const double pixel = 2.0 * m_targetExtent / m_width;
  const CVector3D offset = (GetAxis(0) * -dx + GetAxis(1) * dy + GetAxis(2) * dz) * pixel;
  m_eye += offset;
  m_target += offset;
}

void CCamera::TurnAboutTarget(double dA, double dE) {
  CVector3D v = m_eye - m_target;
  double azimuth, elevation;
  v.GetAngles(azimuth, elevation);
  if (elevation - dE > kOrbitElevationLimit) dE = elevation - kOrbitElevationLimit;
  if (elevation - dE < -kOrbitElevationLimit) dE = elevation + kOrbitElevationLimit;
  // Into the x-z plane, down by dE there, and back out turned by dA.
  CMatrix3D turn;
  turn.RotateZ(-azimuth);
  turn.RotateY(dE);
  turn.RotateZ(azimuth + dA);
  v.Rotate(turn);
  m_eye = m_target + v;
}

void CCamera::Orbit(double dx, double dy) {
  if (m_viewType != kViewParallel && m_viewType != kViewPerspective) return;
  TurnAboutTarget(-dx * kOrbitRadiansPerPixel, -dy * kOrbitRadiansPerPixel);
}

void CCamera::Walk(double turn, double advance) {
  // As in Pan: without a viewport a pixel has no world length.
  if (m_width > 0) {
    const double length = 2.0 * m_targetExtent / m_width * advance;
    const CVector3D backward = GetAxis(2);
    const CVector3D step(length * backward.x, length * backward.y, 0.0);
    m_eye += step;
    m_target += step;
  }
  if (m_viewType == kViewParallel || m_viewType == kViewPerspective) {
    TurnAboutTarget(turn * kOrbitRadiansPerPixel, 0.0);
  }
}

void CCamera::SetWalk(bool walk) {
  if (walk && !m_fixedDistance) {
    const CVector3D eye = GetViewPoint();
    const CVector3D ahead = m_target - m_eye;
    if (ahead.Length() >= kTolerance) {
      const CVector3D step = ahead.GetUnit(m_fixedDistanceValue) + eye - m_target;
      m_eye += step;
      m_target += step;
    }
  }
  m_fixedDistance = walk ? 1 : 0;
}

int CCamera::UpdateClip() {
  if (!m_autoClip) {
    m_near = kFixedNear;
    m_far = kFixedFar;
    return 0;
  }
  m_near = kAutoNearFactor * m_sceneSize;
  m_far = kAutoFarFactor * m_sceneSize;
  m_fixedDistanceValue = kAutoFixedDistanceFactor * m_sceneSize;
  return 1;
}

CVector3D CCamera::GetViewPoint() const {
  const double distance = m_fixedDistance ? m_fixedDistanceValue : m_eyeDistance;
  return m_target + (m_eye - m_target).GetUnit(distance);
}

double CCamera::GetScale(double x) const {
  if (m_fixedDistance && m_eyeDistance >= kTolerance) return x / m_eyeDistance;
  return 1.0;
}

CVector3D CCamera::WorldToScreen(const CVector3D& point) const { return EyeToScreen(m_viewMatrix.Transform(point)); }

CVector3D CCamera::EyeToScreen(const CVector3D& eye) const {
  const ScreenPoint<double> s = ProjectEyePoint(*this, eye.x, eye.y, eye.z);
  return {s.x, s.y, s.depth};
}

CVector3F CCamera::WorldToView(const CVector3F& point) const {
  const CVector3F v = m_viewMatrix.Transform(point);
  const ScreenPoint<float> s = ProjectEyePoint(*this, v.x, v.y, v.z);
  return {s.x, s.y, s.depth};
}

CVector3D CCamera::ViewToWorld(const CVector3D& point) const {
  double x = (point.x - m_width * 0.5) * 2.0 * m_halfWidth / m_width;
  double y = -(point.y - m_height * 0.5) * 2.0 * m_halfHeight / m_height;
  const double depth = point.z * (m_far - m_near);
  if (m_perspective) {
    x *= depth / m_near;
    y *= depth / m_near;
  }
  return m_inverseMatrix.Transform(CVector3D(x, y, -depth));
}

CLine3D CCamera::ScreenToWorld(const CVector2D& point) const {
  if (m_perspective) return {GetViewPoint(), ViewToWorld({point.x, point.y, kFarDepth})};
  const CVector3D start = ViewToWorld({point.x, point.y, kNearDepth});
  return {start, start + (m_target - m_eye)};
}

void CCamera::Copy(const CCamera& other) {
  m_name = other.m_name;
  m_perspective = other.m_perspective;
  m_fixedDistance = other.m_fixedDistance;
  m_viewType = CopiedViewType(other.m_viewType, other.m_perspective);
  m_eyeDistance = other.m_eyeDistance;
  m_viewAngle = other.m_viewAngle;
  m_near = other.m_near;
  m_far = other.m_far;
  m_halfHeight = other.m_halfHeight;
  m_eye = other.m_eye;
  m_target = other.m_target;
  m_up = other.m_up;
  m_autoClip = other.m_autoClip;
  m_sceneSize = other.m_sceneSize;
  m_fixedDistanceValue = other.m_fixedDistanceValue;
  m_halfWidth = m_aspect * m_halfHeight;
}

int CCamera::IsSame(const CCamera& other) const {
  const bool same = m_name == other.m_name && m_halfWidth == other.m_halfWidth && IsSameView(other) != 0;
  return same ? 1 : 0;
}

int CCamera::IsSameView(const CCamera& other) const {
  const bool same = m_perspective == other.m_perspective && m_fixedDistance == other.m_fixedDistance &&
                    m_eyeDistance == other.m_eyeDistance && m_viewAngle == other.m_viewAngle &&
                    m_near == other.m_near && m_far == other.m_far && m_halfHeight == other.m_halfHeight &&
                    m_eye == other.m_eye && m_target == other.m_target && m_up == other.m_up;
  return same ? 1 : 0;
}

void CCamera::Write(CArchive& ar, const std::string& name) const {
  ar << kRecordMarker << kArcRecordEnd << name;
  ar << m_perspective << m_fixedDistance << static_cast<int32_t>(m_viewType);
  ar << m_eyeDistance << m_viewAngle << m_near << m_far << m_halfWidth << m_halfHeight;
  ar << m_eye << m_target << m_up;
  ar << kRecordMarker;
}

CCamera::Record CCamera::ReadRecord(CArchive& ar) {
  Record record;
  uint8_t marker = 0;
  int32_t recordEnd = 0;
  ar >> marker >> recordEnd >> record.name;
  ar >> record.perspective >> record.fixedDistance >> record.viewType;
  ar >> record.eyeDistance >> record.viewAngle >> record.nearClip >> record.farClip;
  ar >> record.halfWidth >> record.halfHeight;
  ar >> record.eye >> record.target >> record.up;
  SkipRecordClose(ar);
  return record;
}

void CCamera::SetRecord(const Record& record) {
  m_name = record.name;
  m_perspective = record.perspective;
  m_fixedDistance = record.fixedDistance;
  m_viewType = record.viewType;
  m_eyeDistance = record.eyeDistance;
  m_viewAngle = record.viewAngle;
  m_near = record.nearClip;
  m_far = record.farClip;
  m_halfWidth = record.halfWidth;
  m_halfHeight = record.halfHeight;
  m_eye = record.eye;
  m_target = record.target;
  m_up = record.up;
}

void CCamera::Read(CArchive& ar) { SetRecord(ReadRecord(ar)); }
