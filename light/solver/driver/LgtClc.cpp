/*
 * Runs a progressive radiosity calculation: it gathers the meshes and lamps of a scene, then
 * shoots light step by step until a stop rule holds. Start fills the objects, records, lamps and
 * dimming groups that Solve works on. `records` runs parallel to `objects` and `active` holds
 * indices into both, so their order and size must change together. Settings, stop requests,
 * progress and status text pass through the shared state; without one the defaults stay and
 * nothing is reported. Sums per mesh are cached during a run and tell how much energy remains.
 */
#include "light/solver/driver/LgtClc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/scene/element/ElementType.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/lamp/LampWeb.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "light/calc/Daylight.h"
#include "light/calc/QualityPreset.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/scene/LgtScene.h"
#include "light/scene/SceneCopy.h"
#include "light/solver/driver/ClcState.h"
#include "light/solver/pool/WorkPool.h"
#include "platform/os/MessagePump.h"

namespace {

// RemainingEnergy is capped at 100, so with this threshold the energy rule holds at the first
// non-negative value, which is when no direct source is left unshot.
constexpr float kFullThreshold = 100.0f;
constexpr float kNoEnergy = 100.0f;
// Both markers are negative so that every `e >= 0` test fails on them: the energy rule keeps
// running and the status line leaves the percentage out.
constexpr float kDirectUnshot = -1.0f;
constexpr float kNothingShot = -100.0f;
constexpr double kMinReference = 1e-10;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kSecondsPerHour = 3600;
constexpr float kOneDecimal = 10.0f;
constexpr float kHalf = 0.5f;

}  // namespace

// Only the daylight switches are taken from the state here; the other settings wait for
// LoadSettings.
CLgtClc::CLgtClc(CLgtScene* owner, CClcState* shared) : scene(owner), state(shared) {
  if (state != nullptr) sunOn = skyOn = static_cast<uint8_t>(state->setup.useDaylight != 0);
  groups.owner = this;
}

// Defined here, where CWorkPool is a complete type: the header only declares it, and the
// unique_ptr member needs the full type to delete the pool.
CLgtClc::~CLgtClc() = default;

// The order matters: Reset writes defaults that LoadSettings then overrides, and objects come
// before lamps so that material groups get the lower ids. InitRadiosity follows once the records
// have their places.
int32_t CLgtClc::Start() {
  Reset();
  LoadSettings();
  CollectObjects();
  CollectLamps();
  InitRadiosity(true);
  return 1;
}

// Objects, records and dimming groups are left as they are; only settings, the daylight block, the
// lamp list and the running flag go back.
void CLgtClc::Reset() {
  ResetSubdivision();
  daylight = CDaylightBlock();
  // The site keeps the time of its own meridian.
  SolarPosition(daylight.longitude, daylight.latitude, daylight.longitude, daylight.month, daylight.day, daylight.hour,
                daylight.minute, &daylight.altitude, &daylight.azimuth);
  lamps.clear();
  calculating = 0;
}

void CLgtClc::ResetSubdivision() {
  subdivByBrightness = 1;
  patchSize = 2000.0f;
  refineThreshold = 0.1f;
  refineFactor = 1.0f;
  minSpacing = 125.0f;
  uniformSpacing = 500.0f;
  subdivThreshold = 0.5f;
}

void CLgtClc::LoadSettings() {
  if (state == nullptr) return;
  CLightSetup& setup = state->setup;
  // A negative time means none was set. The current time is written back to the shared setup, so a
  // later load finds the same moment.
  if (setup.dateTime < 0) setup.dateTime = static_cast<int32_t>(clock(nullptr));
  dimming = setup.useDimming;
  sunOn = skyOn = static_cast<uint8_t>(setup.useDaylight != 0);
  dateTime = setup.dateTime;
  northAngle = setup.northAngle;
  clearness = 1.0;
  ApplyQuality(setup.quality);
  // ApplyQuality leaves these two alone, so they are the same at every quality level.
  refineThreshold = 0.1f;
  refineFactor = 1.0f;
}

void CLgtClc::ApplyQuality(int32_t level) {
  const auto extent = state != nullptr ? static_cast<float>(state->sceneBox.GetMaxSize()) : 0.0f;
  patchSize = GetCellSize(extent, level);
  uniformSpacing = GetPatchSize(extent, level);
  minSpacing = GetMinPatchSize(extent, level);
  subdivThreshold = GetSubdivThreshold(level);
  subdivByBrightness = static_cast<uint8_t>(GetSubdivByBrightness(level));
  directPrecision = GetDirectPrecision(level);
  indirectPrecision = GetIndirectPrecision(level);
  skyPrecision = GetSkyPrecision(level);
}

