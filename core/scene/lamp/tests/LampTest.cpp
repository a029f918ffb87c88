/*
 * Pins down what a lamp keeps through copies, records, clipboard blocks and equality, how its flux
 * factor follows from its distribution, and what it does to the OpenGL state. Many tests start
 * from MakeLamp, whose values differ from the defaults so that a dropped field shows;
 * ExpectSameValues then compares two lamps, and RecordOf turns a lamp into bytes for exact
 * comparison. The lamp array is tested both by identity and by equality. The GL tests get an
 * off-screen context of their own each, are skipped where none can be made, and read back light
 * settings or pixels.
 */
#include "core/scene/lamp/Lamp.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/geometry/ArcVersion.h"
#include "core/geometry/primitives/Loop.h"
#include "core/geometry/tests/TestNumbers.h"
#include "core/scene/lamp/LampWeb.h"
#include "core/scene/surface/Bmp.h"
#include "platform/gl/GlContext.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"
#include "testing/SkipWithoutGl.h"

namespace {

// Used as it stands for values read back from GL, and scaled up with the expected value for flux
// factors.
constexpr float kFloatEps = 1e-5f;

// The row's size is taken before the row is moved away. The polar step of 0.5 matters to
// GetIntensity alone: GetFlux derives its own step from the sample count, so the flux expected
// from such a table does not depend on it.
std::unique_ptr<CLampWeb> MakeWeb(std::vector<float> row) {
  auto web = std::make_unique<CLampWeb>();
  web->m_kind = CLampWeb::kKindSymmetric;
  web->m_azimuthCount = 1;
  web->m_polarCount = static_cast<int32_t>(row.size());
  web->m_polarStep = 0.5f;
  web->m_table = std::move(row);
  return web;
}

// The bytes rise in steps of 7, so a picture that is shifted, truncated or zeroed on the way no
// longer matches. Create is checked with EXPECT because a gtest ASSERT cannot be used in a
// function that returns a value.
std::unique_ptr<CBMP> MakeThumbnail() {
  auto picture = std::make_unique<CBMP>();
  EXPECT_EQ(picture->Create(2, 2), 1);
  for (size_t i = 0; i < picture->m_pBits.size(); ++i) picture->m_pBits[i] = static_cast<uint8_t>(i * 7);
  return picture;
}

// A lamp whose every stored value differs from the defaults.
CLamp MakeLamp() {
  CLamp lamp;
  lamp.GetTreeInfo()->SetName("ダウンライト");
  lamp.m_preset = 4;
  lamp.m_lightType = CLamp::kLightLine;
  // The table distribution is what makes the record carry the table and its file name; with
  // another one both would be left out.
  lamp.m_distribution = CLamp::kDistributionWeb;
  lamp.m_shadow = 0;
  lamp.m_extraSwitch2 = 2;
  lamp.m_number = 12;
  lamp.m_color = CColor(0.25f, 0.5f, 0.75f);
  lamp.m_extraValue1 = 3.5f;
  lamp.m_intensity = 640.0f;
  lamp.m_fluxFactor = 9.5f;
  lamp.m_length = 1200.0f;
  lamp.m_extraValue2 = 4.5f;
  lamp.m_webFileName = "配光.pwy";
  lamp.SetLightNo(3);
  lamp.m_position.Set(1.0f, 2.0f, 3.0f);
  lamp.m_direction.Set(0.0f, 0.0f, -1.0f);
  lamp.m_spotExponent = 6.0f;
  lamp.m_cutoff = 0.75f;
  lamp.m_range = 5.5f;
  lamp.SetWeb(MakeWeb({10.0f, 20.0f, 30.0f, 40.0f}));
  lamp.SetThumbnail(MakeThumbnail());
  return lamp;
}

std::vector<uint8_t> RecordOf(const CLamp& lamp) {
  return StoreBytes([&](CArchive& ar) { lamp.Write(ar); });
}

// Compares the values a record stores, with the table and the picture by content. Size, transform
// and the fourth extra value are left to the callers, since a lamp read from a record does not get
// them.
void ExpectSameValues(const CLamp& a, const CLamp& b) {
  EXPECT_EQ(a.GetTreeInfo()->GetName(), b.GetTreeInfo()->GetName());
  EXPECT_EQ(a.m_preset, b.m_preset);
  EXPECT_EQ(a.m_lightType, b.m_lightType);
  EXPECT_EQ(a.m_distribution, b.m_distribution);
  EXPECT_EQ(a.m_shadow, b.m_shadow);
  EXPECT_EQ(a.m_extraSwitch2, b.m_extraSwitch2);
  EXPECT_EQ(a.m_number, b.m_number);
  EXPECT_EQ(a.m_color, b.m_color);
  EXPECT_EQ(a.m_extraValue1, b.m_extraValue1);
  EXPECT_EQ(a.m_intensity, b.m_intensity);
  EXPECT_EQ(a.m_fluxFactor, b.m_fluxFactor);
  EXPECT_EQ(a.m_length, b.m_length);
  EXPECT_EQ(a.m_extraValue2, b.m_extraValue2);
  EXPECT_EQ(a.m_webFileName, b.m_webFileName);
  EXPECT_EQ(a.m_glLight, b.m_glLight);
  EXPECT_EQ(a.m_position, b.m_position);
  EXPECT_EQ(a.m_direction, b.m_direction);
  EXPECT_EQ(a.m_spotExponent, b.m_spotExponent);
  EXPECT_EQ(a.m_cutoff, b.m_cutoff);
  EXPECT_EQ(a.m_range, b.m_range);
  // Both lamps must have a table or both must lack one before either is dereferenced. A failure
  // here leaves this helper, while the calling test goes on.
  ASSERT_EQ(a.GetWeb() != nullptr, b.GetWeb() != nullptr);
  if (a.GetWeb()) {
    EXPECT_EQ(a.GetWeb()->m_table, b.GetWeb()->m_table);
  }
  ASSERT_EQ(a.GetThumbnail() != nullptr, b.GetThumbnail() != nullptr);
  if (a.GetThumbnail()) {
    EXPECT_EQ(a.GetThumbnail()->m_pBits, b.GetThumbnail()->m_pBits);
  }
}

TEST(LampTest, NewLampIsAnAliveAttachableLampAtTheOrigin) {
  CLamp lamp;
  EXPECT_EQ(lamp.m_category, kCategoryAtt);
  EXPECT_EQ(lamp.m_type, kTypeLmp);
  EXPECT_TRUE(lamp.IsAlive());
  EXPECT_EQ(lamp.m_lamp, 1);
  EXPECT_EQ(lamp.GetAttachKind(), kAttachKindLamp);
  EXPECT_EQ(lamp.SetupAttach(nullptr, 0), 1);
  EXPECT_EQ(lamp.HitTest(nullptr, nullptr), nullptr);
  // The box is a single point at the origin, which counts as valid; an emptied box does not.
  EXPECT_EQ(lamp.m_box.min, CVector3D());
  EXPECT_EQ(lamp.m_box.max, CVector3D());
  EXPECT_EQ(lamp.m_cutoff, 1.5707964f);
  EXPECT_EQ(lamp.m_glLight, CLamp::kNoGlLight);
}

TEST(LampTest, SetLightNoTakesOnlyTheEightGlLights) {
  const std::array<std::pair<int, int>, 5> cases = {
      {{0, GL_LIGHT0}, {2, GL_LIGHT2}, {7, GL_LIGHT7}, {8, CLamp::kNoGlLight}, {-1, CLamp::kNoGlLight}}};
  for (const auto& [n, light] : cases) {
    CLamp lamp;
    // Light 1 is set first, so a number out of range has to reset the lamp to no light and cannot
    // pass by leaving the old one in place.
    lamp.SetLightNo(1);
    lamp.SetLightNo(n);
    EXPECT_EQ(lamp.m_glLight, light) << n;
  }
}

TEST(LampTest, CopiesDuplicateTheOwnedTableAndThumbnail) {
  CLamp source = MakeLamp();
  // From here on come values that ExpectSameValues does not look at, so the copy is checked for
  // them one by one.
  source.m_transform.Translate(5.0, 6.0, 7.0);
  source.m_size = 250.0;
  source.m_extraValue4 = 8.0;
  source.m_dirty = 1;
  source.m_box.Extend(CVector3D(10.0, 20.0, 30.0));

  const CLamp copy(source);
  ExpectSameValues(copy, source);
  // Equal contents at different addresses: the copy has its own table and picture. Shared ones
  // would be deleted twice, as each lamp owns its objects.
  EXPECT_NE(copy.GetWeb(), source.GetWeb());
  EXPECT_NE(copy.GetThumbnail(), source.GetThumbnail());
  EXPECT_EQ(copy.m_transform.m, source.m_transform.m);
  EXPECT_EQ(copy.m_size, 250.0);
  EXPECT_EQ(copy.m_extraValue4, 8.0);
  EXPECT_EQ(copy.m_dirty, 1);
  EXPECT_EQ(copy.m_box.max, CVector3D(10.0, 20.0, 30.0));

  CLamp assigned;
  assigned = source;
  ExpectSameValues(assigned, source);
  EXPECT_NE(assigned.GetWeb(), source.GetWeb());

  // The assigned lamp holds a table, a picture and a size of 250 at this point, so the reset has
  // something to undo.
  assigned.SetDefault();
  EXPECT_EQ(assigned.GetWeb(), nullptr);
  EXPECT_EQ(assigned.GetThumbnail(), nullptr);
  EXPECT_EQ(assigned.m_preset, CLamp::kDefaultPreset);
  EXPECT_EQ(assigned.m_size, CLamp::kDefaultSize);
}

TEST(LampTest, UpdateEmptiesTheBoxOnlyWhenForcedOrDirty) {
  CLamp lamp;
  // A clean lamp keeps its box when the update is not forced.
  lamp.Update(0);
  EXPECT_TRUE(lamp.m_box.IsValid());
  lamp.SetDirty(1);
  EXPECT_TRUE(lamp.IsDirty());
  lamp.Update(0);
  EXPECT_FALSE(lamp.m_box.IsValid());
  EXPECT_FALSE(lamp.IsDirty());
  // The update before left the box empty. Adding a point makes it valid again, so that the forced
  // update of a clean lamp has a visible effect.
  lamp.m_box.Extend(CVector3D());
  lamp.Update(1);
  EXPECT_FALSE(lamp.m_box.IsValid());
}

// Expected factors by hand: the lower hemisphere in 19 bands of 5 degrees,
// each weighted by the band's solid angle, gives 3.1378528 for the cosine law
// (π exactly in the limit) and 2.0952224 for cos² (2π/3 in the limit).
constexpr float kCosineFlux = 3.1378528f;
constexpr float kCosineSquaredFlux = 2.0952224f;
// 4π, the solid angle of the whole sphere: a uniform lamp of one candela sends out that many
// lumens.
constexpr float kFullSphere = 12.566371f;

// One lamp setup and the factor Calc must give for it. The table can be attached to a lamp whose
// distribution does not use it, as in the first case, to show that it is then ignored.
struct FluxCase {
  const char* name;
  uint8_t lightType;
  uint8_t distribution;
  float exponent;
  bool withWeb;
  float flux;
};

TEST(LampTest, CalcGivesTheFluxFactorOfEachDistribution) {
  // The table row (100, 50, 1000) weighs its first two samples by π√2 each.
  const float webFlux = static_cast<float>(std::numbers::pi * std::numbers::sqrt2 * 150.0);
  // The last sample of the row, 1000, takes no part in the sum, which stops one short of the
  // sample count; it is large so that including it would be obvious. An unknown distribution and a
  // spot exponent close to 0 both come out as the plain cosine law.
  const FluxCase cases[] = {
      {"uniform", CLamp::kLightPoint, CLamp::kDistributionUniform, 3.0f, true, kFullSphere},
      {"uniform directional", CLamp::kLightDirectional, CLamp::kDistributionUniform, 1.0f, false, kFullSphere},
      {"cosine", CLamp::kLightPoint, CLamp::kDistributionCosine, 5.0f, false, kCosineFlux},
      {"unknown kind is cosine", CLamp::kLightPoint, 3, 5.0f, false, kCosineFlux},
      {"spot exponent 1", CLamp::kLightPoint, CLamp::kDistributionSpot, 1.0f, false, kCosineFlux},
      {"spot exponent 2", CLamp::kLightPoint, CLamp::kDistributionSpot, 2.0f, false, kCosineSquaredFlux},
      {"spot exponent 0.0005", CLamp::kLightPoint, CLamp::kDistributionSpot, 0.0005f, false, kCosineFlux},
      {"cosine directional", CLamp::kLightDirectional, CLamp::kDistributionCosine, 1.0f, false, kCosineFlux},
      {"table", CLamp::kLightPoint, CLamp::kDistributionWeb, 1.0f, true, webFlux},
      {"table missing", CLamp::kLightPoint, CLamp::kDistributionWeb, 1.0f, false, 0.0f},
      {"table missing, directional", CLamp::kLightDirectional, CLamp::kDistributionWeb, 1.0f, false, 2.5f},
  };
  for (const FluxCase& c : cases) {
    CLamp lamp;
    lamp.m_lightType = c.lightType;
    lamp.m_distribution = c.distribution;
    lamp.m_spotExponent = c.exponent;
    // The intensity is what the last case expects as its factor, for a directional lamp without a
    // table. The old factor of 99 fits none of the cases, so a Calc that leaves it untouched
    // fails.
    lamp.m_intensity = 2.5f;
    lamp.m_fluxFactor = 99.0f;
    if (c.withWeb) lamp.SetWeb(MakeWeb({100.0f, 50.0f, 1000.0f}));
    lamp.Calc();
    // The tolerance grows with the result: about 0.0067 for the table's 666.4, but no less than
    // 0.00001 where 0 is expected.
    EXPECT_NEAR(lamp.m_fluxFactor, c.flux, kFloatEps * std::max(1.0f, c.flux)) << c.name;
  }
}

TEST(LampTest, OutlineIsTheFootprintSquareUnderThePlacement) {
  CLamp lamp;
  lamp.m_size = 200.0;
  CMatrix3D placement;
  // The turn is applied before the shift. The other way round, the shift along x would itself be
  // turned into y.
  placement.RotateZ(std::numbers::pi / 2.0);
  placement.Translate(1000.0, 0.0, 2400.0);
  CMatrix3D extra;
  // This shift must act after the placement. Applied before it, the quarter turn would make the
  // 500 along y into -500 along x.
  extra.Translate(0.0, 500.0, 0.0);
  CLoop3D outline;
  EXPECT_EQ(lamp.GetOutline(outline, placement, &extra), 1);
  // (-100, -100) turns to (100, -100), then moves by both translations.
  const std::array<CVector3D, 4> corners = {
      {{1100.0, 400.0, 2400.0}, {1100.0, 600.0, 2400.0}, {900.0, 600.0, 2400.0}, {900.0, 400.0, 2400.0}}};
  // Stops here on a wrong count, because the loop below indexes the points directly.
  ASSERT_EQ(outline.GetSize(), 4);
  for (size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR((outline.points[i] - corners[i]).Length(), 0.0, 1e-6) << i;
  }
  EXPECT_NEAR((outline.normal - CVector3D(0.0, 0.0, 1.0)).Length(), 0.0, kEps);
}

// The start of a record as the system writes it: the version record of a
// lamp, the thumbnail flag, the reserved bytes, the name and the values.
TEST(LampTest, RecordLayout) {
  CLamp lamp;
  lamp.GetTreeInfo()->SetName("L1");
  lamp.m_lightType = CLamp::kLightPoint;
  lamp.m_distribution = CLamp::kDistributionSpot;
  lamp.m_number = 5;
  lamp.m_intensity = 100.0f;
  lamp.m_fluxFactor = 2.0f;
  // The file name and the table are set although the distribution is a spot, to show that neither
  // reaches the record.
  lamp.m_webFileName = "ignored.pwy";
  lamp.SetWeb(MakeWeb({1.0f, 2.0f, 3.0f}));
  lamp.SetLightNo(1);
  lamp.m_position.Set(0.0f, 0.0f, 2400.0f);
  // Numbers are little-endian and the name has its length in front. The row of four bytes holds
  // preset, light type, distribution and shadow switch; the lone 1 after the direction is the
  // second extra switch. Flux factor, length and second extra value come last before the closing
  // 8.
  const std::vector<uint8_t> expected = Concat({
      {1, 1, 0, 0, 8, 3, 0, 0},
      LeBytes<int32_t>(0),
      LeBytes<int32_t>(0),
      LeBytes<int32_t>(-1),
      LeBytes<int32_t>(0),  // no thumbnail
      {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01},
      {2, 'L', '1'},
      {255, 3, 2, 1},
      LeBytes<int32_t>(5),
      LeBytes(1.0f),
      LeBytes(1.0f),
      LeBytes(1.0f),
      LeBytes(0.0f),
      LeBytes(100.0f),
      LeBytes<int32_t>(GL_LIGHT1),
      LeBytes(0.0f),
      LeBytes(0.0f),
      LeBytes(2400.0f),
      LeBytes(0.0f),
      LeBytes(0.0f),
      LeBytes(0.0f),
      {1},
      LeBytes(1.0f),
      LeBytes(1.5707964f),
      LeBytes(0.0f),
      LeBytes(2.0f),
      LeBytes(0.0f),
      LeBytes(0.0f),
      {8},  // no table flag without the table distribution
  });
  // Comparing the whole byte vector catches a changed order, a changed field width and extra bytes
  // at the end alike.
  EXPECT_EQ(RecordOf(lamp), expected);
}

TEST(LampTest, RecordRoundTripsWithThumbnailAndTable) {
  const CLamp lamp = MakeLamp();
  CLamp read;
  // A size other than the default, so that a reader which resets it is noticed below.
  read.m_size = 300.0;
  LoadBytes(RecordOf(lamp), [&](CArchive& ar) {
    read.Read(ar);
    // Nothing may be left over: records follow one another in an archive, so one unread byte would
    // shift everything after it.
    EXPECT_EQ(ar.Remaining(), 0u);
  });
  ExpectSameValues(read, lamp);
  // Size, transform and the fourth extra value are not stored.
  EXPECT_EQ(read.m_size, 300.0);
}

TEST(LampTest, ClipboardBlockCarriesTheLampWithoutItsThumbnail) {
  CLamp lamp = MakeLamp();
  const HGLOBAL block = lamp.GetGlobalData();
  // Making the block has dropped the source's own picture. That is why the comparison below, which
  // includes pictures, finds none on either side.
  EXPECT_EQ(lamp.GetThumbnail(), nullptr);
  CLamp read;
  ASSERT_EQ(read.SetGlobalData(block), 1);
  ExpectSameValues(read, lamp);
  EXPECT_EQ(read.SetGlobalData(nullptr), 0);
  // A damaged block throws and leaves the lamp as it was.
  const HGLOBAL cut = GlobalAlloc(block->size() / 2);
  // Copies just the first half of the block, as much as the shorter one holds, so the record
  // breaks off in the middle.
  std::copy_n(block->begin(), cut->size(), cut->begin());
  CLamp untouched;
  EXPECT_THROW(untouched.SetGlobalData(cut), CArchiveException);
  EXPECT_EQ(untouched.m_intensity, CLamp::kDefaultIntensity);
}

TEST(LampTest, RecordKeepsTheTableOnlyWithTheTableDistribution) {
  CLamp spot = MakeLamp();
  spot.m_distribution = CLamp::kDistributionSpot;
  CLamp read;
  // A name left from earlier use; reading a record that holds none must clear it.
  read.m_webFileName = "old.pwy";
  LoadBytes(RecordOf(spot), [&](CArchive& ar) { read.Read(ar); });
  EXPECT_EQ(read.GetWeb(), nullptr);
  EXPECT_EQ(read.m_webFileName, "");

  // Without a table neither the table nor the file name is written, and the
  // reader stops at the lamp's own closing byte.
  CLamp noTable = MakeLamp();
  noTable.SetWeb(nullptr);
  // The number after the record acts as a marker. A reader that took the absent table for present,
  // or stopped too early, would not find 4242 next.
  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) {
    noTable.Write(ar);
    ar << int32_t{4242};
  });
  LoadBytes(bytes, [&](CArchive& ar) {
    read.Read(ar);
    int32_t next = 0;
    ar >> next;
    EXPECT_EQ(next, 4242);
  });
  // The distribution is kept as stored even though no table came with it, so code that uses such a
  // lamp must allow for a null table.
  EXPECT_EQ(read.m_distribution, CLamp::kDistributionWeb);
  EXPECT_EQ(read.GetWeb(), nullptr);
  EXPECT_EQ(read.m_webFileName, "");
}

