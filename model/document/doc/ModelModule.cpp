/*
 * Holds the single module state, made on first use, and picks the current document from it: the
 * one being built, else the active one.
 */
#include "model/document/doc/ModelModule.h"

#include <utility>

#include "model/document/doc/ModelDoc.h"
#include "model/document/undo/UndoRec.h"
#include "model/elements/structure/beams/Beam.h"
#include "model/elements/structure/rooms/Room.h"
#include "platform/os/MessagePump.h"

CModelModule::CModelModule() {
  SetCurrentContextSource([]() -> CModelContext* { return CurrentModelDoc(); });
  CCarriedElm::SetBeamMaker(CBeam::MakeForReader);
}

CModelModule::~CModelModule() {
  // The pending record goes before the documents, and the context source stays installed until all
  // three are freed.
  pending.reset();
  docs.clear();
  setAsideRooms.clear();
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
  // The destructor puts the building document back even when a handler throws, overwriting
  // whatever the handlers left there.
  struct Restore {
    CModelDoc*& slot;
    CModelDoc* building;
    ~Restore() { slot = building; }
  } restore{module.building, std::exchange(module.building, nullptr)};
  orv::PumpMessages();
}
