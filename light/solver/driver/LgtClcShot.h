#pragma once

#include <cstdint>
#include <vector>

#include "light/solver/driver/LgtClc.h"

class CLampWeb;

// What one shot hands to the receivers: the source elements and how they light.
struct CLgtClc::Shot {
  int32_t kind = 0;
  const CLamp* lamp = nullptr;
  int32_t lampMesh = -1;  // object carrying the lamp: it casts no shadow of it
  const CLampWeb* web = nullptr;
  double spotExponent = 0.0;
  double spotCutCos = -2.0;  // below -1: no cut-off
  double halfLength = 0.0;   // of a line lamp
  uint8_t shadows = 1;       // 0: the lamp casts no shadows, nothing stands in its light
  double range = 0.0;        // mm: a lamp lights no point farther away; 0 unlimited
  std::vector<CSrcElm> elements;
  int32_t group = -1;
  int32_t levels = 1;
  int32_t srcMesh = -1;            // object of a shooting surface
  std::vector<int32_t> batchPats;  // patches of the batch: they do not receive it
  int32_t srcPgn = -1;
  uint8_t sunPass = 0;
  CVector3D sunDir;  // towards the sun
  double far = 0.0;  // length of a sun ray
};

// What the ray test must leave out for one receiving element.
struct CLgtClc::Receiver {
  int32_t mesh = -1;
  int32_t element = -1;
  int32_t twin = -1;
  uint8_t isPgn = 0;
  uint8_t noShadow = 0;
  uint8_t needOpening = 0;
  // A quadtree vertex: the mesh's patches of this plane key cast no shadow on it.
  const std::vector<int32_t>* planeKeys = nullptr;
  int32_t planeKey = -1;
};
