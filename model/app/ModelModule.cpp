/*
 * Keeps the one module state and picks documents from it: the current one is the document being
 * built, else the active one, and the idle lookups refuse a document whose busy count is not zero.
 */
#include "model/app/ModelModule.h"

#include <utility>

#include "model/app/ModelApp.h"
#include "model/doc/ModelDoc.h"
#include "model/rooms/Room.h"
#include "model/undo/UndoRec.h"
#include "platform/MessagePump.h"

CModelModule::CModelModule() = default;

CModelModule::~CModelModule() {
  // This order holds whatever order the members are declared in.
  pending.reset();
  docs.clear();
  setAsideRooms.clear();
}

CModelModule& ModelModule() {
  static CModelModule module;
  return module;
}

CModelDoc* CurrentModelDoc() {
  const CModelModule& module = ModelModule();
  return module.building != nullptr ? module.building : module.active;
}

CModelDoc* IdleDoc(const void* handle) {
  CModelDoc* doc = COrvModelApp::FindDocHandle(handle);
  return doc != nullptr && doc->m_busy == 0 ? doc : nullptr;
}

CModelDoc* IdleActive() {
  CModelDoc* active = ModelModule().active;
  return active != nullptr && active->m_busy == 0 ? active : nullptr;
}

void PumpModelMessages() {
  CModelModule& module = ModelModule();
  struct Restore {
    // Binds to the slot itself, so the destructor puts the building document back even when a
    // message handler throws.
    CModelDoc*& slot;
    CModelDoc* building;
    ~Restore() { slot = building; }
  } restore{module.building, std::exchange(module.building, nullptr)};
  // With the slot emptied, handlers that ask for the current document get the active one, not the
  // half-built one.
  orv::PumpMessages();
}
