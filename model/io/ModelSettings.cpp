// The settings block of the model document file.
#include "core/geometry/ArcVersion.h"
#include "model/document/state/ModelState.h"
#include "platform/io/Archive.h"

namespace {

// Files of this format version and later hold the light set-up.
constexpr int kLightSetupVersion = 3;

}  // namespace

void CModelState::WriteSettings(CArchive& ar) const {
  ar << m_gridSpacing << m_dispGridSpacing << m_angleGrid << m_lengthGrid << m_snapDistance << m_secondDistance;
  ar << m_snapAxisY << m_snapAxisX << m_snapAxisFree << m_snapWall << m_polar;
  ar << m_lightQuality << m_lightSwitch1 << m_lightSwitch2 << m_lightTime << m_lightNorth << m_lightWindow;
}

void CModelState::ReadSettings(CArchive& ar) {
  double grid = 0.0;
  double dispGrid = 0.0;
  double angleGrid = 0.0;
  double lengthGrid = 0.0;
  double snapDistance = 0.0;
  double secondDistance = 0.0;
  uint8_t snap[5] = {};
  ar >> grid >> dispGrid >> angleGrid >> lengthGrid >> snapDistance >> secondDistance;
  for (uint8_t& flag : snap) ar >> flag;
  int32_t quality = m_lightQuality;
  int32_t switch1 = m_lightSwitch1;
  int32_t switch2 = m_lightSwitch2;
  int32_t time = m_lightTime;
  double north = m_lightNorth;
  int32_t window = m_lightWindow;
  if (ar.m_pDocument == nullptr || ar.m_pDocument->HasVersion(kLightSetupVersion)) {
    ar >> quality >> switch1 >> switch2 >> time >> north >> window;
  }
  m_gridSpacing = grid;
  m_dispGridSpacing = dispGrid;
  m_angleGrid = angleGrid;
  m_lengthGrid = lengthGrid;
  m_snapDistance = snapDistance;
  m_secondDistance = secondDistance;
  m_snapAxisY = snap[0];
  m_snapAxisX = snap[1];
  m_snapAxisFree = snap[2];
  m_snapWall = snap[3];
  m_polar = snap[4];
  m_lightQuality = quality;
  m_lightSwitch1 = switch1;
  m_lightSwitch2 = switch2;
  m_lightTime = time;
  m_lightNorth = north;
  m_lightWindow = window;
}
