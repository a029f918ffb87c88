/*
 * Pins down the stored form of a single attachment and of a holder's attachment list. The record
 * tests compare bytes, read them back and cut them short; the list tests add a type byte and an
 * index in front of each record, which a CAttachElmIndex turns into an element and back. Reading
 * has to be all or nothing: on a bad or short input it throws, and the target keeps what it had
 * before. Elements themselves are not in the bytes, so a list can only be read with an index that
 * knows them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "core/scene/attach/Attach.h"
#include "core/scene/attach/AttachList.h"
#include "core/scene/attach/tests/AttachFixtures.h"
#include "core/scene/lamp/Lamp.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"

namespace atc_test {
namespace {

const CVector3D kUp(0, 0, 1);
// The type byte that opens a list entry. Spelled as numbers, the two do not follow a change of the
// type codes, so such a change shows up as a failing test instead of silently altering the stored
// form.
constexpr int8_t kPartByte = 33;
constexpr int8_t kLampByte = 61;

std::vector<uint8_t> RecordOf(const CAttach& attach) {
  return StoreBytes([&](CArchive& ar) { ar << attach; });
}

// Appends the matrix values in array order, each as the bytes of one little-endian double.
std::vector<uint8_t> MatrixBytes(const CMatrix3D& m) {
  std::vector<uint8_t> bytes;
  for (double v : m.m) {
    const std::vector<uint8_t> one = LeBytes(v);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

// A lamp attachment whose every stored value differs from the defaults.
struct LampOnFloor {
  LampOnFloor() {
    // The name has to be set before placing, because the attachment copies it from its element at
    // that moment.
    lamp.GetTreeInfo()->SetName("Lamp-1");
    attach = PlaceOnCarrier(lamp, floor, kUp, {100, 50, 0});
    attach->GetTreeInfo()->SetDisplay(kDisplayState2);
    attach->GetTreeInfo()->SetFlag(4);
    attach->m_outline = 1;
    attach->m_offset.Set(3, 4);
    attach->m_angle = 0.5;
    attach->m_depth = 7;
    // Set although it is not part of the record, so that the round trip can show it coming back as
    // 0.
    attach->m_pending = 1;
  }
  TestPanel floor;
  CLamp lamp;
  CAttach* attach = nullptr;
};

TEST(AttachRecordTest, ByteLayout) {
  LampOnFloor scene;
  const CAttach& a = *scene.attach;
  // The name is stored behind a one-byte length, here 6. The pair of ones is the attachment kind
  // and the outline flag. After the matrix come seven doubles: the offset (3, 4), the position
  // (100, 50, 0), the angle and the depth. The scale has no field of its own.
  const std::vector<uint8_t> expected = Concat({
      {3},
      LeBytes<int32_t>(-1),
      {6, 'L', 'a', 'm', 'p', '-', '1'},
      {kDisplayState2, 4},
      {1, 1},
      MatrixBytes(a.m_placement),
      LeBytes(3.0),
      LeBytes(4.0),
      LeBytes(100.0),
      LeBytes(50.0),
      LeBytes(0.0),
      LeBytes(0.5),
      LeBytes(7.0),
      {3},
  });
  EXPECT_EQ(RecordOf(a), expected);
}

TEST(AttachRecordTest, RoundTripKeepsTheStoredValues) {
  LampOnFloor scene;
  const CAttach& a = *scene.attach;
  CAttach read;
  LoadBytes(RecordOf(a), [&](CArchive& ar) { ar >> read; });
  EXPECT_EQ(read.GetTreeInfo()->GetName(), "Lamp-1");
  EXPECT_EQ(read.GetTreeInfo()->GetDisplay(), kDisplayState2);
  EXPECT_EQ(read.GetTreeInfo()->GetFlag(), 4);
  EXPECT_EQ(read.m_kind, a.m_kind);
  EXPECT_EQ(read.m_outline, 1);
  EXPECT_EQ(read.m_pending, 0);
  EXPECT_EQ(read.m_placement.m, a.m_placement.m);
  EXPECT_TRUE(read.m_offset == a.m_offset);
  EXPECT_TRUE(read.m_position == a.m_position);
  EXPECT_EQ(read.m_angle, 0.5);
  EXPECT_EQ(read.m_depth, 7.0);
  // The record names neither element nor carrier; whoever reads it has to connect both. Storing
  // the unconnected copy still gives the same bytes, so nothing in the record is taken from them.
  EXPECT_EQ(read.m_pElm, nullptr);
  EXPECT_EQ(read.GetCarrier(), nullptr);
  EXPECT_EQ(RecordOf(read), RecordOf(a));
}

TEST(AttachRecordTest, ScaleIsReadFromThePlacement) {
  struct Case {
    double stored;
    double read;
  };
  // The reader measures the scale on the placement matrix and takes a value very near one as
  // exactly one: 1.0005 becomes 1.0, while 0.5 and 2.0 come back unchanged.
  for (const Case c : {Case{2.0, 2.0}, Case{1.0005, 1.0}, Case{0.5, 0.5}}) {
    SCOPED_TRACE(c.stored);
    HolderPart part;
    CAttach attach;
    attach.SetElement(&part, nullptr);
    // Has to precede SetMatrix, which builds the scale into the placement.
    attach.m_scale = c.stored;
    ASSERT_EQ(attach.SetMatrix(kUp, {10, 0, 0}), 1);
    CAttach read;
    LoadBytes(RecordOf(attach), [&](CArchive& ar) { ar >> read; });
    EXPECT_DOUBLE_EQ(read.m_scale, c.read);
  }
}

TEST(AttachRecordTest, TruncatedRecordThrowsAndChangesNothing) {
  LampOnFloor scene;
  const std::vector<uint8_t> record = RecordOf(*scene.attach);
  // Tries each proper prefix, from no bytes at all to a record that lacks only its closing byte.
  // The name and depth set beforehand would betray a reader that fills in fields before it has
  // read everything.
  for (size_t size = 0; size < record.size(); ++size) {
    CAttach read;
    read.GetTreeInfo()->SetName("Before");
    read.m_depth = -1;
    const std::vector<uint8_t> cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_THROW(LoadBytes(cut, [&](CArchive& ar) { ar >> read; }), CArchiveException) << size;
    EXPECT_EQ(read.GetTreeInfo()->GetName(), "Before");
    EXPECT_EQ(read.m_depth, -1);
    EXPECT_EQ(read.m_kind, 0);
  }
  // The closing marker is read and not checked.
  std::vector<uint8_t> otherEnd = record;
  otherEnd.back() = 0;
  CAttach read;
  LoadBytes(otherEnd, [&](CArchive& ar) { ar >> read; });
  // Storing again writes the usual closing byte, so the result equals the undamaged record.
  EXPECT_EQ(RecordOf(read), record);
}

// Names the lamps of a part by their index in its lamp list; parts are in no
// list here.
class LampIndex : public CAttachElmIndex {
 public:
  explicit LampIndex(const CLampAry& lamps) : lamps(lamps) {}
  // An index of -1 means the element cannot be named. The type test also guards the cast, since
  // parts and beams reach this method too.
  int32_t GetIndex(const CAttachElm* elm) const override {
    return elm->m_type == kTypeLmp ? lamps.GetIndex(static_cast<const CLamp*>(elm)) : -1;
  }
  // Null tells the list reader that the entry names nothing; for two lamps only the indices 0 and
  // 1 give an element.
  CAttachElm* GetAt(int8_t type, int32_t index) const override {
    if (type != kTypeLmp || index < 0 || index >= lamps.GetSize()) return nullptr;
    return lamps[index];
  }
  // Borrowed, so the lamp list has to outlive the index.
  const CLampAry& lamps;
};

// A part carrying two of its lamps, a lamp of no list, a child part that is
// in no list and a beam.
class AttachListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lamp 1 is placed before lamp 0, with elements that cannot be named around and between them.
    // The expected order therefore tells the order of the holder's list from the order of the
    // lamps.
    for (int i = 0; i < 2; ++i) lamps.Add(std::make_unique<CLamp>());
    ASSERT_NE(PlaceOnCarrier(stray, part, kUp, {1, 0, 0}), nullptr);
    second = PlaceOnCarrier(*lamps[1], part, kUp, {0, 10, 30});
    ASSERT_NE(PlaceOnCarrier(child, part, kUp, {2, 0, 0}), nullptr);
    first = PlaceOnCarrier(*lamps[0], part, kUp, {0, -10, 30});
    beam.m_type = kTypeBem;
    ASSERT_NE(PlaceOnCarrier(beam, part, kUp, {3, 0, 0}), nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(part.GetSize(), 5);
  }

  std::vector<uint8_t> ListOf(const CAttachHolder& holder) const {
    return StoreBytes([&](CArchive& ar) { WriteAttachList(ar, holder, index); });
  }

  CLampAry lamps;
  LampIndex index{lamps};
  HolderPart part;
  CLamp stray;
  HolderPart child;
  HolderPart beam;
  CAttach* first = nullptr;
  CAttach* second = nullptr;
};

TEST_F(AttachListTest, WriterLeavesOutWhatItCannotName) {
  // The count is 2 although the part carries five attachments: it covers the entries written, not
  // the ones held.
  const std::vector<uint8_t> expected = Concat({
      LeBytes<int32_t>(2),
      {kLampByte},
      LeBytes<int32_t>(1),
      RecordOf(*second),
      {kLampByte},
      LeBytes<int32_t>(0),
      RecordOf(*first),
  });
  EXPECT_EQ(ListOf(part), expected);
}

TEST_F(AttachListTest, ReadAttachesTheNamedLampsToTheCarrier) {
  HolderPart copy;
  LoadBytes(ListOf(part), [&](CArchive& ar) { ReadAttachList(ar, copy, index); });
  ASSERT_EQ(copy.GetSize(), 2);
  const CAttach& a = *copy.GetAttaches()[0];
  const CAttach& b = *copy.GetAttaches()[1];
  // The copy gets attachments of its own, but they point at the same lamps as the originals.
  EXPECT_EQ(a.m_pElm, lamps[1]);
  EXPECT_EQ(b.m_pElm, lamps[0]);
  EXPECT_EQ(a.GetCarrier(), &copy);
  EXPECT_EQ(b.GetCarrierHolder(), &copy);
  EXPECT_TRUE(a.m_position == second->m_position);
  EXPECT_TRUE(b.m_position == first->m_position);
  EXPECT_TRUE(a.IsAlive());
}

TEST_F(AttachListTest, EntryNamingNoElementMakesTheListUnreadable) {
  struct Case {
    const char* name;
    int8_t type;
    int32_t index;
  };
  const Case cases[] = {
      {"index past the lamps", kLampByte, 2},
      {"negative index", kLampByte, -1},
      {"part missing from the list", kPartByte, 0},
      {"neither part nor lamp", kTypeBem, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good entry first: it must not stay behind either.
    const std::vector<uint8_t> bytes = Concat({
        LeBytes<int32_t>(2),
        {kLampByte},
        LeBytes<int32_t>(0),
        RecordOf(*first),
        {static_cast<uint8_t>(c.type)},
        LeBytes(c.index),
        RecordOf(*first),
    });
    HolderPart copy;
    // Caught by hand instead of with EXPECT_THROW, because the cause has to be checked as well as
    // the type.
    try {
      LoadBytes(bytes, [&](CArchive& ar) { ReadAttachList(ar, copy, index); });
      ADD_FAILURE() << "read a bad entry";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
    EXPECT_EQ(copy.GetSize(), 0);
  }
}

TEST_F(AttachListTest, TruncatedListThrowsAndLeavesTheCarrierAsItWas) {
  const std::vector<uint8_t> list = ListOf(part);
  // The cuts fall before the count, inside its four bytes, after the first type byte, half way
  // through, and just before the last closing byte.
  for (size_t size : {size_t{0}, size_t{3}, size_t{5}, list.size() / 2, list.size() - 1}) {
    SCOPED_TRACE(size);
    HolderPart copy;
    CLamp own;
    // An attachment the carrier already had must survive the failed read, so the size stays 1, not
    // 0.
    ASSERT_NE(PlaceOnCarrier(own, copy, kUp, {}), nullptr);
    const std::vector<uint8_t> cut(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_THROW(LoadBytes(cut, [&](CArchive& ar) { ReadAttachList(ar, copy, index); }), CArchiveException);
    EXPECT_EQ(copy.GetSize(), 1);
  }
}

TEST_F(AttachListTest, CountBeyondTheBytesThrowsBeforeReadingEntries) {
  // Nine bytes in all: a count of a million followed by just one type byte and one index.
  const std::vector<uint8_t> bytes = Concat({LeBytes<int32_t>(1000000), {kLampByte}, LeBytes<int32_t>(0)});
  HolderPart copy;
  EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { ReadAttachList(ar, copy, index); }), CArchiveException);
  EXPECT_EQ(copy.GetSize(), 0);
}

}  // namespace
}  // namespace atc_test
