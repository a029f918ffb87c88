#include "model/app/ModelModule.h"

#include "model/doc/ModelDoc.h"
#include "model/rooms/Room.h"
#include "model/undo/UndoRec.h"

CModelModule::CModelModule() = default;

CModelModule::~CModelModule() {
  pending.reset();
  docs.clear();
  setAsideRooms.clear();
}

CModelModule& ModelModule() {
  static CModelModule module;
  return module;
}

CModelDoc* CurrentModelDoc() { return ModelModule().active; }
