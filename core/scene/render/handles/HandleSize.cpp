#include "core/scene/render/handles/HandleSize.h"

#include "core/scene/render/camera/Camera.h"

namespace {

// A handle unit is this fraction of the view's half extent unless the
// modelling engine set another.
constexpr double kDefaultHandleFraction = 0.025;
// The eye distance at which a fixed-distance camera draws handles at their
// plain size.
constexpr double kHandleScaleDistance = 5000.0;
constexpr double kHandleLengthUnits = 2.0;

double g_handleFraction = kDefaultHandleFraction;

}  // namespace

void SetHandleFraction(double fraction) { g_handleFraction = fraction; }

double GetHandleFraction() { return g_handleFraction; }

double GetHandleUnit(const CCamera& camera) {
  return g_handleFraction * camera.GetScale(kHandleScaleDistance) * camera.m_targetExtent;
}

double GetHandleLength(const CCamera& camera) { return kHandleLengthUnits * GetHandleUnit(camera); }
