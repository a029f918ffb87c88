// A room closed by the library's shut hinged door in its sunlit wall,
// converted and calculated by the real lighting engine: no light gets into it. The sun of
// a spring afternoon lights the outer half of the door frame's jambs, whose
// patches reach through the wall to the room side of the leaf; a slit
// between the leaf and its frame lets that light into the room.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "core/scene/attach/Attach.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/parts/PartsFile.h"
#include "light/app/LightApp.h"
#include "light/doc/LightDoc.h"
#include "light/scene/LgtPanel.h"
#include "light/scene/LgtRoom.h"
#include "light/solver/driver/LgtClc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tests/BoxRoom.h"
#include "model/tests/ModelFixture.h"
#include "platform/os/Time.h"

namespace {

constexpr double kWidth = 4000.0;
constexpr double kDepth = 3000.0;
// The door's middle on the south wall, y = 0, and the height it is dropped at.
constexpr double kDoorX = 2000.0;
constexpr double kDoorHeight = 1000.0;
// The calculation runs on until this much of the indirect light is left:
// far enough that the sunlit jambs have shot.
constexpr float kPercentLeft = 20.0f;

class SealedRoomTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    COrvLightApp::Init(1, 2, 3);
  }
  void TearDown() override {
    COrvLightApp::Exit();
    ModelTest::TearDown();
  }

  // A room whose south wall holds the library's door of the name, dropped
  // from outside as on the front view; false when it cannot be placed.
  bool RoomWithDoor(const std::string& name) {
    doc = NewDoc(1);
    doc->m_basPln.SetExtents(-10000.0, 10000.0, -10000.0, 10000.0);
    // A spring afternoon: the sun stands in the south-west, on the door's east jamb.
    doc->m_state.m_lightTime = static_cast<int32_t>(CTime(2026, 3, 21, 14, 0, 0).GetTime());
    AddBoxWalls(kWidth, kDepth);
    RebuildAll(*doc);
    CRoom* outer = FindRoom(*doc, true);
    if (outer == nullptr) return false;
    CLinPnl* outside = FaceAlong(*outer, 0.0);
    if (outside == nullptr) return false;
    std::unique_ptr<CParts> door = LoadPartsFile(
        (std::filesystem::path(ORV_LIBRARY_DIR) / "Parts" / "建具" / (name + ".kve")).string());
    if (door == nullptr) return false;
    CAttach* placed =
        outside->AttachAt(doc->m_parts.Append(std::move(door)), {kDoorX, outside->GetStart().y, kDoorHeight}, 0);
    return placed != nullptr && placed->IsAlive();
  }

  // Where the room's floor, walls, ceiling and mouldings received light, after a
  // calculation to kPercentLeft; "" when nowhere.
  std::string LitInTheRoom() {
    void* light = COrvLightApp::New();
    if (COrvModelApp::ModelToLight(doc, light) != 1) return "no conversion";
    CLightDoc& lit = *static_cast<CLightDoc*>(light);
    lit.clc->energyThreshold = kPercentLeft;
    if (COrvLightApp::Calc(light, 1, 0) != 1) return "no calculation";
    std::ostringstream where;
    int count = 0;
    for (size_t r = 0; r < lit.rooms.size(); ++r) {
      const CLgtRoom& room = *lit.rooms[r];
      if (room.outerRoom != 0) continue;
      std::vector<const CLgtMsh*> meshes{room.molding1.get(), room.molding2.get()};
      for (size_t i = 0; i < room.panels.size(); ++i) meshes.push_back(room.panels[i]->mesh.get());
      for (const CLgtMsh* mesh : meshes) {
        const CMeshClc* records = mesh != nullptr ? lit.clc->RecordsOf(mesh) : nullptr;
        if (records == nullptr) continue;
        const auto check = [&](const CRecvPoint& p) {
          if (p.light[0] + p.light[1] + p.light[2] <= 0.0f) return;
          if (count++ == 0) where << "first at (" << p.pos.x << ", " << p.pos.y << ", " << p.pos.z << ")";
        };
        for (const auto* list : {&records->pats, &records->pgns})
          for (const CElmClc& rec : *list)
            for (const CRecvPoint& p : rec.points) check(p);
        for (const CRecvPoint& p : records->quad.verts.points) check(p);
      }
    }
    COrvLightApp::Delete(light);
    if (count == 0) return "";
    return std::to_string(count) + " points lit, " + where.str();
  }

  CModelDoc* doc = nullptr;
};

}  // namespace

TEST_F(SealedRoomTest, NoLightGetsPastAShutHingedDoorIntoItsRoom) {
  ASSERT_TRUE(RoomWithDoor("片開きドア"));
  EXPECT_EQ(LitInTheRoom(), "");
}