// The objects are borrowed pointers; the scene's panels and rooms own the meshes. Their order here
// fixes the index by which records, sums and the active list know a mesh.
void CLgtClc::CollectObjects() {
  objects.clear();
  if (scene != nullptr) {
    skyMaterial = SkyMaterial(*scene);
    for (size_t r = 0; r < scene->rooms.size(); ++r) {
      CLgtRoom* room = scene->rooms[r];
      for (size_t p = 0; p < room->panels.size(); ++p) {
        CLgtPanel* panel = room->panels[p];
        if (panel->mesh != nullptr) {
          // A panel's own mesh takes the panel's present material and texture before its groups
          // are made below; the meshes of its parts keep what they have.
          panel->mesh->mtl = panel->material;
          panel->mesh->txt = panel->texture;
          objects.push_back(panel->mesh.get());
        }
        for (size_t a = 0; a < panel->parts.size(); ++a) {
          if (panel->parts[a]->mesh != nullptr) objects.push_back(panel->parts[a]->mesh.get());
        }
      }
      if (room->molding1 != nullptr) objects.push_back(room->molding1.get());
      if (room->molding2 != nullptr) objects.push_back(room->molding2.get());
    }
  }
  // Every record starts empty again, so results of an earlier calculation and pointers into the
  // old records are gone.
  records.assign(objects.size(), CMeshClc());
  groups.owner = this;
  for (CLgtMsh* mesh : objects) {
    for (const CLgtPat& patch : mesh->patches) groups.AddMaterial(mesh->room, MaterialOf(patch));
    for (const CLgtPgn& record : mesh->pgns) groups.AddMaterial(mesh->room, MaterialOf(record));
  }
}

void CLgtClc::CollectLamps() {
  groups.owner = this;
  lamps.clear();
  if (scene == nullptr) return;
  groups.AddLamps(scene->lamps);
  sunLamp = scene->sunLamp;
  // An item without a lamp still gets an entry, which keeps `lamps` in step with the scene's item
  // list; readers must therefore test the lamp for null.
  for (const CLampItem& item : scene->lampItems) {
    CLampEntry entry;
    entry.item = item;
    if (item.lamp != nullptr) item.lamp->Calc();
    lamps.push_back(entry);
  }
}

CMaterial* CLgtClc::MaterialOf(const CLgtElement& element) const { return element.GetMtl(); }

// The null test comes first because skyMaterial may be null too, and an element without a material
// would otherwise count as sky.
bool CLgtClc::SkipSky(const CMaterial* material) const {
  return material != nullptr && material == skyMaterial && skyOn == 0;
}

void CLgtClc::BuildActiveList(int flag) {
  active.clear();
  for (size_t i = 0; i < objects.size(); ++i) {
    const CLgtMsh* mesh = objects[i];
    if (mesh->patches.empty() && mesh->pgns.empty()) continue;
    if (mesh->dspState == kDisplayHidden) {
      if (flag != 1) continue;
      // The first element answers for the whole mesh: its first patch, or its first polygon record
      // when there are no patches.
      const bool takesPart = !mesh->patches.empty() ? mesh->patches[0].active != 0 : mesh->pgns[0].active != 0;
      if (!takesPart) continue;
    }
    active.push_back(static_cast<int32_t>(i));
  }
}

void CLgtClc::BuildSunList(uint8_t flag) {
  sunPass = flag;
  BuildActiveList(1);
  std::vector<int32_t> kept;
  for (const int32_t m : active) {
    CLgtMsh* mesh = objects[static_cast<size_t>(m)];
    if (mesh->dspState != kDisplayHidden) {
      kept.push_back(m);
      continue;
    }
    CMeshClc& mc = records[static_cast<size_t>(m)];
    // The records change below in either case, so the cached sums of this mesh must not be used
    // again.
    MarkStale(m);
    if (flag == 0) {
      mc.pats.clear();
      mc.pgns.clear();
      DropQuad(m);
      continue;
    }
    mc.pats.assign(mesh->patches.size(), CElmClc());
    mc.pgns.assign(mesh->pgns.size(), CElmClc());
    for (size_t i = 0; i < mesh->patches.size(); ++i) mc.pats[i].SetPatch(mesh->patches[i]);
    for (size_t i = 0; i < mesh->pgns.size(); ++i) mc.pgns[i].SetPgn(mesh->pgns[i]);
    // An empty quadtree stays empty; one that exists is built again because its patch records have
    // just been replaced.
    if (!mc.quad.Empty()) mc.quad.Build(*mesh, mc.pats, uniformSpacing);
    kept.push_back(m);
  }
  active = std::move(kept);
}

