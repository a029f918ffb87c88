/*
 * Builds the document in the order the engine needs: dialogs and engine first, then materials,
 * room, floor mesh and lamps, then Prepare, and the calculation last. The document's containers
 * own what is built; the pointers in LitRoom are borrowed from them and end with the fixture,
 * whose destructor shuts the engine down. Tests reach the document through handle, as callers of
 * COrvLightApp do, or directly through doc.
 */
#pragma once

// A light document of one room, open in the engine with its dialogs
// installed, prepared and lit by one shot of a lamp over the floor: a floor
// of one patch with a desk on it, the lamp "電球" (and more when asked),
// and the sun (off).
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/scene/element/ElementType.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/surface/Material.h"
#include "light/app/ExportGuard.h"
#include "light/app/LightApp.h"
#include "light/dialogs/InstallLightDialogs.h"
#include "light/doc/LightDoc.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtAtc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/driver/LgtClc.h"
#include "light/tests/LightEngineStart.h"
#include "platform/os/Time.h"

namespace lit_room {

inline CLgtVtx At(float x, float y, float z) {
  CLgtVtx v;
  v.pos = CVector3F(x, y, z);
  v.normal = CVector3F(0, 0, 1);
  return v;
}

// The date the documents are calculated for (local time).
inline CTime NoonInJune() { return CTime(2026, 6, 21, 12, 0, 0); }

struct LitRoom {
  explicit LitRoom(const std::string& roomName = "居間", int lampCount = 1) {
    lgt::InstallLightDialogs();
    StartLightEngine();
    handle = COrvLightApp::New();
    // The handle is an untyped pointer to the document itself, so this cast must name exactly the
    // type behind it.
    doc = static_cast<CLightDoc*>(handle);
    auto wood = std::make_unique<CMaterial>();
    wood->SetName("木");
    wood->m_color = CColor(0.6f, 0.4f, 0.2f);
    wood->SetAlive(true);
    doc->materials.Append(std::move(wood));
    auto sky = std::make_unique<CMaterial>();
    sky->SetName("天空光");
    sky->SetAlive(true);
    doc->materials.Append(std::move(sky));
    doc->state.sceneBox.Extend({0, 0, 0});
    doc->state.sceneBox.Extend({4000, 4000, 2400});
    doc->state.setup.useDaylight = 0;
    // The setup keeps seconds in 32 bits; this date is about 1.78 thousand million, below the
    // limit of 2.147 thousand million.
    doc->state.setup.dateTime = static_cast<int32_t>(NoonInJune().GetTime());
    doc->state.setup.northAngle = 15.0;

    room = doc->rooms.Append(std::make_unique<CLgtRoom>(doc, 0));
    room->GetTreeInfo()->SetName(roomName);
    floor = room->panels.Append(std::make_unique<CLgtPanel>(kTypeFlrPnl));
    floor->room = room;
    // Index 0 is the wood, because it was appended before the sky light material; swapping the two
    // would change the floor's surface.
    floor->material = doc->materials[0];
    floor->mesh = std::make_unique<CLgtMsh>();
    CLgtMsh& mesh = *floor->mesh;
    mesh.mtl = floor->material;
    mesh.points = {{0, 0, 0}, {4000, 0, 0}, {0, 4000, 0}, {4000, 4000, 0}};
    // The last two numbers of an edge are indices into points. The points run row by row and not
    // around the rim, so the edges join 0-1, 2-3, 0-2 and 1-3, and the patch's vertices keep the
    // same order.
    mesh.edges = {{1, 0, 1}, {1, 2, 3}, {1, 0, 2}, {1, 1, 3}};
    CLgtPat patch;
    patch.edge = {0, 1, 2, 3};
    patch.edgeFwd = {1, 0, 1, 0};
    patch.vtx = {At(0, 0, 0), At(4000, 0, 0), At(0, 4000, 0), At(4000, 4000, 0)};
    patch.active = 1;
    // The mesh lives on the heap under floor->mesh, so this address stays good when the patch is
    // copied into the mesh's own list.
    patch.owner = &mesh;
    mesh.patches.push_back(patch);
    desk = floor->parts.Append(std::make_unique<CLgtAtc>(kCategoryAtc, kTypePrt));
    desk->GetTreeInfo()->SetName("机");

    for (int i = 0; i < lampCount; ++i) {
      auto lamp = std::make_unique<CLamp>();
      lamp->GetTreeInfo()->SetName(i == 0 ? std::string("電球") : "電球-" + std::to_string(i));
      lamp->SetAlive(true);
      lamp->m_lightType = CLamp::kLightPoint;
      lamp->m_distribution = CLamp::kDistributionUniform;
      lamp->m_intensity = 1000.0f;
      lamp->Calc();
      // Further lamps stand 100 apart along x, starting from the middle of the floor: lamp 2 is at
      // 2200.
      const auto x = static_cast<float>(2000 + i * 100);
      CLampItem item;
      item.serial = i;
      item.lamp = doc->lamps.Add(std::move(lamp));
      item.room = room;
      item.position = CVector3F(x, 2000, 2000);
      // The position is held twice, here and in item.position, and both must name the same point.
      item.placement.SetOrigin(CVector3D(x, 2000, 2000));
      doc->lampItems.push_back(item);
      if (i == 0) bulb = item.lamp;
    }
    COrvLightApp::Prepare(handle, nullptr);
    doc->clc->Calc(1, 1);
    doc->clc->InitAmbient(0);
    // Cleared last, so that a modified flag seen by a test comes from the dialog and not from
    // building the room.
    doc->state.modified = 0;
  }
  // A fault inside a dialog's script ends the export quietly: it must not go unseen.
  ~LitRoom() {
    EXPECT_EQ(lgt::Exports().Take(), "");
    COrvLightApp::Exit();
  }

  // Looks the group up by lamp on each call, so no index is kept that a rebuilt group list could
  // make wrong.
  CEmtEnt& BulbGroup() const { return doc->clc->groups.GetAt(doc->clc->groups.FindLamp(bulb)); }
  const std::vector<uint8_t>& FloorColors() const { return floor->mesh->patches[0].litColors; }

  void* handle = nullptr;
  CLightDoc* doc = nullptr;
  CLgtRoom* room = nullptr;
  CLgtPanel* floor = nullptr;
  CLgtAtc* desk = nullptr;
  CLamp* bulb = nullptr;
};

}  // namespace lit_room
