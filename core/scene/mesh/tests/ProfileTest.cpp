/*
 * Tests a profile kept as three linked lists, where faces point to segments and segments point to
 * points. In memory the links are pointers, while the archive stores them as indices into the list
 * below, so reading, writing and copying all have to translate between the two. A small sample
 * profile is built, sent through those operations and compared link by link with its index tables.
 * The failure tests also demand that a refused operation leaves the target lists, or the archive,
 * as they were.
 */
#include "core/scene/mesh/Profile.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"

namespace {

// What a section holds: points, the segments over them, the faces over those.
struct Profile {
  // The member order matters: each list is given the address of the one declared before it.
  // Destruction runs the other way, so faces go before the segments they point to, and segments
  // before their points.
  CVector3DAry points;
  CVtxList refs{&points};
  CVtxEdgeAry edges{&refs};
};

// Positions in kSampleSegments, not in the point list. For example, kMiddle = 3 is the segment {1,
// 4} along the ridge, which both faces share.
constexpr int kLeft = 0;
constexpr int kBottomLeft = 1;
constexpr int kTopLeft = 2;
constexpr int kMiddle = 3;
constexpr int kBottomRight = 4;
constexpr int kTopRight = 5;
constexpr int kRight = 6;
// The first flag is set, so the bottom runs from start to end; the third is clear, so the top runs
// from end to start. Together they make the corners go round the face instead of crossing over.
constexpr CVtxEdge::Flags kBandFlags{1, 1, 0, 0};

const std::vector<CVector3D> kSamplePoints = {{0, 0, 0},    {500, 0, 100},    {1000, 0, 0},
                                              {0, 1000, 0}, {500, 1000, 100}, {1000, 1000, 0}};
// Segments in list order, as point indices; the order is mixed on purpose so
// that list positions and roles differ.
const std::vector<std::array<int, 2>> kSampleSegments = {{0, 3}, {0, 1}, {3, 4}, {1, 4}, {1, 2}, {4, 5}, {2, 5}};
// Faces as segment indices (bottom, right, top, left).
const std::vector<std::array<int, 4>> kSampleFaces = {{kBottomLeft, kMiddle, kTopLeft, kLeft},
                                                      {kBottomRight, kRight, kTopRight, kMiddle}};

// Two strips that rise to a ridge along y at x = 500.
void FillSample(Profile& profile) {
  // All points go in before the first segment, because segments keep pointers to the points of
  // this list. The faces below rely on the finished segment list in the same way.
  for (const CVector3D& point : kSamplePoints) profile.points.Add(point);
  for (const auto& [start, end] : kSampleSegments) {
    profile.refs.Add(std::make_unique<CVtxRef>(profile.points[start], profile.points[end]));
  }
  for (const auto& face : kSampleFaces) {
    CVtxEdge::Refs refs{};
    // The table holds segment positions, which become pointers here. Face 1 with {4, 6, 5, 3} gets
    // the segments {1, 2}, {2, 5}, {4, 5} and {1, 4}.
    for (int side = 0; side < CVtxEdge::kSideCount; ++side) refs[side] = profile.refs[face[side]];
    profile.edges.Add(std::make_unique<CVtxEdge>(refs, kBandFlags));
  }
}

// Every link of the profile as an index into the list below it, -1 when it
// leads outside the profile's own lists.
void ExpectSampleLinks(const Profile& profile) {
  // The sizes are asserted first so that the loops below stay inside the sample tables. A failed
  // ASSERT leaves only this helper, and the calling test carries on.
  ASSERT_EQ(profile.points.GetSize(), static_cast<int>(kSamplePoints.size()));
  ASSERT_EQ(profile.refs.GetSize(), static_cast<int>(kSampleSegments.size()));
  ASSERT_EQ(profile.edges.GetSize(), static_cast<int>(kSampleFaces.size()));
  for (int i = 0; i < profile.points.GetSize(); ++i) EXPECT_EQ(*profile.points[i], kSamplePoints[i]);
  for (int i = 0; i < profile.refs.GetSize(); ++i) {
    EXPECT_EQ(profile.points.Find(profile.refs[i]->m_start), kSampleSegments[i][0]) << "segment " << i;
    EXPECT_EQ(profile.points.Find(profile.refs[i]->m_end), kSampleSegments[i][1]) << "segment " << i;
  }
  for (int i = 0; i < profile.edges.GetSize(); ++i) {
    EXPECT_EQ(profile.edges[i]->m_flags, kBandFlags);
    for (int side = 0; side < CVtxEdge::kSideCount; ++side) {
      EXPECT_EQ(profile.refs.GetIndex(profile.edges[i]->m_refs[side]), kSampleFaces[i][side])
          << "face " << i << " side " << side;
    }
  }
}

// Damages one link of a profile.
using Breaker = std::function<void(Profile&)>;

// Leaves the points out, so the result starts with the segment count and can be compared with
// hand-written indices.
std::vector<uint8_t> ListBytes(const Profile& profile) {
  return StoreBytes([&](CArchive& ar) {
    profile.refs.Write(ar);
    profile.edges.Write(ar);
  });
}

std::vector<uint8_t> ProfileBytes(const Profile& profile) {
  return StoreBytes([&](CArchive& ar) {
    ar << profile.points;
    profile.refs.Write(ar);
    profile.edges.Write(ar);
  });
}

// The order is fixed by the links: segment indices are resolved against the points already read,
// and face indices against the segments already read.
void ReadProfile(CArchive& ar, Profile& profile) {
  ar >> profile.points;
  profile.refs.Read(ar);
  profile.edges.Read(ar);
}

std::vector<uint8_t> ReadFixture(const std::string& name) {
  // Binary mode keeps the bytes free of line-end translation. A file that can't be opened gives an
  // empty vector, which the caller has to check.
  std::ifstream in(std::string(ORV_TEST_DATA) + "/profile/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProfileTest, FaceQuadFollowsTheFirstAndThirdFlags) {
  CVector3D a(0, 0, 0), b(1000, 0, 0), c(1000, 1000, 0), d(0, 1000, 0);
  CVtxRef bottom(&a, &b);
  // The top runs from d to c, in the same direction as the bottom, so a set third flag gives d, c
  // and a clear one gives c, d.
  CVtxRef top(&d, &c);
  CVtxRef side(&b, &c);
  struct Case {
    CVtxEdge::Flags flags;
    std::array<CVector3D, 4> corners;
  };
  // The second and fourth flags never matter.
  const Case cases[] = {
      {{1, 0, 1, 0}, {a, b, d, c}},
      {{1, 1, 0, 1}, {a, b, c, d}},
      {{0, 1, 1, 1}, {b, a, d, c}},
      {{0, 0, 0, 0}, {b, a, c, d}},
  };
  for (const Case& test : cases) {
    // The same segment fills both side slots because the corners come from the bottom and top
    // alone. With flags {0, 1, 1, 1} the bottom is reversed to b, a and the top stays d, c.
    const CVtxEdge face({&bottom, &side, &top, &side}, test.flags);
    const CQuad3D quad = face.GetQuad();
    for (int i = 0; i < CQuad3D::kCornerCount; ++i) EXPECT_EQ(quad.corners[i], test.corners[i]) << "corner " << i;
  }
  // A default face has every flag set and no segments, so only its fields are checked; there are
  // no corners to ask for.
  const CVtxEdge face;
  EXPECT_EQ(face.m_flags, (CVtxEdge::Flags{1, 1, 1, 1}));
  EXPECT_EQ(face.m_refs, (CVtxEdge::Refs{}));
}

TEST(ProfileTest, DeleteFreesOnlyRecordsOfTheList) {
  Profile profile;
  FillSample(profile);
  CVtxRef* middle = profile.refs[kMiddle];
  CVtxEdge* second = profile.edges[1];

  // These records live on the stack and belong to no list, so Delete must answer 0 and leave them
  // alone.
  CVtxRef foreignRef;
  CVtxEdge foreignFace;
  EXPECT_EQ(profile.refs.Delete(&foreignRef), 0);
  EXPECT_EQ(profile.edges.Delete(&foreignFace), 0);
  EXPECT_EQ(profile.refs.GetIndex(&foreignRef), -1);
  EXPECT_EQ(profile.edges.GetIndex(&foreignFace), -1);

  EXPECT_EQ(profile.refs.GetIndex(middle), kMiddle);
  // Both faces were built on this segment, so the checks after this use only the faces' list
  // positions and don't follow their segment links.
  EXPECT_EQ(profile.refs.Delete(middle), 1);
  EXPECT_EQ(profile.refs.GetSize(), static_cast<int>(kSampleSegments.size()) - 1);
  // Later segments move down by one: position 3 now holds the former number 4, {1, 2}, and looking
  // it up must give its new position.
  EXPECT_EQ(profile.refs.GetIndex(profile.refs[kMiddle]), kMiddle);
  EXPECT_EQ(profile.refs[kMiddle]->m_start, profile.points[1]);
  EXPECT_EQ(profile.refs[kMiddle]->m_end, profile.points[2]);

  EXPECT_EQ(profile.edges.GetIndex(second), 1);
  EXPECT_EQ(profile.edges.Delete(second), 1);
  EXPECT_EQ(profile.edges.GetSize(), 1);
  // Deleting segments or faces doesn't reach down to the points, unlike DeleteAll on the face
  // list.
  EXPECT_EQ(profile.points.GetSize(), static_cast<int>(kSamplePoints.size()));
}

TEST(ProfileTest, DeleteAllEmptiesFacesSegmentsAndPoints) {
  Profile profile;
  FillSample(profile);
  // One call on the top list has to clear all three, going down through the list pointers set up
  // in Profile.
  profile.edges.DeleteAll();
  EXPECT_EQ(profile.edges.GetSize(), 0);
  EXPECT_EQ(profile.refs.GetSize(), 0);
  EXPECT_EQ(profile.points.GetSize(), 0);
}

TEST(ProfileTest, CopyLinksIntoItsOwnListsAndOutlivesTheSource) {
  Profile copy;
  // Old content in the target, which the copy has to replace. If it were kept, the size checks in
  // ExpectSampleLinks would fail.
  copy.points.Add(CVector3D(7, 7, 7));
  copy.refs.Add(std::make_unique<CVtxRef>(copy.points[0], copy.points[0]));
  {
    auto source = std::make_unique<Profile>();
    FillSample(*source);
    copy.edges.Copy(source->edges);
    // Different addresses show that the records were duplicated. The source is destroyed at the
    // end of this block, so a link still leading into it would be left dangling.
    for (int i = 0; i < copy.points.GetSize(); ++i) EXPECT_NE(copy.points[i], source->points[i]);
    for (int i = 0; i < copy.refs.GetSize(); ++i) EXPECT_NE(copy.refs[i], source->refs[i]);
  }
  ExpectSampleLinks(copy);
  // Face 1 has the bottom {1, 2} and the reversed top {5, 4}, so its corners are the points 1, 2,
  // 5, 4.
  const CQuad3D quad = copy.edges[1]->GetQuad();
  EXPECT_EQ(quad.corners[0], kSamplePoints[1]);
  EXPECT_EQ(quad.corners[2], kSamplePoints[5]);
  // The ridge goes from (500, 0, 100) to (500, 1000, 100), and the difference is (0, 1000, 0).
  EXPECT_EQ(copy.refs[kMiddle]->GetLine().GetVector(), CVector3D(0, 1000, 0));
}

TEST(ProfileTest, SegmentListCopyRelinksByIndex) {
  Profile source;
  FillSample(source);
  // Starts empty, so the points found below can only have come along with the copied segments.
  CVector3DAry points;
  CVtxList copy(&points);
  copy.Copy(source.refs);
  ASSERT_EQ(copy.GetSize(), source.refs.GetSize());
  for (int i = 0; i < copy.GetSize(); ++i) {
    EXPECT_EQ(points.Find(copy[i]->m_start), kSampleSegments[i][0]);
    EXPECT_EQ(points.Find(copy[i]->m_end), kSampleSegments[i][1]);
  }
}

TEST(ProfileTest, CopyOfItselfKeepsTheProfile) {
  Profile profile;
  FillSample(profile);
  // Source and target are the same lists here, so emptying the target before reading the source
  // would lose everything.
  profile.edges.Copy(profile.edges);
  ExpectSampleLinks(profile);
  profile.refs.Copy(profile.refs);
  EXPECT_EQ(profile.refs.GetSize(), static_cast<int>(kSampleSegments.size()));
  EXPECT_EQ(profile.points.Find(profile.refs[kRight]->m_end), 5);
}

TEST(ProfileTest, CopyOfABrokenLinkThrowsAndLeavesTheTargetAsItWas) {
  CVector3D stray(1, 2, 3);
  CVtxRef straySegment;
  // The three breaks cover both levels: a segment ending at a point outside the list, a face side
  // using a segment outside the list, and a face side with no segment at all.
  const auto breakPoint = [&](Profile& p) { p.refs[kRight]->m_end = &stray; };
  const auto breakSegment = [&](Profile& p) { p.edges[1]->m_refs[2] = &straySegment; };
  const auto clearSegment = [&](Profile& p) { p.edges[0]->m_refs[0] = nullptr; };
  for (const Breaker& breakSource : {Breaker(breakPoint), Breaker(breakSegment), Breaker(clearSegment)}) {
    Profile source;
    FillSample(source);
    breakSource(source);
    Profile target;
    FillSample(target);
    // Addresses are kept as well as values, because a target that was emptied and refilled with
    // equal records would still pass the link checks.
    const CVector3D* firstPoint = target.points[0];
    const CVtxRef* firstSegment = target.refs[0];
    EXPECT_THROW(target.edges.Copy(source.edges), std::out_of_range);
    ExpectSampleLinks(target);
    EXPECT_EQ(target.points[0], firstPoint);
    EXPECT_EQ(target.refs[0], firstSegment);
  }

  Profile source;
  FillSample(source);
  // Without a list below there is nowhere to put the copied points or segments, which is reported
  // as a logic_error even though the source is sound.
  CVtxList unbound;
  EXPECT_THROW(unbound.Copy(source.refs), std::logic_error);
  CVtxEdgeAry unboundFaces;
  EXPECT_THROW(unboundFaces.Copy(source.edges), std::logic_error);
}

TEST(ProfileTest, RecordLayout) {
  Profile profile;
  FillSample(profile);
  // A face takes 20 bytes: four flag bytes, then four little-endian 32-bit segment indices in the
  // order bottom, right, top, left.
  const std::vector<uint8_t> face0 = Concat({{1, 1, 0, 0},
                                             LeBytes<int32_t>(kBottomLeft),
                                             LeBytes<int32_t>(kMiddle),
                                             LeBytes<int32_t>(kTopLeft),
                                             LeBytes<int32_t>(kLeft)});
  const std::vector<uint8_t> face1 = Concat({{1, 1, 0, 0},
                                             LeBytes<int32_t>(kBottomRight),
                                             LeBytes<int32_t>(kRight),
                                             LeBytes<int32_t>(kTopRight),
                                             LeBytes<int32_t>(kMiddle)});
  // The segment count 7 is followed by seven start and end pairs, then the face count 2 and the
  // faces. That makes 4 + 56 + 4 + 40 = 104 bytes.
  const std::vector<uint8_t> expected = Concat({
      LeBytes<int32_t>(7),
      LeBytes<int32_t>(0),
      LeBytes<int32_t>(3),
      LeBytes<int32_t>(0),
      LeBytes<int32_t>(1),
      LeBytes<int32_t>(3),
      LeBytes<int32_t>(4),
      LeBytes<int32_t>(1),
      LeBytes<int32_t>(4),
      LeBytes<int32_t>(1),
      LeBytes<int32_t>(2),
      LeBytes<int32_t>(4),
      LeBytes<int32_t>(5),
      LeBytes<int32_t>(2),
      LeBytes<int32_t>(5),
      LeBytes<int32_t>(2),
      face0,
      face1,
  });
  EXPECT_EQ(ListBytes(profile), expected);
}

TEST(ProfileTest, StoredProfileReadsBackAndWritesTheSameBytes) {
  const std::vector<uint8_t> stored = ReadFixture("profile.rec");
  // Stops here when the fixture could not be read, since an empty file would only confuse the
  // comparisons below.
  ASSERT_FALSE(stored.empty());
  Profile sample;
  FillSample(sample);
  EXPECT_EQ(ProfileBytes(sample), stored);

  Profile read;
  LoadBytes(stored, [&](CArchive& ar) {
    ReadProfile(ar, read);
    // Nothing may be left over, which shows that the three reads together use up exactly what was
    // stored.
    EXPECT_EQ(ar.Remaining(), 0u);
  });
  ExpectSampleLinks(read);
  EXPECT_EQ(ProfileBytes(read), stored);
}

TEST(ProfileTest, ListsWithoutTheListBelowWriteAndReadNothing) {
  const CVtxList refs;
  const CVtxEdgeAry edges;
  EXPECT_TRUE(StoreBytes([&](CArchive& ar) {
                refs.Write(ar);
                edges.Write(ar);
              }).empty());

  // Holds a valid count of zero, so a list that did read would consume it; the unchanged remainder
  // proves that neither list touched the archive.
  const std::vector<uint8_t> bytes = LeBytes<int32_t>(0);
  CVtxList readRefs;
  CVtxEdgeAry readEdges;
  LoadBytes(bytes, [&](CArchive& ar) {
    readRefs.Read(ar);
    readEdges.Read(ar);
    EXPECT_EQ(ar.Remaining(), bytes.size());
  });
}

// A link outside the lists would be stored as -1 and make the document
// unreadable, so writing refuses it before storing a byte.
TEST(ProfileTest, WritingABrokenLinkThrowsAndStoresNothing) {
  Profile profile;
  FillSample(profile);
  CVector3D stray;
  profile.refs[kLeft]->m_start = &stray;
  // A default face has null sides. It comes third, after two good faces, so a writer that checked
  // links while storing would already have put out the count and those two.
  profile.edges.Add(std::make_unique<CVtxEdge>());
  const std::vector<uint8_t> segments =
      StoreBytes([&](CArchive& ar) { EXPECT_THROW(profile.refs.Write(ar), CArchiveException); });
  const std::vector<uint8_t> faces =
      StoreBytes([&](CArchive& ar) { EXPECT_THROW(profile.edges.Write(ar), CArchiveException); });
  EXPECT_TRUE(segments.empty());
  EXPECT_TRUE(faces.empty());
}

TEST(ProfileTest, DamagedRecordThrowsAndKeepsTheLists) {
  const std::vector<uint8_t> face =
      Concat({{1, 1, 0, 0}, LeBytes<int32_t>(1), LeBytes<int32_t>(3), LeBytes<int32_t>(2), LeBytes<int32_t>(0)});
  // Writes the count as given, whether or not it matches the indices that follow, so that a wrong
  // count can be built.
  const auto segments = [](int32_t count, std::initializer_list<int32_t> indices) {
    std::vector<uint8_t> bytes = LeBytes(count);
    for (const int32_t index : indices) bytes = Concat({bytes, LeBytes(index)});
    return bytes;
  };
  // Over six points the highest valid index is 5. The end of the second segment uses it, and the
  // first damaged case goes one further to 6.
  const std::vector<uint8_t> goodSegments = segments(2, {0, 1, 1, 5});
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Counts are tested apart from indices because they are read first. At 20 bytes a face,
  // 0x10000000 faces would need over 5 billion bytes while one face follows, and the answer must
  // still be a CArchiveException, not a failed allocation.
  const Case cases[] = {
      {"segment index at the point count", segments(2, {0, 1, 1, 6})},
      {"negative segment index", segments(2, {0, -1, 1, 5})},
      {"negative segment count", segments(-1, {0, 1})},
      {"huge segment count", segments(0x7FFFFFFF, {0, 1, 1, 5})},
      {"truncated segment", segments(2, {0, 1, 1})},
      {"face index at the segment count", Concat({goodSegments,
                                                  LeBytes<int32_t>(1),
                                                  {1, 1, 0, 0},
                                                  LeBytes<int32_t>(0),
                                                  LeBytes<int32_t>(1),
                                                  LeBytes<int32_t>(2),
                                                  LeBytes<int32_t>(0)})},
      {"negative face index", Concat({goodSegments,
                                      LeBytes<int32_t>(1),
                                      {1, 1, 0, 0},
                                      LeBytes<int32_t>(-1),
                                      LeBytes<int32_t>(1),
                                      LeBytes<int32_t>(0),
                                      LeBytes<int32_t>(1)})},
      {"negative face count", Concat({goodSegments, LeBytes<int32_t>(-2), face})},
      {"huge face count", Concat({goodSegments, LeBytes<int32_t>(0x10000000), face})},
      {"truncated face", Concat({goodSegments, LeBytes<int32_t>(2), face, {1, 1, 0, 0}, LeBytes<int32_t>(1)})},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // As in a section being read: its points came first.
    Profile profile;
    for (const CVector3D& point : kSamplePoints) profile.points.Add(point);
    LoadBytes(test.bytes, [&](CArchive& ar) {
      // Both reads share one statement because either may be the one that fails; when the segments
      // throw, the faces are not read at all.
      EXPECT_THROW(
          {
            profile.refs.Read(ar);
            profile.edges.Read(ar);
          },
          CArchiveException);
    });
    EXPECT_EQ(profile.points.GetSize(), static_cast<int>(kSamplePoints.size()));
    EXPECT_EQ(profile.edges.GetSize(), 0);
    if (profile.refs.GetSize() > 0) {
      // Only the faces were damaged; the segments were read whole.
      ASSERT_EQ(profile.refs.GetSize(), 2);
      // Taken from goodSegments, whose second segment is {1, 5}.
      EXPECT_EQ(profile.points.Find(profile.refs[1]->m_end), 5);
    }
  }
}

TEST(ProfileTest, DamagedRecordLeavesAFilledListAsItWas) {
  Profile profile;
  FillSample(profile);
  // Kept to show later that the very same records are still in place, not equal ones built again.
  const CVtxRef* firstSegment = profile.refs[0];
  const CVtxEdge* firstFace = profile.edges[0];
  // One segment from point 0 to point 99, where the profile has only points 0 to 5.
  const std::vector<uint8_t> badSegments = Concat({LeBytes<int32_t>(1), LeBytes<int32_t>(0), LeBytes<int32_t>(99)});
  // One face that breaks off after its flags and first index, with three indices still due.
  const std::vector<uint8_t> badFaces = Concat({LeBytes<int32_t>(1), {1, 1, 1, 1}, LeBytes<int32_t>(0)});
  LoadBytes(badSegments, [&](CArchive& ar) { EXPECT_THROW(profile.refs.Read(ar), CArchiveException); });
  LoadBytes(badFaces, [&](CArchive& ar) { EXPECT_THROW(profile.edges.Read(ar), CArchiveException); });
  ExpectSampleLinks(profile);
  EXPECT_EQ(profile.refs[0], firstSegment);
  EXPECT_EQ(profile.edges[0], firstFace);
}

}  // namespace
