#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/geometry/primitives/Box.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Matrix.h"
#include "core/scene/element/OrvState.h"
#include "core/scene/element/TreeElm.h"
#include "core/scene/mesh/PgnAttr.h"
#include "light/calc/LightSetup.h"
#include "light/doc/LightCalcState.h"
#include "light/doc/LightState.h"

// A material as the lighting engine received it.
struct SeenMaterial {
  std::string name;
  int transparencyOn = 0;
  float transparency = 0.0f;
};

// One call into the lighting engine, with copies of what it was handed.
struct LightCall {
  std::string name;
  const void* target = nullptr;    // the handle, light room or light panel called on
  const void* element = nullptr;   // the model element handed over (room, panel, attachment)
  const void* result = nullptr;    // the light element returned
  const void* other = nullptr;     // a second element handed over
  std::vector<int> values;         // int arguments in order (flags, indices, counts)
  std::vector<const void*> items;  // lists handed over (AddStruct: elements, then polygons)
  std::vector<CLoop3D> loops;      // the loops handed over
  CMatrix3D frame;
  CPgnAttr attr;                      // the state's attribute slot at the call
  float progress = -1.0f;             // the model's progress when the call came, when watched
  std::optional<COrvState> settings;  // SetOrvState: the record handed over
};

// A light room, panel or attachment of the recording engine.
class RecordedLightElm : public CTreeElm {
 public:
  const void* doc = nullptr;         // the handle of its light document
  RecordedLightElm* room = nullptr;  // for panels and attachments
  const void* source = nullptr;      // the model element
  int pieces = 0;                    // panels: the pieces added
};

// A lighting engine for tests: it keeps light documents of its own, records
// every call in order with its arguments and answers as the engine would.
// Linked into the tests in place of the product's definitions.
class RecordingLight {
 public:
  struct Doc {
    CLightState state;
    CBox3D box;
    CLightSetup setup;
    std::vector<SeenMaterial> materials;
    int textureCount = 0;
    std::unique_ptr<CLightCalcState> calcState;
    std::vector<std::unique_ptr<RecordedLightElm>> elements;
  };

  static RecordingLight& Get();

  // Closes every document and forgets the calls and settings.
  void Reset();
  Doc* Find(const void* handle);
  // The names of the calls in order, with those in `skip` left out.
  std::vector<std::string> Names(const std::set<std::string>& skip = {}) const;
  std::vector<const LightCall*> CallsNamed(const std::string& name) const;
  LightCall& Record(std::string name, const void* target);

  std::vector<std::unique_ptr<Doc>> docs;
  std::vector<LightCall> calls;
  int prepareResult = 1;
  int embedResult = 0;
  std::set<const void*> refusedRooms;      // model rooms AddRoom answers null for
  const float* watchedProgress = nullptr;  // copied into every call when set
  // Called as each call arrives, before its arguments are kept: what the
  // other engines hold at that moment.
  std::function<void(const LightCall&)> onCall;
};
