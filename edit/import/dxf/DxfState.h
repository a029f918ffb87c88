#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "edit/import/geometry/records/GomRecords.h"

// Settings of the DXF import, copied from the polygon conversion settings of
// the settings record; lengths in the drawing's units times the unit scale.
struct DxfSettings {
  float scale = 1.0f;           // unit scale: mm 1, cm 10, inch 25.4, feet 304.8, m 1000, km 1e6
  int circleDivisions = 20;     // 4 to 40
  double connectRange = 0.001;  // points this close in every coordinate are one; 0: exactly equal
  uint8_t reverse = 0;          // every polygon starts reversed
  uint8_t connect = 0;          // polygons sharing an edge form one surface
  uint8_t adjust = 0;           // connected neighbours take one orientation
  uint8_t smoothing = 0;        // connected neighbours within the angle share vertex normals
  uint8_t gather = 0;           // polygons whose centres lie within the distance form one surface
  double smoothAngle = 45.0;    // degrees
  double gatherDistance = 1000.0;
};

// The settings the next drawing is read with.
DxfSettings& DxfSet();

// Group flags of a DXF polygon.
inline constexpr uint8_t kDxfConnected = 1;
inline constexpr uint8_t kDxfSmoothed = 2;
inline constexpr uint8_t kDxfGathered = 8;

// One face before grouping: three or four corners (a triangle repeats its
// third), its normal, box and centre, and what grouping gives it.
struct DxfPgn {
  uint8_t cand = 0;
  uint8_t rev = 0;   // reversed: its corners are written backwards
  uint8_t grp = 0;   // group flags
  int32_t srf = -1;  // surface number within its layer
  int32_t smt = -1;  // smoothing group
  int32_t col = -1;
  int32_t lay = -1;
  int32_t key = -1;
  std::array<CVector3F, 4> p;
  CVector3F nml;
  std::array<int32_t, 4> edg{-1, -1, -1, -1};
  std::array<int32_t, 4> pnt{-1, -1, -1, -1};
  CVector3F bmin{1e10f, 1e10f, 1e10f};
  CVector3F bmax{-1e10f, -1e10f, -1e10f};
  CVector3F cen;
};

// Outline kinds.
inline constexpr uint8_t kOutLine = 1;      // points (x, y) of an open polyline
inline constexpr uint8_t kOutClosed = 129;  // a closed one
inline constexpr uint8_t kOutArc = 2;       // centre x, y, radius, spare, start and sweep in degrees
inline constexpr uint8_t kOutCircle = 4;    // centre x, y, radius, spare

// One line-like entity, in the plane.
struct DxfOut {
  uint8_t kind = kOutLine;
  int32_t col = -1;
  int32_t lay = -1;
  int32_t key = -1;
  std::vector<float> values;
};

struct DxfCol {
  int32_t mtl = -1;  // the material named after the colour, -1 for none
  int number = 0;    // the colour number the text gives
  std::string name;  // the text of group 62
};

struct DxfLay {
  uint8_t mark = 0;  // has polygons in the current conversion
  std::string name;
  int32_t col = -1;
  OBJ* obj = nullptr;
};

struct DxfBlk {
  uint8_t mark = 0;  // instantiated inside another block
  std::string name;
  int32_t lay = -1;
  int32_t inst = 0;
  std::vector<DxfPgn> pgn;
  std::vector<DxfOut> out;
  std::vector<int32_t> ins;  // nested inserts
  OBJ* tmpl = nullptr;       // hidden top-level object holding the block's surfaces
  CVector3F base;            // in the drawing's units
};

struct DxfIns {
  uint8_t mark = 0;  // lies inside a block definition
  std::string block;
  int32_t lay = -1;
  CVector3F pos;  // times the unit scale, relative to the enclosing block's base point
  CVector3F scl{1.0f, 1.0f, 1.0f};
  float rot = 0.0f;  // degrees
};

// The tables of the DXF import; they live for one import.
struct DxfTables {
  std::vector<DxfCol> col;
  std::vector<DxfLay> lay;
  std::vector<DxfBlk> blk;
  std::vector<DxfIns> ins;
  std::vector<DxfPgn> pgn;  // the entities' polygons and outlines
  std::vector<DxfOut> out;
  OBJ* fileObj = nullptr;
  // Lookups of the tables above.
  std::unordered_map<int, int32_t> colIndex;  // colour number -> colour
  std::unordered_map<std::string, int32_t> layIndex;
  std::unordered_map<std::string, int32_t> blkIndex;  // the first block of a name
  std::unordered_map<int, int32_t> mtlIndex;          // colour number -> the first material named after it
  bool mtlIndexed = false;

  // Empties the tables of one import; with `all` the colours and layers too.
  void Clear(bool all) {
    blk.clear();
    ins.clear();
    pgn.clear();
    out.clear();
    fileObj = nullptr;
    blkIndex.clear();
    mtlIndex.clear();
    mtlIndexed = false;
    if (all) {
      col.clear();
      lay.clear();
      colIndex.clear();
      layIndex.clear();
    }
  }
};
