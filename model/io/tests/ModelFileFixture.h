#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/attach/Attach.h"
#include "core/scene/render/camera/Camera.h"
#include "core/scene/render/camera/ViewState.h"
#include "core/scene/surface/Bmp.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"
#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/faces/panels/tests/PanelFixture.h"
#include "model/elements/sections/sections/UneSlp.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/elements/structure/walls/Wall.h"
#include "model/io/ModelFile.h"
#include "model/tests/BoxRoom.h"
#include "model/tests/ModelFixture.h"
#include "platform/io/ArchiveException.h"
#include "platform/ui/MessageBox.h"
#include "testing/ArchiveBytes.h"

// Documents written to bytes and read back through the engine.
class ModelFileTest : public ModelTest {
 protected:
  // A document with something of every kind the file holds: settings and
  // light set-up, reference lines of each kind, walls and a column, stepped
  // and raised sections, changed defaults, a camera and a view.
  CModelDoc* MakeSample() {
    CModelDoc* doc = NewDoc(1);
    doc->m_basPln.SetExtents(-10000.0, 10000.0, -8000.0, 8000.0);
    doc->m_basPln.AddAxisX(1200.0);
    doc->m_basPln.AddAxisY(-450.0);
    doc->m_basPln.AddAxisFree(CLine2D({-1000.0, -1000.0}, {2000.0, 3000.0}));
    doc->m_basPln.SetMeasureAxis(CLine2D({0.0, 0.0}, {0.0, 3600.0}));
    CModelState& state = doc->m_state;
    state.m_gridSpacing = 910.0;
    state.m_snapAxisFree = 0;
    state.m_polar = 1;
    state.m_lightQuality = 2;
    state.m_lightTime = 1'000'000'000;
    state.m_lightNorth = 12.5;
    state.m_lightWindow = 1;
    state.m_showImage = 1;
    doc->m_wallDef.m_thickness = 120.0;
    doc->m_columnDef.m_sides[2] = 350.0;
    doc->m_beamDef.m_height = 450.0;
    doc->m_holDef.m_depth = 60.0;
    doc->m_roomDef.m_skirtingHeight = 80.0;

    auto floor = std::make_unique<CZigSlp>(&doc->m_basPln, 0.0, CModelDoc::kSlpFloor);
    floor->ApplyPreset(1);
    doc->m_floorSlp = std::move(floor);
    auto ceiling = std::make_unique<CUneSlp>(&doc->m_basPln, 2400.0, CModelDoc::kSlpCeiling);
    ceiling->ApplyPreset(2);
    doc->m_ceilingSlp = std::move(ceiling);

    // A room of four walls with a column outside it.
    AddBoxWalls(3600.0, 2700.0);
    doc->m_walls[0]->GetTreeInfo()->SetName("南の壁");
    const double angle = 0.5;
    new CColumn({-2000.0, 1500.0}, &angle);
    RebuildAll(*doc);

    // Its panels carry names, materials, a texture and a door, and its
    // ceiling a stepped section of its own.
    CRoom* room = FindRoom(*doc, false);
    room->GetTreeInfo()->SetName("居間");
    CLinPnl* north = FaceAlong(*room, 2700.0);
    north->GetTreeInfo()->SetName("北の面");
    north->m_pMaterial = doc->GetDefaultMaterial(CModelDoc::kMtlDrawing);
    auto texture = std::make_unique<CTexture>();
    texture->GetTreeInfo()->SetName("木目");
    CBMP grain;
    grain.Create(8, 8);
    texture->SetPictureWithColor(std::make_unique<CBMP>(grain));
    north->m_pTexture = doc->m_textures.Add(texture);
    CLinPnl* south = FaceAlong(*room, 0.0);
    CAttach* door = south->AttachAt(AddOpening(*doc, 800.0, 2000.0), {1800.0, south->GetStart().y, 0.0}, 0);
    EXPECT_TRUE(door != nullptr && door->CElement::IsAlive());
    auto own = std::make_unique<CZigSlp>(&doc->m_basPln, 2500.0, CModelDoc::kSlpCeiling);
    own->ApplyPreset(1);
    room->m_ceiling.m_pSlp = std::move(own);
    room->SetState(CRoom::kStateChanged);
    std::vector<CTreeElm*> changedSurfaces;
    room->UpdateSlopeMesh(changedSurfaces);
    for (CContainer* surface : room->m_floor.m_surfaces) {
      if (surface->IsAlive()) surface->m_pMaterial = doc->GetDefaultMaterial(CModelDoc::kMtlSection);
    }
    doc->FinishRebuild(1);

    CCamera camera;
    camera.SetView(1);
    COrvModelApp::AddCamera(doc, &camera);
    doc->m_viewStates.Add(std::make_unique<CViewState>());
    return doc;
  }

  static std::vector<uint8_t> Write(CModelDoc* doc) {
    return StoreBytes([&](CArchive& ar) { CModelFile(*doc).Write(ar, nullptr, nullptr); });
  }
  // A fresh document read from the bytes, as the host opens a file.
  CModelDoc* Read(const std::vector<uint8_t>& bytes) {
    CModelDoc* doc = NewDoc(0);
    LoadBytes(bytes, [&](CArchive& ar) { CModelFile(*doc).Read(ar); });
    return doc;
  }
  // The same through the export, which closes a document that fails to load.
  CModelDoc* Open(const std::vector<uint8_t>& bytes) {
    CModelDoc* doc = NewDoc(0);
    LoadBytes(bytes, [&](CArchive& ar) { COrvModelApp::Serialize(doc, ar); });
    return COrvModelApp::FindDocHandle(doc);
  }
  // Read, with the texts of the message boxes the reading shows.
  CModelDoc* Read(const std::vector<uint8_t>& bytes, std::vector<std::string>& shown) {
    orv::SetMessageBoxResponder([&shown](const std::string& text, const std::string&, unsigned) {
      shown.push_back(text);
      return orv::IDOK;
    });
    CModelDoc* doc = Read(bytes);
    orv::SetMessageBoxResponder({});
    return doc;
  }
};
