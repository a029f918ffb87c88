#pragma once

#include <cstdint>
#include <vector>

#include "core/scene/lamp/Lamp.h"
#include "core/scene/mesh/PgnAttr.h"
#include "core/scene/render/camera/CameraElm.h"
#include "core/scene/render/camera/ViewState.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "light/scene/LampItem.h"
#include "light/scene/LgtRoom.h"
#include "light/scene/OwnedElms.h"

// The light scene of a document: its own copies of the model's materials
// (the sky-light material last), textures, cameras and view states, its lamps
// (the sun lamp first once prepared) with their placements and the copies
// made per part and room, the material of the sun openings, and the rooms.
// The scene builder fills it and the calculation works on it; the document
// that holds it tells the grid and mesh setting the next panel is cut by.
class CLgtScene {
 public:
  CLgtScene() = default;
  CLgtScene(const CLgtScene&) = delete;
  CLgtScene& operator=(const CLgtScene&) = delete;
  virtual ~CLgtScene();

  // The grid cell of the panels being built, mm.
  virtual double PanelPatchSize() const = 0;
  // The mesh setting of the panel being added, which the host writes before each panel.
  virtual const CPgnAttr& PanelMeshAttr() const = 0;
  // The polygons of every room.
  int32_t PolygonCount() const;

  CMaterialAry materials;  // the last one is the sky-light material
  CTextureAry textures;
  CLampAry lamps;  // the sun lamp first
  std::vector<CLampItem> lampItems;
  std::vector<CLampSource> lampSources;  // which lamp copies belong to which part in which room
  CCameraAry cameras;
  CViewStateAry viewStates;
  CMaterial sunMaterial;
  CLamp* sunLamp = nullptr;  // the first of lamps once prepared
  // Declared last so that the rooms go before the materials, textures and
  // lamps they refer to.
  COwnedElms<CLgtRoom> rooms;
};
