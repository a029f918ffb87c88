#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/element/OrvState.h"

class CModelDoc;
class CRoom;
class CUndoRec;

// The module-wide state of the modelling engine, gathered in one place: the
// settings copy, the open documents, the active one with its pending record,
// the clipboard formats and the rooms that room detection sets aside.
struct CModelModule {
  static constexpr int kClipFormatCount = 4;  // parts, material, texture, camera

  CModelModule();
  ~CModelModule();

  COrvState orvState;
  std::vector<std::unique_ptr<CModelDoc>> docs;  // creation order
  CModelDoc* active = nullptr;
  // The document a load is building: the elements made for it join it even
  // when the host activates another document meanwhile.
  CModelDoc* building = nullptr;
  std::unique_ptr<CUndoRec> pending;  // belongs to the active document
  std::array<int, kClipFormatCount> clipFormats{};
  std::vector<std::unique_ptr<CRoom>> setAsideRooms;
  // Copies refreshed by SetOrvState and kept for the host.
  double latitude = 0.0;
  double longitude = 0.0;
  double timeZone = 0.0;
  uint8_t autoPattern = 0;
  int32_t nextSerial = 0;             // serial number of the next document
  int lastHitCode = 0;                // hit code of the last pick of a reference line
  bool materialFailureShown = false;  // a missing default material was reported
};

CModelModule& ModelModule();

// The document that element constructors build for: the document being
// loaded, else the active document, or null. It is the elements' current
// context (CurrentModelContext) once the module exists.
CModelDoc* CurrentModelDoc();

// Lets the host's pending messages run in the middle of a long operation.
// The handlers that run meanwhile see the active document as the current one.
void PumpModelMessages();
