/*
 * Holds the single module object and decides which document counts as current: the one being built
 * if there is one, otherwise the active one.
 */
#include "model/doc/ModelModule.h"

#include <utility>

#include "model/doc/ModelDoc.h"
#include "model/rooms/Room.h"
#include "model/undo/UndoRec.h"
#include "platform/os/MessagePump.h"

CModelModule::CModelModule() {
  SetCurrentContextSource([]() -> CModelContext* { return CurrentModelDoc(); });
}

CModelModule::~CModelModule() {
  pending.reset();
  docs.clear();
  setAsideRooms.clear();
  // Left in place, the source would still reach into the module after its destruction.
  SetCurrentContextSource(nullptr);
}

CModelModule& ModelModule() {
  static CModelModule module;
  return module;
}

CModelDoc* CurrentModelDoc() {
  const CModelModule& module = ModelModule();
  return module.building != nullptr ? module.building : module.active;
}

void PumpModelMessages() {
  CModelModule& module = ModelModule();
  // While messages are handled no document counts as being built, so handlers see the active one;
  // the destructor puts the old value back even if a handler throws.
  struct Restore {
    CModelDoc*& slot;
    CModelDoc* building;
    ~Restore() { slot = building; }
  } restore{module.building, std::exchange(module.building, nullptr)};
  orv::PumpMessages();
}
