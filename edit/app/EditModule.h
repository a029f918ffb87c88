#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CPolygon;

// Clipboard formats the host registers for the engine, in Init's order.
enum EditClipFormat : int { kClipPart, kClipMaterial, kClipTexture, kClipLamp, kClipProjection, kClipCount };

// What the engine's interface keeps between the host's calls. The open
// documents are the registry's (EditRegistry), the importers' tables their
// own (ImportTables), the host's settings the state's (EditHostSettings).
struct CEditModule {
  int32_t placeVerdict = 0;            // of a pending placement: 1 fits, 2 does not
  double turnStartAngle = 0.0;         // an attachment's turn when its corner turn began, radians
  std::vector<CPolygon*> layerShapes;  // shapes collected by one texture-layer drop
  std::array<int, kClipCount> clipFormats{};
  std::string dataFolder;  // holds the importers' default files
};

CEditModule& EditModule();
