#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "light/scene/LampItem.h"
#include "light/solver/display/LgtDsp.h"
#include "light/solver/driver/EmtTbl.h"
#include "light/solver/exchange/LgtQuad.h"
#include "light/solver/exchange/LgtSrcTbl.h"
#include "light/solver/exchange/RayScene.h"
#include "light/solver/exchange/SrcFrame.h"
#include "light/solver/records/ElmClc.h"

class CLamp;
class CLgtElement;
class CLgtMsh;
class CLgtPat;
class CLgtPgn;
class CLgtScene;
class CMaterial;
class CTexture;
class CWorkPool;
struct CClcState;

// The daylight defaults of a reset calculation: a site at 0 degrees north and
// east at noon on the first of January, with the sun's place then.
struct CDaylightBlock {
  double altitude = 0.0;  // radians
  double azimuth = 0.0;   // radians, 0 south, positive towards the west
  double northAngle = 0.0;
  double clearness = 1.0;
  double latitude = 0.0;
  double longitude = 0.0;
  int month = 1;
  int day = 1;
  int hour = 12;
  int minute = 0;
};

// A percentage rounded to one decimal, halves away from zero, as the status texts show it.
float RoundToTenth(float percent);

// The calculation records of one light mesh, one per patch and polygon record.
struct CMeshClc {
  std::vector<CElmClc> pats;
  std::vector<CElmClc> pgns;
  std::array<double, 3> refEnergy{};  // area x unshot light of its receivers
  CLgtQuad quad;                      // the refined elements of its patches
};

// A lamp of the document as the calculation shoots it.
struct CLampEntry {
  int32_t shot = 0;
  CLampItem item;
};

// One element of a shot: a lamp, a patch of a coplanar batch or a polygon face.
struct CSrcElm {
  CSrcFrame frame;
  float area = 1.0f;
  std::array<float, 3> power{};
  double halfX = 0.0;
  double halfY = 0.0;
  std::vector<CVector3D> corners;              // in the frame, clockwise seen from +z
  std::vector<std::array<double, 2>> samples;  // sample offsets on the element, by level
  std::vector<int32_t> levelStart;             // first sample of each level, then the end
  double size = 0.0;
  // A polygon source: its faces in the frame, the distance within which a
  // point sums them, beyond it the direction table; point-like when the
  // faces turn away from the frame's plane.
  std::vector<std::vector<CVector3D>> faces;
  // Each face's share of the power per channel, from the mean light its
  // vertices have still to shoot; empty: every face shoots the power alike.
  std::vector<std::array<float, 3>> faceWeights;
  double reach = 0.0;
  std::shared_ptr<const CLgtSrcTbl> table;
  uint8_t pointLike = 0;
  // A reflecting element passes on the light of the dimming groups that lit
  // it: per group, the share of its power that is that group's light, per
  // unit of the group's power, tinted per channel. A receiver books its form
  // factor times each.
  CGroupList groups;
};

// The progressive-refinement radiosity of one light document: the objects
// and lamps it works on, the settings and stop rules, the dimming groups and
// display mapping, and the driver that shoots the brightest source again and
// again, pumping the host's messages between shots.
class CLgtClc {
 public:
  // Stop modes.
  static constexpr int32_t kStopCount = 1;
  static constexpr int32_t kStopDirect = 2;
  static constexpr int32_t kStopSelected = 3;
  static constexpr int32_t kStopEnergy = 4;
  static constexpr int32_t kStopTime = 5;
  // Shooter kinds.
  static constexpr int32_t kShootSpot = 1;
  static constexpr int32_t kShootSurface = 2;
  static constexpr int32_t kShootPoint = 4;
  static constexpr int32_t kShootWeb = 5;
  static constexpr int32_t kShootParallel = 6;
  // Attribute bits of light elements the calculation reads.
  static constexpr uint8_t kAttrBackSide = 0x02;
  static constexpr uint8_t kAttrLuminous = 0x08;
  static constexpr uint8_t kAttrSunDirect = 0x20;
  static constexpr uint8_t kAttrSunOpening = 0x40;
  static constexpr uint8_t kAttrNoShadow = 0x80;

  // The scene it works on and the record it shares with whoever runs it;
  // either may be null (a test's own objects and lamps).
  explicit CLgtClc(CLgtScene* scene, CClcState* state = nullptr);
  CLgtClc(const CLgtClc&) = delete;
  CLgtClc& operator=(const CLgtClc&) = delete;
  virtual ~CLgtClc();

