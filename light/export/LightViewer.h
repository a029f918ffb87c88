#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "light/export/KvvQuad.h"
#include "light/export/KvvTextures.h"

class CBMP;
class CLgtMsh;
class CLgtPat;
class CLgtPgn;
class CLgtQuad;
class CLightDoc;
class CRC;
struct CKvvState;

// The computed light that the lighting writer bakes into colour bytes: per
// vertex of a polygon record its light for the viewer to map, per corner of
// a patch the colour shown. Each answers false for an element without
// computed light, which is then written without colours.
struct KvvLight {
  std::function<bool(const CLgtPgn&, std::vector<std::array<uint8_t, 3>>&)> recordColors;
  std::function<bool(const CLgtPat&, std::array<std::array<uint8_t, 3>, 4>&)> patchColors;
  // The quadtree holding a mesh's refined light, null when its light is not
  // refined; its patches with a plane key are written with their cells.
  std::function<const CLgtQuad*(const CLgtMsh&)> meshQuad;
  KvvQuadColor quadColor;
  // The display mapping written into the file.
  float gamma = 1.0f;
  float contrast = 1.0f;
  std::array<uint8_t, 9> balance{100, 100, 100, 100, 100, 100, 100, 100, 100};
};

// Writes the light scene as a viewer file: view icons, display parameters,
// the view's camera and the document's other cameras, the rooms with their
// panels and attached parts, the textures, and the report beside it. The
// settings given replace the document's for this call. The icons and their
// list are freed on every path. 1 written; 0 when the file cannot be written
// (no report then). The file replaces the target only once it is whole.
int WriteLightViewer(CLightDoc& doc, const std::string& path, CRC* rc, std::vector<CBMP*>* icons,
                     const CKvvState& settings, const KvvLight& light, const KvvReductionQuestion& ask = {});
