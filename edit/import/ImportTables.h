#pragma once

#include "edit/import/geometry/records/GomMtl.h"

// What the importers share besides the object and surface tables (Gom()):
// the material table, and whether an import holds them. One import runs at a
// time, to completion.
struct CImportTables {
  MtlTable PrmMtl;          // materials
  bool importBusy = false;  // an import holds the tables
};

CImportTables& ImportTables();

// Holds the importers' tables for one import: while one runs (pumping
// messages), a second one started from a message is refused.
class ImportScope {
 public:
  ImportScope() : m_acquired(!ImportTables().importBusy) {
    if (m_acquired) ImportTables().importBusy = true;
  }
  ~ImportScope() {
    if (m_acquired) ImportTables().importBusy = false;
  }
  ImportScope(const ImportScope&) = delete;
  ImportScope& operator=(const ImportScope&) = delete;

  bool Acquired() const { return m_acquired; }

 private:
  bool m_acquired;
};
