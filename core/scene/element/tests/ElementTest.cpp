/*
 * Exercises the element base classes and the tree entry they carry: construction, type matching,
 * the alive and withdrawn states, display changes, copying and the archive form. Most element
 * tests work on a small column class, because plain elements start dead and without a type. The
 * archive tests write an entry to a byte vector and read it back, whole or cut short. A fake item
 * handle stands for a listed element, as SetDisplay ignores elements without one.
 */
#include "core/scene/element/Element.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/scene/attach/Container.h"
#include "core/scene/element/StructElm.h"
#include "core/scene/element/TreeElm.h"
#include "core/scene/render/handles/MsrElm.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"

namespace {

// A stand-in for a column of the building elements.
class TestColumn : public CStructElm {
 public:
  // The base constructors leave the element dead and of unknown type, so the column sets these
  // itself. Without SetAlive the display tests would stop at the early return in SetDisplay.
  TestColumn() {
    m_category = kCategoryStr;
    m_type = kTypeClm;
    SetAlive(true);
    GetTreeInfo()->SetName("柱");
  }
};

// Any non-null pointer serves as the host's item handle.
HTREEITEM FakeItem() {
  // A static keeps one address for the whole run, so handles from separate calls compare equal.
  static int item;
  return reinterpret_cast<HTREEITEM>(&item);
}

TEST(ElementTest, ConstructorsSetTheirBytes) {
  struct Case {
    const char* name;
    // Factories let one loop build every class and check it through a CElement pointer, so the
    // virtual GetTreeInfo decides whether there is a tree entry.
    std::function<std::unique_ptr<CElement>()> make;
    int8_t category;
    int8_t type;
    uint8_t alive;
    bool hasTreeInfo;
  };
  const Case cases[] = {
      {"element", [] { return std::make_unique<CElement>(); }, kCategoryUnk, kTypeUnk, kElementDead, false},
      {"tree element", [] { return std::make_unique<CTreeElm>(); }, kCategoryUnk, kTypeUnk, kElementDead, true},
      {"struct element", [] { return std::make_unique<CStructElm>(); }, kCategoryUnk, kTypeUnk, kElementDead, true},
      {"panel", [] { return std::make_unique<CContainer>(); }, kCategoryPnl, kTypeUnk, kElementDead, true},
      {"measurement", [] { return std::make_unique<CMsrElm>(); }, kCategoryMsr, kTypeArw2D, kElementDead, false},
      {"column", [] { return std::make_unique<TestColumn>(); }, kCategoryStr, kTypeClm, kElementAlive, true},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CElement> elm = c.make();
    EXPECT_EQ(elm->m_category, c.category) << c.name;
    EXPECT_EQ(elm->m_type, c.type) << c.name;
    EXPECT_EQ(elm->m_subKind, 0) << c.name;
    EXPECT_EQ(elm->m_alive, c.alive) << c.name;
    EXPECT_EQ(elm->GetTreeInfo() != nullptr, c.hasTreeInfo) << c.name;
  }
}

TEST(ElementTest, NewTreeEntryAndStructFields) {
  TestColumn column;
  const CTreeInfo* info = column.GetTreeInfo();
  EXPECT_EQ(info->GetItem(), nullptr);
  EXPECT_EQ(info->GetName(), "柱");
  EXPECT_EQ(info->GetDisplay(), kDisplayShown);
  EXPECT_EQ(info->GetFlag(), 0);
  EXPECT_EQ(CTreeElm().GetTreeInfo()->GetName(), "");

  EXPECT_EQ(column.m_status, (std::array<uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(column.m_number, -1);
  EXPECT_EQ(column.m_pDoc, nullptr);
}

TEST(ElementTest, CheckTypeMatchesZeroOrItsOwnType) {
  TestColumn column;
  // The same object through a const reference, so that CheckType is also called on a const
  // element.
  const CElement& elm = column;
  // Type 0 matches any element, here a column of type 2; other codes must be equal to the
  // element's own type, and codes outside the table simply give null.
  const std::pair<int, bool> cases[] = {
      {kTypeUnk, true}, {kTypeClm, true}, {kTypeWal, false}, {kTypeArw2D, false}, {-1, false}, {1000, false},
  };
  for (auto [type, matches] : cases) {
    EXPECT_EQ(column.CheckType(type), matches ? &column : nullptr) << type;
    EXPECT_EQ(elm.CheckType(type), matches ? &elm : nullptr) << type;
  }
}

TEST(ElementTest, DeletionClearsAliveAndWithdrawalKeepsIt) {
  TestColumn column;
  column.SetAlive(false);
  EXPECT_EQ(column.m_alive, kElementDead);
  EXPECT_FALSE(column.IsAlive());
  column.SetAlive(true);  // undo
  EXPECT_EQ(column.m_alive, kElementAlive);

  // Withdrawn and alive are separate bytes: withdrawing writes 1 at index 2 of m_status and leaves
  // m_alive alone, so the element still counts as alive.
  column.SetWithdrawn(true);
  EXPECT_TRUE(column.IsWithdrawn());
  EXPECT_TRUE(column.IsAlive());
  EXPECT_EQ(column.m_status, (std::array<uint8_t, 4>{0, 0, 1, 0}));
  column.SetWithdrawn(false);
  EXPECT_FALSE(column.IsWithdrawn());

  column.m_alive = 7;  // any non-zero byte counts as alive
  EXPECT_TRUE(column.IsAlive());
}

TEST(ElementTest, TreeEntryStateOperations) {
  CTreeInfo info;
  info.SetHidden();
  EXPECT_EQ(info.GetDisplay(), kDisplayHidden);
  EXPECT_TRUE(info.IsHidden());
  info.SetState2();
  EXPECT_EQ(info.GetDisplay(), kDisplayState2);
  EXPECT_FALSE(info.IsHidden());
  info.SetShown();
  EXPECT_EQ(info.GetDisplay(), kDisplayShown);
  // 0x81 is negative where char is signed; the cast to uint8_t in SetFlag has to bring back the
  // same byte.
  info.SetFlag(static_cast<char>(0x81));
  EXPECT_EQ(info.GetFlag(), 0x81);
}

TEST(ElementTest, SetDisplayNeedsALiveElementWithATreeItem) {
  struct Case {
    const char* name;
    bool alive;
    bool listed;
    uint8_t expectedState;
    size_t expectedChanged;
  };
  // Every case asks for the hidden state. An entry that is still shown, its default, together with
  // an empty list proves that SetDisplay returned before changing or reporting anything.
  const Case cases[] = {
      {"live and listed", true, true, kDisplayHidden, 1},
      {"not listed", true, false, kDisplayShown, 0},
      {"dead", false, true, kDisplayShown, 0},
  };
  for (const auto& c : cases) {
    TestColumn column;
    column.SetAlive(c.alive);
    if (c.listed) column.GetTreeInfo()->SetItem(FakeItem());
    std::vector<CTreeElm*> changed;
    column.SetDisplay(&changed, static_cast<char>(kDisplayHidden));
    EXPECT_EQ(column.GetTreeInfo()->GetDisplay(), c.expectedState) << c.name;
    EXPECT_EQ(changed.size(), c.expectedChanged) << c.name;
  }
}

TEST(ElementTest, SetDisplayAppendsEveryTimeAndWorksWithoutAList) {
  TestColumn column;
  column.GetTreeInfo()->SetItem(FakeItem());
  std::vector<CTreeElm*> changed;
  // The entry is already in the shown state, yet each call appends the column. The list is not
  // filtered for duplicates, so two calls give two equal pointers.
  column.SetDisplay(&changed, static_cast<char>(kDisplayShown));
  column.SetDisplay(&changed, static_cast<char>(kDisplayShown));
  EXPECT_EQ(changed, (std::vector<CTreeElm*>{&column, &column}));

  // A null list skips only the report; the state is still set.
  column.SetDisplay(nullptr, static_cast<char>(kDisplayState2));
  EXPECT_EQ(column.GetTreeInfo()->GetDisplay(), kDisplayState2);
  EXPECT_FALSE(column.IsHidden());
}

TEST(ElementTest, CopyTakesBytesAndTreeEntryIncludingTheItem) {
  TestColumn source;
  source.m_subKind = 12;
  source.GetTreeInfo()->SetItem(FakeItem());
  source.GetTreeInfo()->SetHidden();
  source.GetTreeInfo()->SetFlag(1);
  source.m_status = {1, 2, 3, 4};
  source.m_number = 9;

  CTreeElm target;
  // The target is a plain tree element, so only the element bytes and the tree entry come across;
  // the status bytes and the number belong to CStructElm and are not part of this copy.
  target.CopyElmAttr(source);
  EXPECT_EQ(target.m_category, kCategoryStr);
  EXPECT_EQ(target.m_type, kTypeClm);
  EXPECT_EQ(target.m_subKind, 12);
  EXPECT_EQ(target.m_alive, kElementAlive);
  const CTreeInfo* info = target.GetTreeInfo();
  EXPECT_EQ(info->GetItem(), FakeItem());
  EXPECT_EQ(info->GetName(), "柱");
  EXPECT_EQ(info->GetDisplay(), kDisplayHidden);
  EXPECT_EQ(info->GetFlag(), 1);

  // The copy constructor covers the whole object, so the status bytes and the number follow as
  // well. The item handle is shared with the source here too.
  TestColumn copy(source);
  EXPECT_EQ(copy.GetTreeInfo()->GetItem(), FakeItem());
  EXPECT_EQ(copy.m_status, source.m_status);
  EXPECT_EQ(copy.m_number, 9);

  CElement bytes;
  bytes = source;  // the root copies only the four bytes
  EXPECT_EQ(bytes.m_type, kTypeClm);
  EXPECT_EQ(bytes.m_subKind, 12);
  EXPECT_EQ(bytes.GetTreeInfo(), nullptr);
}

TEST(TreeInfoArchiveTest, EntryLayout) {
  CTreeInfo info;
  info.SetName("柱");
  info.SetHidden();
  info.SetFlag(5);
  info.SetItem(FakeItem());
  std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { ar << info; });
  // Length, the name in code page 932, display state, flag; no item handle.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x02, 0x92, 0x8C, 0x03, 0x05}));

  // WriteState alone gives the last two of the five bytes above, without the name and its length
  // byte.
  std::vector<uint8_t> state = StoreBytes([&](CArchive& ar) { info.WriteState(ar); });
  EXPECT_EQ(state, (std::vector<uint8_t>{0x03, 0x05}));
}

TEST(TreeInfoArchiveTest, RoundTripKeepsTheReadersItem) {
  CTreeInfo info;
  info.SetName("壁-3");
  info.SetState2();
  info.SetFlag(static_cast<char>(0x81));
  std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { ar << info; });

  CTreeInfo read;
  // The handle is set before loading; finding it afterwards shows that reading replaces the name,
  // the state and the flag but not the item.
  read.SetItem(FakeItem());
  LoadBytes(bytes, [&](CArchive& ar) { ar >> read; });
  EXPECT_EQ(read.GetName(), "壁-3");
  EXPECT_EQ(read.GetDisplay(), kDisplayState2);
  EXPECT_EQ(read.GetFlag(), 0x81);
  EXPECT_EQ(read.GetItem(), FakeItem());
}

TEST(TreeInfoArchiveTest, TruncatedRecordThrowsAndLeavesTheStateBytes) {
  CTreeInfo info;
  info.SetName("柱");
  info.SetHidden();
  std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { ar << info; });
  // The full entry has five bytes, so cuts of 0 to 4 bytes are tried. With 4 the display byte (3)
  // is present and only the flag is missing; the entry must still read as shown, because ReadState
  // assigns its members after both reads have succeeded.
  for (size_t size = 0; size < bytes.size(); ++size) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    CTreeInfo read;
    EXPECT_THROW(LoadBytes(cut, [&](CArchive& ar) { ar >> read; }), CArchiveException) << size;
    EXPECT_EQ(read.GetDisplay(), kDisplayShown) << size;
  }
}

}  // namespace
