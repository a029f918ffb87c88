/*
 * Checks how a view state goes into an archive and comes back, down to the single byte. One test
 * compares a state built in memory with bytes laid out by hand; two others read a stored record,
 * whole or cut short, and write the state again to compare. Write thus serves as the measure of
 * the layout and of a state left unchanged.
 */
#include "core/scene/render/camera/ViewState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"

namespace {

std::vector<uint8_t> Bytes(const CViewState& state) {
  return StoreBytes([&](CArchive& ar) { state.Write(ar); });
}

// A file that cannot be opened gives an empty vector and no error, so the tests assert that there
// are bytes before they use them.
std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(ORV_TEST_DATA) + "/camera/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ViewStateTest, StartsWithoutAView) {
  const CViewState state;
  EXPECT_EQ(state.m_viewNumber, -1);
  EXPECT_EQ(state.m_viewOption, -1);
  EXPECT_EQ(state.m_backColor, CColor(0, 0, 0));
  EXPECT_EQ(state.m_backColor.a, 1.0f);
  EXPECT_EQ(state.m_solid + state.m_texture + state.m_transparency, 0);
}

// The two numbers and the three colour components all differ, so swapped fields would show.
// m_texture stays 0 between two ones, which gives the tail 01 00 01 ahead of the closing 06.
TEST(ViewStateTest, RecordLayout) {
  CViewState state;
  state.m_viewNumber = 2;
  state.m_viewOption = 7;
  state.m_camera.m_name = "v";
  state.m_camera.SetView(kViewFront);
  state.m_backColor = CColor(0.25f, 0.5f, 1.0f);
  state.m_backColor.a = 0.75f;  // not stored
  state.m_solid = 1;
  state.m_transparency = 1;

  // The camera's own record sits in the middle; CameraTest checks its layout.
  const std::vector<uint8_t> camera = StoreBytes([&](CArchive& ar) { state.m_camera.Write(ar); });
  const std::vector<uint8_t> expected = Concat({
      {0x06, 0xFF, 0xFF, 0xFF, 0xFF},
      LeBytes<int32_t>(2),
      LeBytes<int32_t>(7),
      camera,
      LeBytes(0.25f),
      LeBytes(0.5f),
      LeBytes(1.0f),
      {0x01, 0x00, 0x01, 0x06},
  });
  EXPECT_EQ(Bytes(state), expected);
}

TEST(ViewStateTest, ReadsAStoredRecordAndKeepsWhatIsNotStored) {
  const std::vector<uint8_t> stored = ReadFixture("viewstate.rec");
  ASSERT_FALSE(stored.empty());
  CViewState state;
  // Read must leave this alpha alone, because the record holds only red, green and blue.
  state.m_backColor.a = 0.5f;
  LoadBytes(stored, [&](CArchive& ar) {
    state.Read(ar);
    EXPECT_EQ(ar.Remaining(), 0u);
  });
  EXPECT_EQ(state.m_viewNumber, 1);
  EXPECT_EQ(state.m_viewOption, 3);
  EXPECT_EQ(state.m_camera.m_viewType, kViewTop);
  EXPECT_EQ(state.m_camera.m_eye, CVector3D(0, 0, 10000));
  EXPECT_EQ(state.m_camera.m_halfWidth, 11250.0);
  EXPECT_EQ(state.m_backColor, CColor(0.25f, 0.5f, 1.0f));
  EXPECT_EQ(state.m_backColor.a, 0.5f);
  EXPECT_EQ(state.m_solid, 1);
  EXPECT_EQ(state.m_texture, 0);
  EXPECT_EQ(state.m_transparency, 1);
  EXPECT_EQ(Bytes(state), stored);

  const CViewState copy(state);
  EXPECT_EQ(copy.m_viewNumber, 1);
  EXPECT_EQ(copy.m_camera.IsSame(state.m_camera), 0);  // the copy has no viewport, so no half width
  EXPECT_EQ(copy.m_camera.m_eye, state.m_camera.m_eye);
}

TEST(ViewStateTest, TruncatedRecordThrowsAndLeavesTheStateAsItWas) {
  const std::vector<uint8_t> stored = ReadFixture("viewstate.rec");
  // With no bytes, stored.size() - 6 would wrap round to a huge count in the list below.
  ASSERT_FALSE(stored.empty());
  // In the header, in the camera, in the colour, before the end marker.
  for (size_t size : {size_t{7}, size_t{40}, stored.size() - 6, stored.size() - 1}) {
    // The colour and the bytes after it take 12 + 4, so dropping 6 ends the record two bytes into
    // the third component. Size 7 ends two bytes into the view number, which starts at byte 5.
    const std::vector<uint8_t> cut(stored.begin(), stored.begin() + static_cast<long>(size));
    CViewState state;
    state.m_viewNumber = 4;
    state.m_camera.SetView(kViewBack);
    const std::vector<uint8_t> before = Bytes(state);
    EXPECT_THROW(LoadBytes(cut, [&](CArchive& ar) { state.Read(ar); }), CArchiveException) << size;
    EXPECT_EQ(Bytes(state), before) << size;
  }
}

}  // namespace