// Records of older format versions lack the reserved bytes (before 3), the
// file name (before 2) and the flux factor, length and second extra (before 1).
std::vector<uint8_t> OldRecord(uint8_t version) {
  const CLamp lamp = MakeLamp();
  // Put together field by field, because Write gives the current layout and has no way to produce
  // an older one. The order has to follow what the reader expects of these versions.
  std::vector<uint8_t> body = StoreBytes([&](CArchive& ar) {
    ar << lamp.GetTreeInfo()->GetName();
    ar << lamp.m_preset << lamp.m_lightType << lamp.m_distribution << lamp.m_shadow << lamp.m_number;
    ar << lamp.m_color.r << lamp.m_color.g << lamp.m_color.b << lamp.m_extraValue1 << lamp.m_intensity;
    ar << static_cast<int32_t>(lamp.m_glLight) << lamp.m_position << lamp.m_direction << lamp.m_extraSwitch2;
    ar << lamp.m_spotExponent << lamp.m_cutoff << lamp.m_range;
    if (version >= 1) ar << lamp.m_fluxFactor << lamp.m_length << lamp.m_extraValue2;
    // Tells the reader that a table follows.
    ar << int32_t{1};
    lamp.GetWeb()->Write(ar);
    if (version >= 2) ar << lamp.m_webFileName;
    ar << uint8_t{8};
  });
  // The version record comes first, then a 0 for no thumbnail, then the body. The reserved bytes
  // are left out, as all the versions built here are below 3.
  return Concat({StoreBytes([&](CArchive& ar) { StoreArcVersion(ar, MakeArcVersion(kArcKindLamp, version)); }),
                 LeBytes<int32_t>(0), body});
}