// The refined faces live on the scene's patches, not in the record, so both places have to be
// cleared. The caller marks the sums stale.
void CLgtClc::DropQuad(int32_t m) {
  records[static_cast<size_t>(m)].quad = CLgtQuad();
  for (CLgtPat& patch : objects[static_cast<size_t>(m)]->patches) patch.refined = CLgtRefined();
}

void CLgtClc::CountElements() {
  elementTotal = 0;
  for (const int32_t i : active) {
    const CLgtMsh* mesh = objects[static_cast<size_t>(i)];
    // Hidden meshes are left out, so the total is the same whichever flag built the active list.
    if (mesh->dspState != kDisplayHidden) elementTotal += mesh->PatchCount() + mesh->PgnCount();
  }
}

void CLgtClc::ClearStop() {
  if (state != nullptr) state->stopRequest = 0;
}

int32_t CLgtClc::PumpMessages() {
  // The qualifier is needed: the bare name would find this method and recurse. The stop request is
  // read after pumping, since a handled message may have set it.
  orv::PumpMessages();
  return state != nullptr ? state->stopRequest : 0;
}

void CLgtClc::RequestRedraw() {
  if (state != nullptr) state->redrawRequest = 1;
}

// Example: 0.25 becomes 2.5, plus 0.5 is 3.0, cut to 3, giving 0.3; -0.25 gives -0.3 by the same
// path.
float RoundToTenth(float percent) {
  const float scaled = percent * kOneDecimal;
  return std::trunc(scaled > 0.0f ? scaled + kHalf : scaled - kHalf) / kOneDecimal;
}

void CLgtClc::SetStatus(int32_t running, float energy, int32_t count, int32_t seconds) {
  // Kept before the null test, so the figure is there even without a shared state.
  remainingShown = energy;
  if (state == nullptr) return;
  state->infoChanged = 1;
  std::string info = running != 0 ? "【計算中】 " : "【計算終了】 ";
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "計算回数=%d : ", count);
  info += buffer;
  if (energy >= 0.0f) {
    std::snprintf(buffer, sizeof buffer, "間接光の残りのｴﾈﾙｷﾞｰ=%5.1f%% : ", static_cast<double>(RoundToTenth(energy)));
    info += buffer;
  }
  std::snprintf(buffer, sizeof buffer, "ﾎﾟﾘｺﾞﾝ数=%d : ", scene != nullptr ? scene->PolygonCount() : 0);
  info += buffer;
  // Fields are not padded: 3725 seconds show as 1:2:5.
  std::snprintf(buffer, sizeof buffer, "計算時間=%d:%d:%d", seconds / kSecondsPerHour,
                (seconds / kSecondsPerMinute) % kSecondsPerMinute, seconds % kSecondsPerMinute);
  info += buffer;
  if (groups.refused > 0) {
    std::snprintf(buffer, sizeof buffer, " : 調光ｸﾞﾙｰﾌﾟの上限(%d)を超えた光源は調光できません", CEmtTbl::kMaxGroups);
    info += buffer;
  }
  state->info = info;
}

// Counts the sources that give light and those still unshot, then sets the reflected light against
// the reference stored in the records. A lamp that is switched off or dimmed to 0 has no drive and
// counts as neither.
float CLgtClc::RemainingEnergy(int32_t& unshotSources) {
  unshotSources = 0;
  int32_t sources = 0;
  for (const CLampEntry& entry : lamps) {
    const CLamp* lamp = entry.item.lamp;
    if (lamp == nullptr || (lamp == sunLamp && sunOn == 0)) continue;
    if (LampDrive(*lamp, groups.LampFactor(lamp)) > 0.0f) {
      ++sources;
      if (entry.shot == 0) ++unshotSources;
    }
  }
  // Each mesh's sums in its own order, then the meshes in the list's order.
  double reflected = 0.0;
  double reference = 0.0;
  for (const int32_t m : active) {
    const MeshSums& sums = SumsOf(m);
    sources += sums.sources;
    unshotSources += sums.unshotSources;
    reflected += sums.reflected;
    for (const double r : records[static_cast<size_t>(m)].refEnergy) reference += r;
  }
  // This test must precede the next, which would also hold when nothing has shot. It is true as
  // well for a scene with no sources at all, where both counts are 0.
  if (sources == unshotSources) return kNothingShot;
  if (unshotSources > 0) return kDirectUnshot;
  if (reference < kMinReference) return 0.0f;
  // Example: 30 reflected against a reference of 120 gives 25 percent; light above the reference
  // still reads as 100.
  return static_cast<float>(std::min(static_cast<double>(kNoEnergy), reflected / reference * kNoEnergy));
}

