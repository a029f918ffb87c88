/*
 * Gives section tests one fixed plane and builders for stepped, raised and flat sections on it.
 * The sections are built with the address of this plane, so declare the SectionPlane before them,
 * as the tests do, and it is destroyed after them.
 */
#pragma once

#include <memory>

#include "model/context/ModelContext.h"
#include "model/elements/reference/planes/BasPln.h"
#include "model/elements/sections/sections/UneSlp.h"
#include "model/elements/sections/sections/ZigSlp.h"

// A main plane of 20 x 20 m around the origin, which sections span.
struct SectionPlane {
  static constexpr double kHalf = 10000.0;

  SectionPlane() { plane.SetExtents(-kHalf, kHalf, -kHalf, kHalf); }

  std::unique_ptr<CZigSlp> Stepped(double height = 0.0, int kind = CModelContext::kSlpFloor) {
    return std::make_unique<CZigSlp>(&plane, height, kind);
  }
  std::unique_ptr<CUneSlp> Raised(double height = 0.0, int kind = CModelContext::kSlpFloor) {
    return std::make_unique<CUneSlp>(&plane, height, kind);
  }
  std::unique_ptr<CEvnSlp> Flat(double height = 0.0, int kind = CModelContext::kSlpFloor) {
    return std::make_unique<CEvnSlp>(&plane, height, kind);
  }

  CBasPln plane;
};
