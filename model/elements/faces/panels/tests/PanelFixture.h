#pragma once

#include <memory>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/parts/Parts.h"
#include "model/context/ModelContext.h"

// An opening part for a wall: a rectangular footprint of the width and
// height, its reference point at the middle of its bottom edge, cutting the
// panel it is attached to. The context's part list owns it.
inline CParts* AddOpening(CModelContext& context, double width, double height) {
  auto part = std::make_unique<CParts>();
  part->m_carrierKind = CParts::kCarrierWall;
  part->m_fixing = CParts::kFixEmbedded;
  auto footprint = std::make_unique<CLoop3D>();
  const double half = width / 2.0;
  footprint->points = {{-half, 0, 0}, {half, 0, 0}, {half, height, 0}, {-half, height, 0}};
  footprint->CalcNormal();
  part->m_attachLoops.push_back(std::move(footprint));
  return context.GetParts().Append(std::move(part));
}
