#pragma once

#include <memory>

#include "core/geometry/primitives/Vector.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/surface/Material.h"
#include "light/doc/LightDoc.h"
#include "light/scene/LampItem.h"

class CLgtRoom;

// Places a point lamp of even spread and `candela` at `position` in the
// room, with the sky-light material the calculation takes from the end of
// the material list appended first.
inline void AddPointLamp(CLightDoc& doc, CLgtRoom* room, const CVector3F& position, float candela) {
  doc.materials.Append(std::make_unique<CMaterial>());  // the sky-light material
  auto lamp = std::make_unique<CLamp>();
  lamp->m_lightType = CLamp::kLightPoint;
  lamp->m_distribution = CLamp::kDistributionUniform;
  lamp->m_intensity = candela;
  CLampItem item;
  item.lamp = doc.lamps.Add(std::move(lamp));
  item.position = position;
  item.placement.SetOrigin(CVector3D(position));
  item.room = room;
  doc.lampItems.push_back(item);
}