TEST(LampTest, OlderRecordsReadTheFieldsTheyHold) {
  const CLamp lamp = MakeLamp();
  // Needed for version 0, which stores no factor. The row 10, 20, 30, 40 has a step of 90 degrees
  // and weights of about 1.70, 8.21 and 1.70, so the factor is 17.0 + 164.2 + 51.0 = 232.2, and
  // the 40 is not used.
  const float tableFlux = static_cast<float>(lamp.GetWeb()->GetFlux());
  for (uint8_t version : {0, 1, 2}) {
    // Read over another lamp: what a record lacks is not taken from it.
    CLamp read;
    // Leftovers that no record here contains; any of them seen after reading means that a field
    // was skipped instead of reset.
    read.m_fluxFactor = 99.0f;
    read.m_length = 700.0f;
    read.m_extraValue2 = 3.0f;
    LoadBytes(OldRecord(version), [&](CArchive& ar) {
      read.Read(ar);
      // Checks that the version decides how much is read: a field too few leaves bytes behind.
      EXPECT_EQ(ar.Remaining(), 0u) << int{version};
    });
    EXPECT_EQ(read.m_intensity, lamp.m_intensity) << int{version};
    ASSERT_NE(read.GetWeb(), nullptr) << int{version};
    EXPECT_EQ(read.GetWeb()->m_table, lamp.GetWeb()->m_table) << int{version};
    EXPECT_EQ(read.m_webFileName, version >= 2 ? lamp.m_webFileName : "") << int{version};
    if (version == 0) {
      EXPECT_EQ(read.m_length, 0.0f);
      EXPECT_EQ(read.m_extraValue2, 0.0f);
      // Computed from the table just read, not the 99 set before and not the 9.5 of the lamp the
      // record was made from.
      EXPECT_FLOAT_EQ(read.m_fluxFactor, tableFlux);
    } else {
      EXPECT_EQ(read.m_length, lamp.m_length);
      EXPECT_EQ(read.m_fluxFactor, lamp.m_fluxFactor);
    }
  }
}

