#pragma once

#include <string>

#include "edit/import/geometry/GomMtl.h"
#include "edit/import/geometry/GomTable.h"
#include "edit/import/SgaTokenizer.h"

// Module-wide state of the parts editor engine. The importers share their
// tables here, so one import runs at a time, to completion.
struct CEditModule {
  GomTables gom;   // objects and surfaces
  MtlTable PrmMtl;  // materials
  SgaTokState sga;  // the open scene text
  std::string SGAErrMsg;
};

CEditModule& EditModule();
