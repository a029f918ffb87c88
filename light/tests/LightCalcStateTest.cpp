/*
 * Stores a filled CLightCalcState through an archive and compares the bytes with a list built by
 * hand. The same bytes then feed two loads, one whole and one cut short, so the list checks the
 * layout first and serves as input afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "light/doc/LightCalcState.h"
#include "platform/io/ArchiveException.h"
#include "testing/ArchiveBytes.h"

TEST(LightCalcStateTest, StoredPartIsWrittenFieldByFieldWithoutTheOverrides) {
  CLightCalcState calc;
  // The overrides must leave no trace: the quality slot in the bytes holds the -1 of quality, not
  // this 3.
  calc.overrideQuality = 1;
  calc.qualityOverride = 3;
  calc.overrideDate = 1;
  calc.box.min = CVector3D(-1.0, -2.0, 0.0);
  calc.box.max = CVector3D(4.0, 5.0, 2.5);
  calc.quality = -1;
  calc.dateTime = 123456789;
  calc.northAngle = 30.0;
  calc.directPrecision = 4;
  calc.sunOn = 1;
  calc.sunColor = CColor(1.0f, 0.5f, 0.25f);
  calc.sunColor.a = 0.75f;
  calc.exposure = 1.25;
  calc.patchSize = 600.0f;
  calc.subdivThreshold = 0.5f;
  calc.sunIlluminance = 100000.0;
  calc.ambientOn = 1;
  calc.ambientScale = 0.3f;
  calc.timeLimit = 10.0f;
  calc.showProgress = 1;
  const std::vector<uint8_t> bytes = StoreBytes([&](CArchive& ar) { calc.Write(ar); });
  // Order and width both count: a double takes eight bytes, a float or int32_t four, a braced
  // number one. Fields not set above appear with their defaults, so changing a default breaks this
  // list too.
  const std::vector<uint8_t> expected = Concat({
      LeBytes(-1.0),
      LeBytes(-2.0),
      LeBytes(0.0),
      LeBytes(4.0),
      LeBytes(5.0),
      LeBytes(2.5),
      LeBytes(int32_t{-1}),
      LeBytes(int32_t{1}),
      LeBytes(int32_t{1}),
      LeBytes(int32_t{123456789}),
      LeBytes(30.0),
      LeBytes(int32_t{4}),
      LeBytes(int32_t{0}),
      LeBytes(int32_t{0}),
      {1, 0},
      LeBytes(1.0f),
      LeBytes(0.5f),
      LeBytes(0.25f),
      LeBytes(0.0f),
      LeBytes(0.0f),
      LeBytes(0.0f),  // no alpha
      LeBytes(1.25),
      LeBytes(0.0),
      {0},
      LeBytes(600.0f),
      LeBytes(0.0f),
      LeBytes(0.0f),
      LeBytes(0.0f),
      LeBytes(0.0f),
      LeBytes(0.5f),
      LeBytes(0.0),
      LeBytes(100000.0),
      LeBytes(0.0),
      {1},
      LeBytes(0.3f),
      LeBytes(int32_t{0}),
      LeBytes(int32_t{0}),
      LeBytes(0.0f),
      LeBytes(10.0f),
      LeBytes(int32_t{1}),
  });
  EXPECT_EQ(bytes, expected);

  // Read back, it carries no override; a cut record changes nothing.
  CLightCalcState read;
  // Set beforehand so that the 0 found after loading proves Read clears it.
  read.overrideEnergy = 1;
  LoadBytes(bytes, [&](CArchive& ar) { read.Read(ar); });
  EXPECT_EQ(read.overrideQuality, 0);
  EXPECT_EQ(read.overrideEnergy, 0);
  EXPECT_EQ(read.overrideDate, 0);
  EXPECT_EQ(read.sunColor, calc.sunColor);
  EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Write(ar); }), bytes);
  CLightCalcState kept;
  kept.quality = 2;
  // Losing one byte cuts only the last int32_t. Every earlier field, quality's -1 included, is
  // still readable, so Read must not hand over values before the whole record has arrived.
  EXPECT_THROW(LoadBytes(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), [&](CArchive& ar) { kept.Read(ar); }),
               CArchiveException);
  EXPECT_EQ(kept.quality, 2);
}