// Binary mode and stream-buffer iterators deliver the bytes as they are, with no newline
// translation and no skipped whitespace. A file that does not open is reported by name and yields
// an empty record.
std::vector<uint8_t> Fixture(const char* name) {
  std::ifstream in(std::string(ORV_TEST_DATA) + "/lamp/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LampTest, ReadsTheCommittedRecords) {
  CLamp lamp;
  LoadBytes(Fixture("downlight.rec"), [&](CArchive& ar) { lamp.Read(ar); });
  EXPECT_EQ(lamp.GetTreeInfo()->GetName(), "ダウンライト");
  EXPECT_EQ(lamp.m_lightType, CLamp::kLightPoint);
  EXPECT_EQ(lamp.m_distribution, CLamp::kDistributionWeb);
  EXPECT_EQ(lamp.m_number, 7);
  EXPECT_EQ(lamp.m_color, CColor(1.0f, 0.75f, 0.5f));
  EXPECT_EQ(lamp.m_intensity, 150.0f);
  EXPECT_EQ(lamp.m_position, CVector3F(0.0f, 0.0f, 2400.0f));
  EXPECT_EQ(lamp.m_webFileName, "DOWN.PWY");
  ASSERT_NE(lamp.GetWeb(), nullptr);
  EXPECT_EQ(lamp.GetWeb()->m_table, (std::vector<float>{100.0f, 50.0f, 10.0f}));
  // Stored as 0, so computed from the table: π√2 × (100 + 50).
  EXPECT_NEAR(lamp.m_fluxFactor, std::numbers::pi * std::numbers::sqrt2 * 150.0, 1e-3);

  CLamp bulb;
  LoadBytes(Fixture("bulb.rec"), [&](CArchive& ar) {
    bulb.Read(ar);
    EXPECT_EQ(ar.Remaining(), 0u);
  });
  EXPECT_EQ(bulb.GetTreeInfo()->GetName(), "電球");
  EXPECT_EQ(bulb.m_distribution, CLamp::kDistributionUniform);
  EXPECT_EQ(bulb.m_fluxFactor, kFullSphere);
  ASSERT_NE(bulb.GetThumbnail(), nullptr);
  // One pixel takes three bytes; the fourth in the expected data below fills the row up to a
  // multiple of four.
  EXPECT_EQ(bulb.GetThumbnail()->m_width, 1);
  EXPECT_EQ(bulb.GetThumbnail()->m_pBits, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x00}));
}