// Makes the light now waiting to be shot the 100 percent mark that RemainingEnergy measures
// against.
void CLgtClc::RefreshReference() {
  for (const int32_t m : active) records[static_cast<size_t>(m)].refEnergy = SumsOf(m).reference;
}

void CLgtClc::InvalidateSums() {
  for (MeshSums& sums : m_sums) sums.fresh = 0;
}

// The sums get their size at the first SumsOf; before that there is nothing to mark, hence the
// range test.
void CLgtClc::MarkStale(int32_t m) {
  if (static_cast<size_t>(m) < m_sums.size()) m_sums[static_cast<size_t>(m)].fresh = 0;
}

const CLgtClc::MeshSums& CLgtClc::SumsOf(int32_t m) {
  // A changed number of records discards all sums, and the new ones start stale.
  if (m_sums.size() != records.size()) m_sums.assign(records.size(), MeshSums());
  // Outside a calculation the records may have changed in any way since.
  if (calculating == 0 || m_sums[static_cast<size_t>(m)].fresh == 0) SumMesh(m);
  return m_sums[static_cast<size_t>(m)];
}

void CLgtClc::Solve(uint8_t restart, int32_t initArg) {
  calculating = 1;
  if (state != nullptr) {
    state->ratioChanged = 1;
    state->progress = 0.0f;
    state->overallProgress = 0.0f;
  }
  rayOffset = 0.2f;
  BuildActiveList(1);
  CountElements();
  BuildActiveList(0);
  // The direct rule is carried out as an energy rule below, so the caller's mode and threshold are
  // saved here and put back after the loop.
  const int32_t savedMode = stopMode;
  const float savedThreshold = energyThreshold;
  if (stopMode == kStopDirect) {
    stopMode = kStopEnergy;
    energyThreshold = kFullThreshold;
  }
  // Selected faces only: a selected wall panel's mesh shoots; any other selection keeps the last one.
  if (stopMode == kStopSelected && state != nullptr && !state->selection.empty()) {
    const auto* panel = dynamic_cast<const CLgtPanel*>(state->selection.front());
    if (panel != nullptr && panel->m_type == kTypeWalPnl && panel->mesh != nullptr) selectedObject = panel->mesh.get();
  }
  // Records are reset only when both arguments are non-zero; otherwise the run continues from the
  // light left by the last one.
  InitRadiosity(restart != 0 && initArg != 0);
  // One set of worker threads serves every shot of the run.
  m_pool = std::make_unique<CWorkPool>(threadCount);
  startTime = static_cast<int32_t>(clock(nullptr));
  ClearStop();
  // The occluders of every shot, hidden sun openings included; it pumps, so a
  // stop asked for meanwhile counts.
  BuildActiveList(1);
  BuildRayScene();
  BuildActiveList(0);
  bool go = true;
  int32_t c0 = 0;
  const float e0 = RemainingEnergy(c0);
  const float reference = e0 < 0.0f ? kNoEnergy : e0;
  int32_t i = 0;
  // Already at the goal: the loop, the final recolouring and the closing status are all skipped.
  if (stopMode == kStopEnergy && e0 >= 0.0f && e0 <= energyThreshold) {
    go = false;
  } else {
    SetStatus(1, e0, 0, 0);
  }
  const auto refresh = [this] {
    ComputeAmbient(ambientOn);
    colorMode = 2;
    ColorVertices();
  };
  while (go) {
    if (PumpMessages() != 0 && state != nullptr) {
      state->stopChanged = 1;
      state->running = 1;
    }
    if (!ChooseShooter()) break;
    // Tested after the step and before `i` grows, so a limit of 3 ends the loop after the third
    // step. A limit of 0 or less sets no bound.
    if (stopMode != kStopSelected && stopMode != kStopEnergy && stopMode != kStopTime && iterationLimit > 0 &&
        i + 1 >= iterationLimit)
      break;
    int32_t c = 0;
    const float e = RemainingEnergy(c);
    if (stopMode == kStopEnergy && e >= 0.0f && e <= energyThreshold) break;
    const auto now = static_cast<int32_t>(clock(nullptr));
    if (stopMode == kStopTime && timeLimit * kSecondsPerMinute <= static_cast<float>(now - startTime)) break;
    float t = 0.0f;
    if (stopMode == kStopEnergy) {
      const float span = reference - energyThreshold;
      // With sources unshot, progress is the share already shot, halved when indirect light must
      // follow: 1 of 4 left gives 0.75, then 0.375.
      if (c0 > 0 && c > 0) {
        t = 1.0f - static_cast<float>(c) / static_cast<float>(c0);
        if (energyThreshold < kFullThreshold) t *= kHalf;
      } else if (c0 > 0) {
        // Indirect light fills the second half: with reference 100, threshold 50 and e = 75, u is
        // 0.5 and t is 0.625; at the threshold t reaches 1. The span test avoids dividing by zero.
        const float u = span != 0.0f ? 1.0f - (e - energyThreshold) / span : 1.0f;
        t = (u * u + 1.0f) * kHalf;
      } else {
        t = e >= 0.0f && span != 0.0f ? 1.0f - (e - energyThreshold) / span : 0.0f;
      }
    }
    if (state != nullptr) {
      state->ratioChanged = 1;
      state->overallProgress = t;
    }
    SetStatus(1, e, i, now - startTime);
    if (showProgress != 0) {
      refresh();
      RequestRedraw();
    }
    ++i;
  }
  int32_t c = 0;
  const float e = RemainingEnergy(c);
  remainingAtEnd = e;
  stopMode = savedMode;
  energyThreshold = savedThreshold;
  // A stop request of 2 leaves the vertex colours as they are; the closing status is still
  // written.
  if (go && PumpMessages() != 2) refresh();
  const auto now = static_cast<int32_t>(clock(nullptr));
  if (go) SetStatus(0, e, i, now - startTime);
  if (state != nullptr) {
    state->ratioChanged = 1;
    state->progress = 0.0f;
  }
  m_pool.reset();
  // The occluders were those of this run: the scene may change before the next.
  m_rays.Clear();
  m_raysBuilt = false;
  calculating = 0;
}