  // Settings, objects, lamps and records of the scene; 1.
  int32_t Start();
  // The subdivision and daylight defaults, no lamps, not calculating.
  void Reset();
  void ResetSubdivision();
  void LoadSettings();
  // The subdivision and precisions of a quality level for the scene box's largest extent.
  void ApplyQuality(int32_t level);
  void CollectObjects();
  void CollectLamps();
  // Active objects: those with elements; hidden ones only when flag is 1 and
  // they take part in the calculation.
  void BuildActiveList(int flag);
  // The active list around a sun pass: with flag 1 the hidden sun openings
  // join it with fresh records, with flag 0 they leave it, their records and
  // quadtree dropped. Stores flag as the sun-pass byte.
  void BuildSunList(uint8_t flag);
  // Deletes a mesh's quadtree and the refined faces of its patches.
  void DropQuad(int32_t mesh);
  void CountElements();
  void ClearStop();
  int32_t PumpMessages();
  void RequestRedraw();
  void SetStatus(int32_t running, float energy, int32_t count, int32_t seconds);
  // Percent of the reflected energy not yet shot; -1 while lamps or
  // luminous surfaces are unshot, -100 before any source has shot.
  float RemainingEnergy(int32_t& unshotSources);
  void RefreshReference();
  // The per-mesh sums behind the choice of the shooter and the remaining
  // energy are summed again from the records before their next use: for a
  // change of light, material or records made outside a shot.
  void InvalidateSums();
  void Solve(uint8_t restart, int32_t initArg);
  // The interface's Calc: b < 0 clears the results, 1 runs one step, else the stored rule.
  int32_t Calc(int32_t a, int32_t b);

  // Shooting.
  void InitRadiosity(bool reset);
  void ReleaseRecords();
  bool ChooseShooter();
  bool ShootLamp(int32_t index);
  bool ShootPatch(int32_t mesh, int32_t patch);
  bool ShootPgn(int32_t mesh, int32_t record);
  // The refined patches of a mesh after a shot or a dimming change: each
  // patch's received light is the mean over its leaf cells and its corner
  // points show its corner vertices; with flag 1 the reflected part of what
  // the shot brought is added to the light still to shoot.
  void FinishQuadShot(int32_t mesh, uint8_t flag);

  // Display.
  void InitAmbient(int32_t mode);
  void ComputeAmbient(uint8_t on);
  void ColorVertices();
  // The refined faces of a patch of a quadtree mesh with their display colours;
  // lit as HasLight answers.
  void ColorQuadOutput(int32_t mesh, int32_t patch, bool lit);
  // Whether some element of the active objects has received light: the
  // calculation has results, and an element it did not reach is dark.
  bool HasLight() const;
  // Whether an element's light is shown by its mapped colours: every element
  // with receiving points once the calculation has results, before that only
  // one that received or emits.
  static bool Shows(const CElmClc& rec, bool lit);
  // The average light of the scene per unit of the area shown: what the
  // surfaces received, what they will still pass on when the ambient term
  // shows it, and what the sources not yet shot (lamps, sun, sky, glowing
  // surfaces) will bring.
  float SceneTotal();
  // The automatic exposure: a quarter of SceneTotal.
  void AdjustDisplay();
  // Whether the exposure is still the one the last automatic adjustment
  // chose: neither the user nor stored settings have set another since.
  bool ExposureIsAutomatic() const { return automaticExposure > 0.0 && display.exposure == automaticExposure; }
  // The display calls: a step of the quantity the display type names (a
  // non-zero `a` brightens), exposure or gamma by a factor, a step of the
  // colour balance of the part the colour type names, the ambient switch.
  // Each recolours every vertex.
  void StepDisplay(int32_t displayType, int32_t a);
  void ScaleDisplay(int32_t which, int32_t down);
  void StepColor(int32_t colorType, int32_t channel, int32_t up);
  void ToggleAmbient();
  // Viewer-file colours: the material's weights, then a light mapped to bytes.
  void SetViewerMtl(const CMaterial* material, const CTexture* texture, const void* owner);
  void GetViewerColor(const float light[3], uint8_t out[3]) const;
  // A dimming group's switch, level or colour changed: its light difference
  // goes to every point that lists it, then the colours are mapped again.
  void Update(CEmtEnt& entry);
  // A new material or texture for a mesh after a calculation: its records
  // take the new surface colour, the light still to shoot follows it, and
  // the colours are mapped again without calculating. A mesh with its own
  // texture keeps its colours for a new material; a null texture falls back
  // to the material.
  void SetMeshMtl(CLgtMsh* mesh, CMaterial* material);
  void SetMeshTxt(CLgtMsh* mesh, CTexture* texture);
  // A texture's size or angle changed: every visible mesh that uses it (any
  // mesh for null) derives its texture coordinates again.
  void UpdateMtl(const CTexture* texture);
  // A material's colour or emission was edited: every dimming group of it
  // brings its light difference to the points that list it.
  void Update(const CMaterial& material);

