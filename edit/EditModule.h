#pragma once

#include <string>

#include "core/scene/element/OrvState.h"
#include "edit/import/dxf/DxfState.h"
#include "edit/import/geometry/GomMtl.h"
#include "edit/import/geometry/GomTable.h"
#include "edit/import/sga/SgaTokenizer.h"

// Module-wide state of the parts editor engine. The importers share their
// tables here, so one import runs at a time, to completion.
struct CEditModule {
  COrvState orvState;  // the host's settings, as SetOrvState last gave them
  GomTables gom;       // objects and surfaces
  MtlTable PrmMtl;     // materials
  SgaTokState sga;     // the open scene text
  std::string SGAErrMsg;
  DxfSettings dxfSettings;  // copied from the settings record
  DxfTables dxf;
  bool importBusy = false;  // an import holds the tables
};

CEditModule& EditModule();

// Holds the module's tables for one import: while one runs (pumping
// messages), a second one started from a message is refused.
class ImportScope {
 public:
  ImportScope() : m_acquired(!EditModule().importBusy) {
    if (m_acquired) EditModule().importBusy = true;
  }
  ~ImportScope() {
    if (m_acquired) EditModule().importBusy = false;
  }
  ImportScope(const ImportScope&) = delete;
  ImportScope& operator=(const ImportScope&) = delete;

  bool Acquired() const { return m_acquired; }

 private:
  bool m_acquired;
};