// Every cut of a full record, and a record whose table is refused, end in
// the archive's exception with the lamp untouched (the sanitizer checks that
// nothing read so far leaks).
TEST(LampTest, DamagedRecordLeavesTheLampAsItWas) {
  const std::vector<uint8_t> full = RecordOf(MakeLamp());
  // Two rows of two match the table's four samples, so the record is complete and well formed. It
  // is refused for its polar count of 2 alone, which would leave no polar step.
  CLamp polarTwo = MakeLamp();
  polarTwo.GetWeb()->m_polarCount = 2;
  polarTwo.GetWeb()->m_azimuthCount = 2;
  std::vector<std::vector<uint8_t>> damaged = {RecordOf(polarTwo)};
  // Cuts at every length from nothing to one byte short of the whole, so the end of the data falls
  // inside each field and between fields.
  for (size_t size = 0; size < full.size(); ++size) damaged.emplace_back(full.begin(), full.begin() + size);

  CLamp target;
  target.GetTreeInfo()->SetName("元の光源");
  target.m_intensity = 42.0f;
  target.SetWeb(MakeWeb({1.0f, 2.0f, 3.0f}));
  // The bytes the lamp would write now serve as the picture of its state, compared again after
  // each failed read.
  const std::vector<uint8_t> before = RecordOf(target);
  for (const auto& bytes : damaged) {
    EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { target.Read(ar); }), CArchiveException) << bytes.size();
    EXPECT_EQ(RecordOf(target), before) << bytes.size();
  }
  // The closing byte is read and not checked.
  std::vector<uint8_t> otherEnd = full;
  // Turns the closing 8 into 0xF7. The lamp still loads, and writing it again gives the original
  // record, since the writer puts its own closing byte.
  otherEnd.back() ^= 0xFF;
  LoadBytes(otherEnd, [&](CArchive& ar) { target.Read(ar); });
  EXPECT_EQ(RecordOf(target), full);
}