  CMeshClc* RecordsOf(const CLgtMsh* mesh);
  CElmClc* RecordOf(const CLgtPat* patch);
  CElmClc* RecordOf(const CLgtPgn* record);

  CLgtScene* scene = nullptr;
  int32_t iterationLimit = 1;
  uint8_t ambientOn = 0;
  std::array<float, 3> ambient{};
  int32_t stopMode = kStopEnergy;
  int32_t showProgress = 1;
  float energyThreshold = 50.0f;
  float timeLimit = 60.0f;
  float ambientScale = 1.0f;
  CLgtDsp display;
  std::vector<CLgtMsh*> objects;
  std::vector<CMeshClc> records;  // parallel to objects
  std::vector<int32_t> active;    // indices into objects
  CLgtMsh* selectedObject = nullptr;
  uint8_t calculating = 0;
  float totalArea = 0.0f;
  std::array<float, 3> interreflection{1.0f, 1.0f, 1.0f};
  std::array<float, 3> meanReflectance{};
  std::vector<CLampEntry> lamps;
  int32_t colorMode = 1;
  int32_t startTime = 0;
  int32_t dimming = 1;
  int32_t directPrecision = 5;
  int32_t indirectPrecision = 3;
  int32_t skyPrecision = 5;
  CEmtTbl groups;
  int32_t elementTotal = 0;
  CClcState* state = nullptr;
  uint8_t subdivByBrightness = 1;
  float patchSize = 2000.0f;
  float refineThreshold = 0.1f;
  float refineFactor = 1.0f;
  float minSpacing = 125.0f;
  float uniformSpacing = 500.0f;
  float subdivThreshold = 0.5f;
  double northAngle = 0.0;
  double clearness = 1.0;
  int32_t dateTime = 0;
  uint8_t sunOn = 0;
  uint8_t skyOn = 0;
  CLamp* sunLamp = nullptr;
  CMaterial* skyMaterial = nullptr;
  CDaylightBlock daylight;
  // The remaining energy when the last run ended, as RemainingEnergy tells it.
  float remainingAtEnd = -100.0f;
  // The remaining energy the last status line told: what a status text
  // written while the calculation runs tells, as the records are being written.
  float remainingShown = -100.0f;
  // The exposure AdjustDisplay chose last; 0 before it ran (a loaded document).
  double automaticExposure = 0.0;
  float viewerAmbient = 1.0f;
  std::array<float, 3> viewerColor{1.0f, 1.0f, 1.0f};

  // Shooter state.
  int32_t shooterKind = 0;
  std::array<float, 3> shooterPower{};
  float shooterArea = 0.0f;
  int32_t shooterLamp = -1;
  uint8_t sunPass = 0;
  float rayOffset = 0.2f;
  // Threads of the receiver pass; 0 uses every core. Results do not depend on it.
  int32_t threadCount = 0;
  // During a shot the host's messages are pumped at most this often; tests set 0 to pump at every step.
  std::chrono::milliseconds pumpInterval{20};
  // Hours of the run's clock; tests set it to run the time rule without waiting.
  std::time_t (*clock)(std::time_t*) = std::time;

