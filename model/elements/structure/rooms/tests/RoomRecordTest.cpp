/*
 * Checks the stored form of a room: writes the inner room of a walled box to bytes, reads it back
 * and compares. Reading alone does not finish a room. Read holds the stored data, and
 * BindLoadedRooms then ties it to the real wall faces of the document, after which the room is
 * alive. The tests therefore first retire the room that the fixture formed, so that the read one
 * can take over its faces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/elements/faces/panels/RomPnl.h"
#include "model/elements/sections/sections/SlpRecord.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "model/elements/structure/rooms/Room.h"
#include "model/tests/WallDocFixture.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"
#include "testing/FileBytes.h"

namespace {

class RoomRecordTest : public WallTest {
 protected:
  void SetUp() override {
    WallTest::SetUp();
    doc->m_basPln.SetExtents(-10000.0, 10000.0, -10000.0, 10000.0);
    std::vector<CElement*> walls = {AddWall(-75, -75, 3675, -75), AddWall(3675, -75, 3675, 2775),
                                    AddWall(3675, 2775, -75, 2775), AddWall(-75, 2775, -75, -75)};
    RebuildAll(walls);
    for (CRoom* live : doc->m_rooms) {
      // The outer room is in the same list and is passed over.
      if (live->IsAlive() && !live->IsOuter()) room = live;
    }
    ASSERT_NE(room, nullptr);
  }

  std::vector<uint8_t> Store(const CRoom& stored) const {
    return StoreBytes([&](CArchive& ar) { stored.Write(ar, *doc); });
  }
  // A room of the document read from the bytes; null when they are damaged.
  CRoom* Load(const std::vector<uint8_t>& bytes) {
    // When Read throws, the exception leaves this function and the unique_ptr frees the half-read
    // room; otherwise the caller gets a raw pointer.
    auto read = std::make_unique<CRoom>();
    LoadBytes(bytes, [&](CArchive& ar) { read->Read(ar, *doc); });
    return read.release();
  }

  CRoom* room = nullptr;
};

TEST_F(RoomRecordTest, RecordStartsWithNameSettingsAndLoops) {
  // Set by hand, so that the 80.0 expected below is known to come from this room's own settings.
  room->m_def.m_skirtingHeight = 80.0;
  const std::vector<uint8_t> bytes = Store(*room);
  const std::vector<uint8_t> head = Concat({
      LeBytes(static_cast<uint8_t>(4)),
      {0x95, 0x94, 0x89, 0xae},  // "部屋" in code page 932
      {room->GetTreeInfo()->GetDisplay()},
      LeBytes(250.0),
      LeBytes(2750.0),
      {1, 1},
      LeBytes(80.0),
      LeBytes(25.0),
      LeBytes(50.0),
      LeBytes(12.5),
      {0},  // not the outer room
      LeBytes(int32_t{1}),
      {1},
      LeBytes(int32_t{4}),  // one loop of four faces, anticlockwise
      LeBytes(room->GetLoop(0)->GetPoint(0)->x),
      LeBytes(room->GetLoop(0)->GetPoint(0)->y),
  });
  // Guards the range taken on the next line, which would run past the end of a shorter record.
  ASSERT_GT(bytes.size(), head.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
}

TEST_F(RoomRecordTest, ReadRoomTakesTheRealFacesAndItsStoredSettings) {
  auto section = std::make_unique<CZigSlp>(&doc->m_basPln, 2500.0, CModelDoc::kSlpCeiling);
  section->ApplyPreset(1);
  room->m_ceiling.m_pSlp = std::move(section);
  room->SetState(CRoom::kStateChanged);
  std::vector<CTreeElm*> changed;
  room->UpdateSlopeMesh(changed);
  room->GetTreeInfo()->SetName("居間");
  room->GetLoop(0)->GetPnl(2)->GetTreeInfo()->SetName("北の壁");
  CMaterial* drawing = doc->GetDefaultMaterial(CModelDoc::kMtlDrawing);
  // The material goes on after UpdateSlopeMesh, because that call replaces the ceiling's surfaces.
  for (CContainer* surface : room->m_ceiling.m_surfaces) {
    if (surface->IsAlive()) surface->m_pMaterial = drawing;
  }
  const std::vector<uint8_t> bytes = Store(*room);

  // The room goes, as in a fresh document whose walls were read and rebuilt.
  CLinPnl* north = room->GetLoop(0)->GetPnl(2);
  // The face belongs to a wall and outlives the room. Giving it another name now proves that the
  // stored name comes back from the record.
  north->GetTreeInfo()->SetName("壁面");
  for (int i = 0; i < room->GetLoop(0)->GetCount(); ++i) room->GetLoop(0)->GetPnl(i)->m_pRoom = nullptr;
  room->SetAlive(false);
  CRoom* read = Load(bytes);
  ASSERT_NE(read, nullptr);
  // The stored data waits in the room until binding uses it up, so HasStored turns false below.
  EXPECT_TRUE(read->HasStored());
  EXPECT_EQ(read->GetTreeInfo()->GetName(), "居間");
  std::vector<CRoom*> unbound;
  doc->BindLoadedRooms(unbound);
  ASSERT_TRUE(read->IsAlive());
  EXPECT_FALSE(read->HasStored());
  // The room takes the wall's existing face, not a copy made from the record.
  EXPECT_EQ(read->GetLoop(0)->GetPnl(2), north);
  EXPECT_EQ(north->GetTreeInfo()->GetName(), "北の壁");
  EXPECT_EQ(north->m_pRoom, read);
  ASSERT_NE(read->m_ceiling.m_pSlp, nullptr);
  EXPECT_EQ(read->m_ceiling.m_pSlp->GetKind(), 1);
  int ceilings = 0;
  for (CContainer* surface : read->m_ceiling.m_surfaces) {
    EXPECT_EQ(surface->m_pMaterial, drawing);
    ++ceilings;
  }
  EXPECT_EQ(ceilings, 1);
  // Writing the bound room again must give the same bytes, which covers the fields not checked one
  // by one.
  EXPECT_EQ(Store(*read), bytes);
}

TEST_F(RoomRecordTest, FixtureOfTheBoxRoomReadsAndWritesBack) {
  // A record kept on disk pins the format: a change made alike in Write and Read would pass a
  // round trip in memory but fail here.
  const std::vector<uint8_t> fixture = ReadFile(std::string(ORV_TEST_DATA) + "/room.rec");
  ASSERT_FALSE(fixture.empty());
  room->SetAlive(false);
  CRoom* read = Load(fixture);
  std::vector<CRoom*> unbound;
  doc->BindLoadedRooms(unbound);
  ASSERT_TRUE(read->IsAlive());
  EXPECT_EQ(Store(*read), fixture);
}

TEST_F(RoomRecordTest, DamagedRecordsAreRefused) {
  // Gives the record a section of its own to damage.
  room->m_floor.m_pSlp = std::make_unique<CEvnSlp>(&doc->m_basPln, 100.0, CModelDoc::kSlpFloor);
  const std::vector<uint8_t> good = Store(*room);
  // The undamaged record has to read without error, or the refusals below would prove nothing.
  ASSERT_NO_THROW(delete Load(good));
  EXPECT_THROW(Load(std::vector<uint8_t>(good.begin(), good.end() - 3)), CArchiveException);

  // The floor plate's own section, found by its bytes; an unknown type byte there.
  const std::vector<uint8_t> section =
      StoreBytes([&](CArchive& ar) { WriteOptionalSlp(ar, room->m_floor.m_pSlp.get()); });
  const auto at = std::search(good.begin(), good.end(), section.begin(), section.end());
  ASSERT_NE(at, good.end());
  std::vector<uint8_t> bytes = good;
  // The type is the second byte of the stored section, hence the + 1.
  bytes[static_cast<size_t>(at - good.begin()) + 1] = 25;
  EXPECT_THROW(Load(bytes), CArchiveException);

  // A loop count the record cannot hold.
  const size_t loops = 1 + 4 + 1 + 50 + 1;
  bytes = good;
  const int32_t huge = 1 << 28;
  // Copied bytewise because offset 57 is not aligned for an int32_t.
  std::memcpy(&bytes[loops], &huge, sizeof huge);
  EXPECT_THROW(Load(bytes), CArchiveException);
}

}  // namespace