TEST(LampTest, SkipBytes31PassesOverOldLampData) {
  const std::vector<uint8_t> bytes = Concat({std::vector<uint8_t>(31, 0xAB), LeBytes<int32_t>(77)});
  LoadBytes(bytes, [](CArchive& ar) {
    SkipBytes31(ar);
    int32_t next = 0;
    ar >> next;
    EXPECT_EQ(next, 77);
  });
  // One byte less than 31 must run into the end of the archive and throw, not stop quietly.
  EXPECT_THROW(LoadBytes(std::vector<uint8_t>(30, 0), [](CArchive& ar) { SkipBytes31(ar); }), CArchiveException);
}

TEST(LampTest, ArrayFindsItsLampsByIdentity) {
  CLampAry lamps;
  CLamp* first = lamps.Add(std::make_unique<CLamp>());
  // A null entry takes up a place of its own, which is why the next lamp is found at index 2.
  lamps.Add(nullptr);
  CLamp* third = lamps.Add(std::make_unique<CLamp>(MakeLamp()));
  const CLamp stranger;
  EXPECT_EQ(lamps.GetSize(), 3);
  EXPECT_EQ(lamps.GetIndex(first), 0);
  EXPECT_EQ(lamps.GetIndex(third), 2);
  EXPECT_EQ(lamps.GetIndex(&stranger), -1);
  // Gives -1 although the array holds a null at index 1: null is not a lamp to look for.
  EXPECT_EQ(lamps.GetIndex(nullptr), -1);
  lamps.DeleteAll();
  EXPECT_EQ(lamps.GetSize(), 0);
}

// Equality is the light a lamp gives: each setting that changes it tells two
// lamps apart; its place, its GL light and its picture do not.
TEST(LampTest, LampsAreEqualWhenTheyGiveTheSameLight) {
  const CLamp lamp = MakeLamp();
  CLamp same = MakeLamp();
  // Place, transform, GL light and preset all change here, and the lamps still count as equal.
  same.m_position.Set(9.0f, 9.0f, 9.0f);
  same.m_transform.Translate(1.0, 0.0, 0.0);
  same.SetLightNo(5);
  same.m_preset = 7;
  EXPECT_EQ(lamp.IsEqual(&same), 1);
  EXPECT_EQ(lamp.IsEqual(nullptr), 0);
  // One change for each setting that equality looks at. The lambdas capture nothing, so they
  // convert to the plain function pointers of the list.
  const std::vector<std::pair<const char*, void (*)(CLamp&)>> changes = {
      {"name", [](CLamp& l) { l.GetTreeInfo()->SetName("ペンダント"); }},
      {"light type", [](CLamp& l) { l.m_lightType = CLamp::kLightPoint; }},
      {"distribution", [](CLamp& l) { l.m_distribution = CLamp::kDistributionSpot; }},
      {"number", [](CLamp& l) { l.m_number = 13; }},
      {"colour", [](CLamp& l) { l.m_color.g = 0.6f; }},
      {"extra value", [](CLamp& l) { l.m_extraValue1 = 1.0f; }},
      {"intensity", [](CLamp& l) { l.m_intensity = 641.0f; }},
      {"spot exponent", [](CLamp& l) { l.m_spotExponent = 5.0f; }},
      {"cut-off", [](CLamp& l) { l.m_cutoff = 0.5f; }},
      {"range", [](CLamp& l) { l.m_range = 2.0f; }},
      {"length", [](CLamp& l) { l.m_length = 600.0f; }},
      {"distribution file", [](CLamp& l) { l.m_webFileName = "other.pwy"; }},
  };
  for (const auto& [what, change] : changes) {
    // A fresh lamp each time, so that exactly one setting differs and the name in the message
    // points at the one that was ignored.
    CLamp other = MakeLamp();
    change(other);
    EXPECT_EQ(lamp.IsEqual(&other), 0) << what;
  }
  // Without a distribution the file name says nothing.
  CLamp spot = MakeLamp();
  spot.m_distribution = CLamp::kDistributionSpot;
  CLamp spotFile = spot;
  spotFile.m_webFileName = "other.pwy";
  EXPECT_EQ(spot.IsEqual(&spotFile), 1);
}