 private:
  struct Shot;
  struct Receiver;
  // What one receiving element gained in a unit of the pass.
  struct Sums {
    uint8_t sides = 0;
    std::array<float, 3> unshot{};
    std::array<float, 3> received{};
  };
  // A run of patches, or a run of one polygon record's vertices, or a run of
  // the vertices of a mesh's quadtree, of one receiving mesh, with the sums of
  // its elements.
  struct Unit {
    int32_t mesh = 0;
    uint8_t isPgn = 0;  // 2: vertices begin .. end of the mesh's quadtree
    int32_t begin = 0;
    int32_t end = 0;
    size_t pointBegin = 0;
    size_t pointEnd = 0;
    std::vector<Sums> sums;
  };
  // An element of a mesh by its place in the mesh's order: patches, then polygon records.
  struct Best {
    float priority = 0.0f;
    int32_t at = -1;
  };
  // What the choice of the shooter and the remaining energy need of one
  // mesh, summed over its records in their order when its results merge.
  struct MeshSums {
    uint8_t fresh = 0;
    int32_t sources = 0;                // luminous elements
    int32_t unshotSources = 0;          // of them, those with light still to shoot
    double reflected = 0.0;             // |unshot| x area of its ordinary elements
    std::array<double, 3> reference{};  // unshot x area of the same, channel by channel
    Best luminous;                      // luminous element of most priority, the first of equals
    Best ordinary;                      // ordinary element of most priority, the first of equals
    int32_t firstLuminous = -1;         // the first luminous element that may shoot
    // Elements that may shoot whose light to shoot is no longer valid: the
    // choice clears it (position, luminous).
    std::vector<std::pair<int32_t, uint8_t>> invalid;
  };
  // Sums the mesh's records into its MeshSums.
  void SumMesh(int32_t mesh);
  // The mesh's sums, summed again when stale or outside a calculation.
  const MeshSums& SumsOf(int32_t mesh);
  void MarkStale(int32_t mesh);
  // Clears the invalid light to shoot that a look at every element in order
  // would have met: all of it without a luminous element, else what lies
  // before the first luminous one and the luminous elements' own.
  void ClearInvalid(int32_t firstMesh, int32_t firstAt);
  // Sets the element's sample grids for `levels` levels over its half sizes;
  // inside, when given, keeps level 2 and finer samples within the corners.
  static void LayGrid(CSrcElm& element, int32_t levels, bool inside);
  bool ReceivePass(const Shot& shot);
  // FinishQuadShot for the mesh's patches first .. end - 1; `shot`: add what the shot brought to the light to shoot.
  void FinishQuadPatches(int32_t mesh, size_t first, size_t end, bool shot);
  // pump, when given, is called now and then during a long unit (on the calling thread).
  void ReceiveUnit(const Shot& shot, Unit& unit, std::atomic<int>& stop, const std::function<void()>& pump = {});
  void ReceiveElement(const Shot& shot, const CSrcElm& source, int32_t mesh, CElmClc& rec, const CLgtElement& element,
                      int32_t elementIndex, bool isPgn, size_t pointBegin, size_t pointEnd, Sums& sums,
                      const std::vector<int32_t>* planeKeys = nullptr, int32_t planeKey = -1);
  // Vertices begin .. end of a mesh's quadtree receive the shot.
  void ReceiveQuad(const Shot& shot, int32_t mesh, size_t begin, size_t end, std::atomic<int>& stop,
                   const std::function<void()>& pump);
  bool Visible(const Shot& shot, const CVector3D& from, const CVector3D& to, const Receiver& receiver,
               std::array<float, 3>& trans) const;
  void BuildRayScene();
  CMaterial* MaterialOf(const CLgtElement& element) const;
  // The colour the display maps an element's light with, and its ambient weight as the result.
  float SurfaceOf(const CLgtMsh& mesh, const CLgtElement& element, const CElmClc& rec, float surface[3]) const;
  bool SkipSky(const CMaterial* material) const;
  // The sun's light through the sky openings it shines into, weighted as
  // SceneTotal weighs lamps; 0 once the sun has shot.
  double SunTotal(const std::array<float, 3>& factor, const CRayScene& parts) const;
  // The faces of the doors and windows standing in the openings, for the
  // light a sky opening lets into its room.
  CRayScene OpeningParts() const;
  // The share of light crossing the opening along `direction` (into its
  // room) that the parts standing in it let through, per channel.
  static std::array<double, 3> OpeningPass(const CLgtPat& opening, const CVector3D& direction, const CRayScene& parts);
  void AddPatchToSource(Shot& shot, int32_t mesh, int32_t patch);
  // The single element of a polygon source: frame, faces, reach and direction table; false without faces.
  static bool PreparePgnSource(const CLgtPgn& record, CSrcElm& element);
  // The faces' weights of a polygon source from its vertices' unshot light,
  // which the shot then takes: the faces in PreparePgnSource's order.
  static void WeighPgnFaces(const CLgtPgn& record, CElmClc& rec, CSrcElm& element);
  void ApplyGroup(int32_t id, const float d[3], const CMaterial* skip);
  // The group's light was given at its power of now: a later dimming change
  // is measured from it, whatever its lamp or material was given when the
  // group was made.
  void KeepGroupPower(int32_t group);
  // The groups whose light a reflecting element passes on with `power`: per
  // channel, each group's share of the light its points received at the
  // groups' present power, per unit of that power, as a weight and its tint.
  CGroupList PassedOnGroups(const CElmClc& rec, const std::array<float, 3>& power) const;
  // Every element of the mesh takes the reflectance of its material and texture.
  void SetMeshColour(CLgtMsh* mesh);

  CRayScene m_rays;
  bool m_raysBuilt = false;
  std::vector<MeshSums> m_sums;  // parallel to records
  // The worker threads of the calculation running, or of a single shot.
  std::unique_ptr<CWorkPool> m_pool;
  CQuadSplitRule m_splitRule;  // of the shot being received
};
