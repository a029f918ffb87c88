#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/element/OrvState.h"
#include "edit/import/dxf/DxfCounts.h"
#include "edit/import/dxf/DxfState.h"
#include "edit/import/geometry/records/GomMtl.h"
#include "edit/import/geometry/tables/GomTable.h"
#include "edit/import/sga/SgaTokenizer.h"
#include "platform/os/DocHandles.h"

class CEditCmd;
class CEditMng;
class CPolygon;

// Clipboard formats the host registers for the engine, in Init's order.
enum EditClipFormat : int { kClipPart, kClipMaterial, kClipTexture, kClipLamp, kClipProjection, kClipCount };

// Module-wide state of the parts editor engine. The importers share their
// tables here, so one import runs at a time, to completion.
struct CEditModule {
  CEditModule();
  ~CEditModule();
  CEditModule(const CEditModule&) = delete;
  CEditModule& operator=(const CEditModule&) = delete;

  // Makes the listed document current, parking the pending command of the
  // one current before and taking up the document's own.
  void MakeCurrent(CEditMng* doc);

  std::vector<std::unique_ptr<CEditMng>> docs;  // open documents, in order of creation
  CEditMng* current = nullptr;
  int32_t nextId = 0;
  std::unique_ptr<CEditCmd> pending;  // the command an interactive tool is building
  int32_t placeVerdict = 0;           // of a pending placement: 1 fits, 2 does not
  double turnStartAngle = 0.0;
  std::vector<CPolygon*> layerShapes;  // shapes collected by one texture-layer drop        // an attachment's turn when
                                       // its corner turn began, radians
  std::array<int, kClipCount> clipFormats{};
  std::string dataFolder;  // holds the importers' default files

  COrvState orvState;         // the host's settings, as SetOrvState last gave them
  uint8_t autoTexUpdate = 1;  // parts opened get pattern auto-update
  double latitude = 35.0;
  double longitude = 139.7;
  double timeZone = 9.0;
  GomTables gom;    // objects and surfaces
  MtlTable PrmMtl;  // materials
  SgaTokState sga;  // the open scene text
  std::string SGAErrMsg;
  DxfSettings dxfSettings;  // copied from the settings record
  DxfTables dxf;
  DxfCounts dxfCounts;      // of the last drawing read
  bool importBusy = false;  // an import holds the tables
};

CEditModule& EditModule();

// The open documents as the handles find them.
orv::DocHandles<CEditMng, CEditCmd> EditDocs();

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
