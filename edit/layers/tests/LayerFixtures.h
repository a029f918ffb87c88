#pragma once

#include <memory>
#include <vector>

#include "core/scene/mesh/FaceAry.h"
#include "core/scene/mesh/Polygon.h"
#include "core/scene/mesh/VtxAry.h"
#include "core/scene/surface/MultiTxt.h"
#include "core/scene/surface/MultiTxtAry.h"

namespace layer_test {

// Gives the shape one texture layer on each projection, bottom first.
inline void SetLayers(CPolygon& shape, const std::vector<CProjection*>& projections) {
  auto layers = std::make_unique<CMultiTxtAry>();
  const CFaceAry faces(shape);
  const CVtxAry vertices(shape);
  for (CProjection* projection : projections) layers->Add(std::make_unique<CMultiTxt>(projection, &vertices, &faces));
  shape.SetLayers(std::move(layers));
}

}  // namespace layer_test
