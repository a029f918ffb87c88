/*
 * Moves the input settings and light set-up between CModelState and an archive as a bare run of
 * values without tags or lengths. The order of the writes is therefore the format, and the reader
 * must mirror it.
 */
#include "model/io/ModelSettings.h"

#include "core/geometry/ArcVersion.h"
#include "model/document/state/ModelState.h"
#include "platform/io/Archive.h"

namespace {

// Files of this format version and later hold the light set-up.
constexpr int kLightSetupVersion = 3;

}  // namespace

void WriteModelSettings(CArchive& ar, const CModelState& state) {
  // The members' types choose the stored widths, while the reader's locals choose the widths read,
  // so both must change together.
  ar << state.m_gridSpacing << state.m_dispGridSpacing << state.m_angleGrid << state.m_lengthGrid
     << state.m_snapDistance << state.m_secondDistance;
  ar << state.m_snapAxisY << state.m_snapAxisX << state.m_snapAxisFree << state.m_snapWall << state.m_polar;
  ar << state.m_lightQuality << state.m_lightSwitch1 << state.m_lightSwitch2 << state.m_lightTime << state.m_lightNorth
     << state.m_lightWindow;
}

void ReadModelSettings(CArchive& ar, CModelState& state) {
  // Everything is read into locals first, so an exception midway leaves the state untouched.
  double grid = 0.0;
  double dispGrid = 0.0;
  double angleGrid = 0.0;
  double lengthGrid = 0.0;
  double snapDistance = 0.0;
  double secondDistance = 0.0;
  uint8_t snap[5] = {};
  ar >> grid >> dispGrid >> angleGrid >> lengthGrid >> snapDistance >> secondDistance;
  for (uint8_t& flag : snap) ar >> flag;
  // Seeded from the state, so the assignments below change nothing when the block is skipped.
  int32_t quality = state.m_lightQuality;
  int32_t switch1 = state.m_lightSwitch1;
  int32_t switch2 = state.m_lightSwitch2;
  int32_t time = state.m_lightTime;
  double north = state.m_lightNorth;
  int32_t window = state.m_lightWindow;
  // Without a document record the block is expected. In a version 2 file the part count comes
  // next, and reading on would consume it.
  if (ar.m_pDocument == nullptr || ar.m_pDocument->HasVersion(kLightSetupVersion)) {
    ar >> quality >> switch1 >> switch2 >> time >> north >> window;
  }
  state.m_gridSpacing = grid;
  state.m_dispGridSpacing = dispGrid;
  state.m_angleGrid = angleGrid;
  state.m_lengthGrid = lengthGrid;
  state.m_snapDistance = snapDistance;
  state.m_secondDistance = secondDistance;
  // Indices follow the write order, Y before X.
  state.m_snapAxisY = snap[0];
  state.m_snapAxisX = snap[1];
  state.m_snapAxisFree = snap[2];
  state.m_snapWall = snap[3];
  state.m_polar = snap[4];
  state.m_lightQuality = quality;
  state.m_lightSwitch1 = switch1;
  state.m_lightSwitch2 = switch2;
  state.m_lightTime = time;
  state.m_lightNorth = north;
  state.m_lightWindow = window;
}