TEST(LampTest, ArrayAddsAnEqualLampOnceAndDeletesByEquality) {
  CLampAry lamps;
  const CLamp lamp = MakeLamp();
  // Neither of the two values Add writes, so a flag left unset shows up.
  int added = -1;
  CLamp* first = lamps.Add(&lamp, &added);
  EXPECT_EQ(added, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, &lamp) << "a copy is held";
  CLamp again = MakeLamp();
  // Being alive is not part of equality, so a dead lamp passed in still finds the live one held.
  again.SetAlive(false);
  EXPECT_EQ(lamps.Add(&again, &added), first);
  EXPECT_EQ(added, 0);
  first->SetAlive(false);
  EXPECT_EQ(lamps.Add(&lamp, &added), first) << "a dead equal lamp is found as well";
  EXPECT_EQ(lamps.GetSize(), 1);
  CLamp other = MakeLamp();
  other.m_intensity = 10.0f;
  EXPECT_NE(lamps.Add(&other, &added), first);
  EXPECT_EQ(added, 1);
  // The array now holds the first lamp, the other one and a second copy of the first, in this
  // order.
  EXPECT_NE(lamps.Add(&lamp, nullptr), first) << "without the flag a copy is always added";
  EXPECT_EQ(lamps.GetSize(), 3);
  EXPECT_EQ(lamps.Add(nullptr, &added), nullptr);

  EXPECT_EQ(lamps.Delete(&other), 1);
  EXPECT_EQ(lamps.GetSize(), 2);
  EXPECT_EQ(lamps.Delete(&other), 0);
  EXPECT_EQ(lamps.GetIndex(first), 0) << "the first equal lamp goes first";
  // Two lamps equal this one; the one at index 0 goes, even though it is dead, and the later copy
  // stays.
  EXPECT_EQ(lamps.Delete(&lamp), 1);
  // The pointer now refers to a deleted lamp. GetIndex compares addresses, so it may still be
  // passed here, but it must not be dereferenced.
  EXPECT_EQ(lamps.GetIndex(first), -1);
}

// GL tests: an off-screen context, each test reading back what the lamp set.
class LampGlTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  // A machine without OpenGL skips the test instead of failing it. A context that exists but
  // cannot be made current is a real failure.
  void SetUp() override {
    try {
      m_context = orv::CreateOffscreenContext(kSize, kSize);
    } catch (const orv::GlContextError& e) {
      ORV_SKIP_WITHOUT_GL(e.what());
    }
    ASSERT_TRUE(m_context->MakeCurrent());
  }

  // GL writes up to four floats depending on the name asked for. Single values such as the cut-off
  // arrive in the first place and leave the rest 0.
  static std::array<GLfloat, 4> Light(GLenum light, GLenum name) {
    std::array<GLfloat, 4> v{};
    glGetLightfv(light, name, v.data());
    return v;
  }

  std::unique_ptr<orv::GlContext> m_context;
};

void ExpectFloats(const std::array<GLfloat, 4>& actual, const std::array<GLfloat, 4>& expected, const char* what) {
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], kFloatEps) << what << " " << i;
}

TEST_F(LampGlTest, DirectionalLampShinesFromItsDirection) {
  CLamp lamp;
  lamp.SetDirectionalLight(1, 1.75f, CVector3F(1.0f, -1.5f, 1.0f), CColor(1.0f, 0.5f, 0.25f));
  // Turned off beforehand, so that the 1 read back at the end can only come from Apply.
  glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, 0.0f);
  EXPECT_EQ(lamp.Apply(), 0);
  // Colour times intensity: 1.75 x 0.5 = 0.875 and 1.75 x 0.25 = 0.4375, with alpha fixed at 1.
  ExpectFloats(Light(GL_LIGHT1, GL_DIFFUSE), {1.75f, 0.875f, 0.4375f, 1.0f}, "diffuse");
  ExpectFloats(Light(GL_LIGHT1, GL_SPECULAR), {1.75f, 0.875f, 0.4375f, 1.0f}, "specular");
  // The fourth component 0 makes it a light at infinity in this direction. GL transforms the
  // position by the modelview matrix when it is set; here that is still the identity, so the
  // values come back unchanged.
  ExpectFloats(Light(GL_LIGHT1, GL_POSITION), {1.0f, -1.5f, 1.0f, 0.0f}, "position");
  EXPECT_EQ(Light(GL_LIGHT1, GL_SPOT_CUTOFF)[0], 180.0f);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
  GLfloat localViewer = 0.0f;
  glGetFloatv(GL_LIGHT_MODEL_LOCAL_VIEWER, &localViewer);
  EXPECT_EQ(localViewer, 1.0f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LampGlTest, AmbientLampSetsTheModelAmbientAndParksItsLight) {
  CLamp lamp;
  lamp.m_lightType = CLamp::kLightAmbient;
  lamp.m_color = CColor(0.5f, 0.25f, 1.0f);
  lamp.m_intensity = 0.5f;
  lamp.SetLightNo(0);
  // Returns 1 here, where a directional lamp gives 0.
  EXPECT_EQ(lamp.Apply(), 1);
  std::array<GLfloat, 4> ambient{};
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
  ExpectFloats(ambient, {0.25f, 0.125f, 0.5f, 1.0f}, "model ambient");
  // GL starts light 0 with a white diffuse and specular colour, so the black read back shows that
  // Apply wrote it. The light stays enabled but adds nothing to the ambient term.
  for (GLenum name : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION}) {
    ExpectFloats(Light(GL_LIGHT0, name), {0.0f, 0.0f, 0.0f, 1.0f}, "parked");
  }
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
}

