/*
 * Checks the camera entry of the document tree, the array that holds such entries, and their way
 * through the clipboard. The entry keeps the camera's name in its tree info and leaves the name of
 * its inner camera empty, so the tests compare whole records to see that the name is put back in.
 * Those records also show whether a copy or a read lost a stored field.
 */
#include "core/scene/render/camera/CameraElm.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/os/Clipboard.h"
#include "testing/ArchiveBytes.h"

namespace {

// A perspective view from the front, in a 200 x 100 viewport.
CCamera FrontView(const char* name) {
  CCamera camera;
  camera.m_name = name;
  camera.m_perspective = 1;
  camera.m_eye = {0.0, -1000.0, 0.0};
  camera.m_up = {0.0, 0.0, 1.0};
  camera.m_eyeDistance = 1000.0;
  camera.m_viewAngle = 90.0;
  // The clip planes come before the size, because SetSize works out a perspective half height from
  // the near plane.
  camera.UpdateClip();
  int width = 200;
  int height = 100;
  camera.SetSize(&width, &height);
  return camera;
}

std::vector<uint8_t> RecordOf(const CCameraElm& element) {
  return StoreBytes([&](CArchive& ar) { element.Write(ar); });
}

std::vector<uint8_t> RecordOf(const CCamera& camera) {
  return StoreBytes([&](CArchive& ar) { camera.Write(ar); });
}

TEST(CameraElmTest, TheTreeEntryHoldsTheNameThatRecordsCopiesAndComparisonsUse) {
  const CCamera view = FrontView("視点-0");
  CCameraElm element(view);
  EXPECT_TRUE(element.IsAlive());
  EXPECT_EQ(element.m_category, kCategoryAtt);
  EXPECT_EQ(element.m_type, kTypeCam);
  EXPECT_EQ(element.GetTreeInfo()->GetName(), "視点-0");
  EXPECT_TRUE(element.m_camera.m_name.empty());
  EXPECT_EQ(element.m_camera.m_eye, view.m_eye);
  // A copy has no viewport, so no half width: it equals another copy.
  const CCamera copy(view);
  EXPECT_EQ(element.IsSame(copy), 1);
  // The view itself still has the half width of its 200 x 100 viewport, 250 * 2 = 500, against 0
  // in the element.
  EXPECT_EQ(element.IsSame(view), 0);

  // Renamed in the tree: the record, a copy into a view and the comparisons
  // all take the new name.
  element.GetTreeInfo()->SetName("窓辺");
  CCamera renamed = view;
  renamed.m_name = "窓辺";
  // The renamed camera is a copy too, so both records hold a half width of 0 and the name decides.
  EXPECT_EQ(RecordOf(element), RecordOf(renamed));
  EXPECT_EQ(element.IsSame(copy), 0);
  CCamera shown = FrontView("現在");
  // Moved away first, so that the eye below can match only if CopyTo wrote it.
  shown.m_eye = {5.0, 5.0, 5.0};
  element.CopyTo(shown);
  EXPECT_EQ(shown.m_name, "窓辺");
  EXPECT_EQ(shown.m_eye, view.m_eye);

  // A record read in names the entry, not the view.
  CCameraElm read;
  LoadBytes(RecordOf(FrontView("玄関")), [&](CArchive& ar) { read.Read(ar); });
  EXPECT_EQ(read.GetTreeInfo()->GetName(), "玄関");
  EXPECT_TRUE(read.m_camera.m_name.empty());
  EXPECT_EQ(RecordOf(read), RecordOf(FrontView("玄関")));
}

TEST(CameraElmTest, ArrayAddsCopiesAndDeletesTheFirstEqualOne) {
  const CCameraElm camera(FrontView("視点-0"));
  CCameraAry cameras;
  int added = -1;
  CCameraElm* first = cameras.Add(camera, &added);
  EXPECT_EQ(added, 1);
  CCameraElm* second = cameras.Add(camera);
  ASSERT_EQ(cameras.GetSize(), 2);
  EXPECT_NE(first, second);
  EXPECT_NE(first, &camera);
  EXPECT_EQ(first->GetTreeInfo()->GetName(), "視点-0");
  EXPECT_EQ(cameras.Find(second), 1);
  // Find goes by address: the camera that was added has equal contents, yet it is not in the
  // array.
  EXPECT_EQ(cameras.Find(&camera), -1);

  // Delete goes by contents: the second entry is passed, but the first one equals it and is
  // removed. The second stays alive at its old address.
  EXPECT_EQ(cameras.Delete(*second), 1);
  ASSERT_EQ(cameras.GetSize(), 1);
  EXPECT_EQ(cameras[0], second);

  CCamera top;
  top.SetView(kViewTop);
  EXPECT_EQ(cameras.Delete(CCameraElm(top)), 0);
  CCameraElm otherName(camera);
  otherName.GetTreeInfo()->SetName("視点-1");
  // The view is equal here and the name alone differs, which is enough to find no match.
  EXPECT_EQ(cameras.Delete(otherName), 0);
  EXPECT_EQ(cameras.GetSize(), 1);
}

TEST(CameraElmTest, PastesThroughTheClipboardUnchanged) {
  const CLIPFORMAT format = orv::RegisterClipboardFormat("ORV_CAM");
  CCamera view = FrontView("視点-2");
  view.m_viewType = kViewPerspective;
  const CCameraElm copied(view);
  COleDataSource source;
  source.CacheGlobalData(format, copied.GetGlobalData());
  source.SetClipboard();

  COleDataObject clipboard;
  clipboard.AttachClipboard();
  const HGLOBAL data = clipboard.GetGlobalData(format);
  ASSERT_NE(data, nullptr);
  // A copy of the bytes, to compare with the clipboard after the paste.
  const std::vector<uint8_t> block = *data;
  CCameraElm pasted(FrontView("old"));
  // Name and projection both differ from the copied camera, so the equality below shows that the
  // paste replaced them.
  pasted.m_camera.m_perspective = 0;
  EXPECT_EQ(pasted.SetGlobalData(data), 1);
  EXPECT_EQ(pasted.IsSame(copied), 1);
  EXPECT_EQ(pasted.GetTreeInfo()->GetName(), "視点-2");
  EXPECT_EQ(pasted.m_camera.m_viewType, kViewPerspective);
  EXPECT_EQ(RecordOf(pasted), RecordOf(copied));
  EXPECT_EQ(*clipboard.GetGlobalData(format), block);  // still there for the next paste

  const std::vector<uint8_t> before = RecordOf(pasted);
  // A null handle is refused with 0, and the element keeps its last contents.
  EXPECT_EQ(pasted.SetGlobalData(nullptr), 0);
  EXPECT_EQ(RecordOf(pasted), before);
}

}  // namespace