int32_t CLgtClc::Calc(int32_t a, int32_t b) {
  // Only the low byte counts: 256 means no restart.
  const auto restart = static_cast<uint8_t>(a & 0xff);
  if (b < 0) {
    ReleaseRecords();
    InitRadiosity(true);
    InitAmbient(0);
    return 1;
  }
  if (b == 1) {
    // A single step borrows the count rule with a limit of 1, then restores the stored rule so
    // that later runs keep it.
    const int32_t mode = stopMode;
    const int32_t limit = iterationLimit;
    stopMode = kStopCount;
    iterationLimit = 1;
    Solve(restart, 1);
    stopMode = mode;
    iterationLimit = limit;
    return 1;
  }
  Solve(restart, 1);
  return 1;
}

// A linear search that also completes the mesh's quadtree, so it is more than a lookup. The
// pointer holds until the records are assigned anew; a mesh outside `objects` gives null.
CMeshClc* CLgtClc::RecordsOf(const CLgtMsh* mesh) {
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i] != mesh) continue;
    // Whoever reads the records finds a receiving point at every quadtree
    // vertex, and the faces of every patch.
    records[i].quad.MakePoints();
    records[i].quad.MakeOutput();
    return &records[i];
  }
  return nullptr;
}

CElmClc* CLgtClc::RecordOf(const CLgtPat* patch) {
  if (patch == nullptr) return nullptr;
  CMeshClc* mc = RecordsOf(patch->owner);
  if (mc == nullptr || patch->owner->patches.empty()) return nullptr;
  // The index is the distance from the start of the owner's array, so the patch must be the
  // element itself, not a copy. The range test covers meshes whose records were dropped.
  const auto i = static_cast<size_t>(patch - patch->owner->patches.data());
  return i < mc->pats.size() ? &mc->pats[i] : nullptr;
}

// Works as the patch lookup does, on the polygon records of the owner.
CElmClc* CLgtClc::RecordOf(const CLgtPgn* record) {
  if (record == nullptr) return nullptr;
  CMeshClc* mc = RecordsOf(record->owner);
  if (mc == nullptr || record->owner->pgns.empty()) return nullptr;
  const auto i = static_cast<size_t>(record - record->owner->pgns.data());
  return i < mc->pgns.size() ? &mc->pgns[i] : nullptr;
}
