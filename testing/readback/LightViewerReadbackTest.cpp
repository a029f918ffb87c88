// The viewer file the lighting engine writes, read back with the player's
// reader: a room whose light the calculation refined shows that light.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/geometry/primitives/Quad.h"
#include "core/scene/element/ElementType.h"
#include "core/scene/lamp/Lamp.h"
#include "core/scene/render/RenderContext.h"
#include "core/scene/surface/Material.h"
#include "core/scene/viewerfile/KvvState.h"
#include "light/doc/LightDoc.h"
#include "light/export/ComputedLight.h"
#include "light/export/LightViewer.h"
#include "light/mesh/LgtMsh.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/LgtClc.h"
#include "light/solver/LgtQuad.h"
#include "player/core/KvvReader.h"
#include "testing/TempFolder.h"

namespace {

// A 4 m square floor of two patches lit by one lamp off its centre; the
// second patch runs its shared side the other way round.
struct RefinedRoom {
  RefinedRoom() : doc(1) {
    auto white = std::make_unique<CMaterial>();
    white->m_color = CColor(1.0f, 1.0f, 1.0f);
    doc.materials.Append(std::move(white));
    CMaterial* material = doc.materials[0];
    doc.materials.Append(std::make_unique<CMaterial>());  // the sky-light material
    room = doc.rooms.Append(std::make_unique<CLgtRoom>(&doc, 0));
    floor = room->panels.Append(std::make_unique<CLgtPanel>(kTypeFlrPnl));
    floor->room = room;
    floor->loops.Add(std::make_unique<CLoop3D>(CQuad3D({0, 0, 0}, {4000, 0, 0}, {4000, 4000, 0}, {0, 4000, 0})));
    floor->mesh = std::make_unique<CLgtMsh>();
    floor->mesh->mtl = material;
    floor->mesh->AddPatch(CQuad3D({0, 0, 0}, {2000, 0, 0}, {2000, 4000, 0}, {0, 4000, 0}), nullptr);
    floor->mesh->AddPatch(CQuad3D({4000, 4000, 0}, {2000, 4000, 0}, {2000, 0, 0}, {4000, 0, 0}), nullptr);
    floor->material = material;
    auto lamp = std::make_unique<CLamp>();
    lamp->m_lightType = CLamp::kLightPoint;
    lamp->m_distribution = CLamp::kDistributionUniform;
    lamp->m_intensity = 2000.0f;
    CLampItem item;
    item.lamp = doc.lamps.Add(std::move(lamp));
    item.position = CVector3F(1300, 400, 1200);
    item.placement.SetOrigin(CVector3D(1300, 400, 1200));
    item.room = room;
    doc.lampItems.push_back(item);
    doc.state.setup.useDaylight = 0;
    EXPECT_EQ(doc.Prepare(nullptr), 1);
    // Cells split wherever the light's contrast passes 10 %, down to 50 mm.
    doc.clc->minSpacing = 50.0f;
    doc.clc->subdivByBrightness = 0;
    doc.clc->subdivThreshold = 0.1f;
    EXPECT_EQ(doc.clc->Calc(1, 1), 1);
    doc.clc->display.exposure = 50.0;
  }
  kvv::Rgb ViewerColor(const CLgtPat& patch, const std::array<float, 3>& light) {
    doc.clc->SetViewerMtl(patch.GetMtl(), patch.GetTxt(), room);
    kvv::Rgb out{};
    doc.clc->GetViewerColor(light.data(), out.data());
    return out;
  }
  CLightDoc doc;
  CLgtRoom* room = nullptr;
  CLgtPanel* floor = nullptr;
  CRC rc;
};

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LightViewerReadbackTest, ARefinedPatchReadsBackAsAFineMeshWithItsRefinedColours) {
  TempFolder folder;
  RefinedRoom room;
  const CLgtMsh& mesh = *room.floor->mesh;
  const CLgtQuad& quad = room.doc.clc->RecordsOf(&mesh)->quad;
  for (size_t p = 0; p < mesh.patches.size(); ++p)
    ASSERT_GT(quad.Leaves(static_cast<int32_t>(p)).size(), quad.baseCells[p].size()) << "patch " << p << " refined";

  const std::string path = (folder.Path() / "refined.kvv").string();
  const CKvvState settings;
  ASSERT_EQ(WriteLightViewer(room.doc, path, &room.rc, nullptr, settings, ViewerLight(room.doc, settings)), 1);
  kvv::CKvvScene scene;
  ASSERT_EQ(kvv::ReadKvvScene(Bytes(path), scene).result, kvv::KvvLoadResult::kLoaded);

  std::vector<const kvv::CMeshElm*> fine;
  for (const auto& m : scene.meshes)
    if (m->coarse != nullptr) fine.push_back(m.get());
  ASSERT_EQ(fine.size(), mesh.patches.size()) << "each refined patch is one fine mesh";
  for (size_t p = 0; p < fine.size(); ++p) {
    const kvv::CMeshElm& read = *fine[p];
    const CLgtPat& patch = mesh.patches[p];
    const CQuadOutput& out = quad.output[p];
    EXPECT_EQ(read.positions.size(), out.vertices.size()) << "every vertex of patch " << p;
    EXPECT_GT(read.faceSizes.size(), read.coarse->faceSizes.size());
    // Each vertex read lies on a vertex of the patch's quadtree and has its colour.
    ASSERT_EQ(read.rawColors.size(), read.positions.size());
    for (size_t k = 0; k < read.positions.size(); ++k) {
      const CVector3F& at = read.positions[k];
      const int32_t v = quad.FindNear(quad.patchKey[p], CVector3D(at.x, at.y, at.z));
      ASSERT_GE(v, 0) << "patch " << p << " vertex " << k;
      EXPECT_EQ(read.rawColors[k], room.ViewerColor(patch, quad.verts.points[static_cast<size_t>(v)].light))
          << "patch " << p << " vertex " << k;
    }
  }
}

}  // namespace
