/*
 * Drives a recording drop target with simulated drags and compares its log, line by line, with the
 * expected notifications. The fixture registers the target on a window and fills a source with one
 * block; a test then sets the target's answers, moves a DragSession about and ends it by drop,
 * cancel or destruction. A last test takes the MIME conversion through a round trip without
 * windows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QMimeData>
#include <QWidget>

#include "platform/dialogs/dragdrop/DragData.h"
#include "platform/dialogs/dragdrop/DragSession.h"
#include "platform/dialogs/dragdrop/DropTarget.h"

namespace {

using namespace orv;

HGLOBAL Block(const std::string& text) {
  // Holds just the characters, with no terminating zero: "mtl" makes a block of 3 bytes, which
  // TextOf reads back by its size.
  HGLOBAL block = GlobalAlloc(text.size());
  std::copy(text.begin(), text.end(), block->begin());
  return block;
}

std::string TextOf(const HGLOBAL& block) { return block ? std::string(block->begin(), block->end()) : "(none)"; }

// Notes every notification with what the data carried, and answers as told.
class RecordingTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(QWidget* window, COleDataObject* data, unsigned keyState, CPoint point) override {
    Note("enter", window, data, keyState, point);
    return enterEffect;
  }
  DROPEFFECT OnDragOver(QWidget* window, COleDataObject* data, unsigned keyState, CPoint point) override {
    Note("over", window, data, keyState, point);
    return overEffect;
  }
  bool OnDrop(QWidget* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override {
    // The effect becomes part of the word, so a copy is logged as "drop1". OnDrop is given no
    // keys, hence the fixed 0.
    Note("drop" + std::to_string(effect), window, data, 0, point);
    return takeDrop;
  }
  void OnDragLeave(QWidget* window) override { log.push_back(std::string("leave") + (window == expected ? "" : "?")); }

  void Note(const std::string& what, QWidget* window, COleDataObject* data, unsigned keyState, CPoint point) {
    // A line reads as word, data, keys and point, such as "enter mtl 9 10,20". A "?" after the
    // word shows that the notification named another window than expected.
    log.push_back(what + (window == expected ? "" : "?") + " " + TextOf(data->GetGlobalData(format)) + " " +
                  std::to_string(keyState) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
  }

  CLIPFORMAT format = 0;
  QWidget* expected = nullptr;
  DROPEFFECT enterEffect = DROPEFFECT_COPY;
  DROPEFFECT overEffect = DROPEFFECT_COPY;
  bool takeDrop = true;
  std::vector<std::string> log;
};

struct DragDropTest : ::testing::Test {
  void SetUp() override {
    window.resize(200, 100);
    target.format = material;
    target.expected = &window;
    // An ASSERT, since without the registration the logs would stay empty and the later checks
    // would mean nothing.
    ASSERT_TRUE(target.Register(&window));
    data.CacheGlobalData(material, Block("mtl"));
  }
  const CLIPFORMAT material = RegisterClipboardFormat("ORV_MTL");
  QWidget window;
  // Declared after the window, so it is destroyed first and revokes while the window still exists.
  RecordingTarget target;
  COleDataSource data;
};

TEST_F(DragDropTest, DragsReachTheTargetWithDataKeysAndPoints) {
  DragSession drag(data, MK_LBUTTON | MK_CONTROL);
  // The first move over a window sends both an enter and a move, so it logs two lines at 10,20;
  // the second logs just an "over".
  EXPECT_EQ(drag.MoveTo(window, 10, 20), DROPEFFECT_COPY);
  EXPECT_EQ(drag.MoveTo(window, 15, 25), DROPEFFECT_COPY);
  EXPECT_TRUE(drag.Drop());
  EXPECT_EQ(target.log, (std::vector<std::string>{"enter mtl 9 10,20", "over mtl 9 10,20", "over mtl 9 15,25",
                                                  "drop1 mtl 0 15,25"}));
}

TEST_F(DragDropTest, RefusedMovesEndAsLeaveAndCancelLeaves) {
  // The enter is still answered with copy; the refusal comes from the move alone, which is what
  // turns the drop into a leave.
  target.overEffect = DROPEFFECT_NONE;
  {
    DragSession drag(data);
    EXPECT_EQ(drag.MoveTo(window, 1, 1), DROPEFFECT_NONE);
    EXPECT_FALSE(drag.Drop());
  }
  target.overEffect = DROPEFFECT_COPY;
  {
    DragSession drag(data);
    drag.MoveTo(window, 2, 2);
    drag.Cancel();
  }
  {
    // A drag still over the window when it ends is cancelled.
    DragSession drag(data);
    drag.MoveTo(window, 3, 3);
  }
  EXPECT_EQ(target.log,
            (std::vector<std::string>{"enter mtl 1 1,1", "over mtl 1 1,1", "leave", "enter mtl 1 2,2", "over mtl 1 2,2",
                                      "leave", "enter mtl 1 3,3", "over mtl 1 3,3", "leave"}));
}

TEST_F(DragDropTest, MovingToAnotherWindowLeavesTheFirst) {
  // Has no target and does not accept drops, so the enter is not accepted and no move follows.
  QWidget other;
  DragSession drag(data);
  drag.MoveTo(window, 5, 5);
  EXPECT_EQ(drag.MoveTo(other, 5, 5), DROPEFFECT_NONE);
  // The first window already had its leave when the pointer moved on, so this drop adds nothing to
  // its log.
  EXPECT_FALSE(drag.Drop());
  EXPECT_EQ(target.log, (std::vector<std::string>{"enter mtl 1 5,5", "over mtl 1 5,5", "leave"}));
}

TEST_F(DragDropTest, RevokedWindowHearsNothing) {
  target.Revoke();
  EXPECT_EQ(target.GetWindow(), nullptr);
  DragSession drag(data);
  EXPECT_EQ(drag.MoveTo(window, 5, 5), DROPEFFECT_NONE);
  EXPECT_FALSE(drag.Drop());
  EXPECT_TRUE(target.log.empty());
  // Revoking frees the target for a new registration, while a second one on top of it is refused.
  EXPECT_TRUE(target.Register(&window));
  EXPECT_FALSE(target.Register(&window));
}

TEST(DragDataTest, OnlyRegisteredFormatsTravel) {
  const CLIPFORMAT parts = RegisterClipboardFormat("ORV_PRT");
  COleDataSource source;
  source.CacheGlobalData(parts, Block("part"));
  std::unique_ptr<QMimeData> mime = MimeDataOf(source);
  EXPECT_EQ(mime->formats(), QStringList{"application/x-vessaro-ORV_PRT"});
  // Another program's types, and names never registered here, are left out.
  mime->setData("text/plain", "x");
  mime->setData("application/x-vessaro-ORV_NEVER_REGISTERED", "y");
  const COleDataSource back = DataSourceOf(*mime);
  EXPECT_EQ(back.GetAllData().size(), 1u);
  EXPECT_EQ(TextOf(back.GetData(parts)), "part");
  // Reading the drag data must not have registered the unknown name as a side effect.
  EXPECT_EQ(FindClipboardFormat("ORV_NEVER_REGISTERED"), 0u);
}

}  // namespace