// Point and spot lamps light the lighting calculation, not GL: their GL light
// keeps whatever it had.
TEST_F(LampGlTest, PointAndSpotLampsLeaveTheirGlLightAlone) {
  const std::array<GLfloat, 4> marker = {0.1f, 0.2f, 0.3f, 1.0f};
  for (uint8_t distribution : {CLamp::kDistributionUniform, CLamp::kDistributionSpot}) {
    glLightfv(GL_LIGHT2, GL_DIFFUSE, marker.data());
    // 45 degrees is neither GL's initial 180 nor the lamp's own cut-off of 0.5 radians, about 28.6
    // degrees, so a write from either source would show.
    glLightf(GL_LIGHT2, GL_SPOT_CUTOFF, 45.0f);
    glDisable(GL_LIGHT2);
    glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, 0.0f);
    CLamp lamp;
    lamp.m_lightType = CLamp::kLightPoint;
    lamp.m_distribution = distribution;
    lamp.m_cutoff = 0.5f;
    lamp.m_spotExponent = 10.0f;
    lamp.m_position.Set(0.0f, 0.0f, 2400.0f);
    lamp.SetLightNo(2);
    EXPECT_EQ(lamp.Apply(), 1);
    ExpectFloats(Light(GL_LIGHT2, GL_DIFFUSE), marker, "diffuse");
    EXPECT_EQ(Light(GL_LIGHT2, GL_SPOT_CUTOFF)[0], 45.0f);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    GLfloat localViewer = 0.0f;
    glGetFloatv(GL_LIGHT_MODEL_LOCAL_VIEWER, &localViewer);
    // The local viewer is switched on even for lamps that leave their light alone.
    EXPECT_EQ(localViewer, 1.0f);
  }
}

TEST_F(LampGlTest, LampWithoutGlLightRaisesNoGlError) {
  for (uint8_t type : {CLamp::kLightAmbient, CLamp::kLightDirectional}) {
    // No light number is set, so the lamp has kNoGlLight. Handing that to a GL light call would
    // raise an invalid-enum error.
    CLamp lamp;
    lamp.m_lightType = type;
    lamp.Apply();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << int{type};
  }
}

class LampSymbolTest : public LampGlTest {
 protected:
  // Looks along +y so that the lamp's axis (local z) points up the window;
  // the lamp's origin falls on the centre of pixel (31, 31).
  void SetUp() override {
    LampGlTest::SetUp();
    // A skip in the base class returns from its own SetUp alone. Without this check the GL calls
    // below would run with no context.
    if (IsSkipped()) return;
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 64 units across 64 pixels, so one unit is one pixel, and the half-unit offset puts 0 on a
    // pixel centre. Lines through the origin then do not fall on the border between two pixels.
    glOrtho(-31.5, 32.5, -31.5, 32.5, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(-90.0, 1.0, 0.0, 0.0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A depth test that passes nothing and lighting without lights: the
    // symbol shows in yellow only when it turns both off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_NEVER);
    glEnable(GL_LIGHTING);
  }

  // Row 0 is the bottom of the window, so a larger y is higher up. The whole buffer is read on
  // every call, and rows are taken to follow each other without padding.
  bool IsYellow(int x, int y) {
    const std::vector<uint8_t> pixels = m_context->ReadColorBuffer(orv::GlPixelLayout::rgb);
    const size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 3;
    return pixels[i] == 255 && pixels[i + 1] == 255 && pixels[i + 2] == 0;
  }
};

TEST_F(LampSymbolTest, LineLampDrawsItsAxisAndTube) {
  CLamp lamp;
  lamp.m_size = 10.0;
  lamp.m_lightType = CLamp::kLightLine;
  lamp.m_length = 40.0f;
  lamp.Draw(nullptr);
  // Waits until the drawing is done before pixels are read.
  glFinish();
  EXPECT_TRUE(IsYellow(31, 31 + 25));  // axis, 5 sizes long
  EXPECT_TRUE(IsYellow(31 + 15, 31));  // tube, 20 each side
  // 25 pixels out is past the tube's end at 20, and the next pixel lies off both lines.
  EXPECT_FALSE(IsYellow(31 + 25, 31));
  EXPECT_FALSE(IsYellow(31 + 15, 31 + 15));
  // Both were on before drawing and must be on again; the width is back at GL's initial 1.
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  GLfloat width = 0.0f;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 1.0f);
}

TEST_F(LampSymbolTest, LineLampOfNoLengthDrawsOnlyItsAxis) {
  CLamp lamp;
  lamp.m_size = 10.0;
  lamp.m_lightType = CLamp::kLightLine;
  lamp.m_length = 0.0f;
  lamp.Draw(nullptr);
  glFinish();
  EXPECT_TRUE(IsYellow(31, 31 + 25));
  // Just beside the origin, where even a short tube would leave a yellow pixel.
  EXPECT_FALSE(IsYellow(31 - 5, 31));
}

TEST_F(LampSymbolTest, HiddenOrDeadLampDrawsNothing) {
  CLamp hidden;
  hidden.GetTreeInfo()->SetHidden();
  hidden.Draw(nullptr);
  CLamp dead;
  dead.SetAlive(false);
  dead.Draw(nullptr);
  glFinish();
  // One look covers both lamps: either of them, if drawn, would run its axis of 5 x 100 units
  // through this pixel.
  EXPECT_FALSE(IsYellow(31, 31 + 25));
}

}  // namespace
