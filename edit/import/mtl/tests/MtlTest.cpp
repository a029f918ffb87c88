/*
 * Reads material files of several versions and checks the shared material table they leave. Stored
 * samples cover the line format and the block format; texts written to a temporary folder cover
 * table growth and damaged input. Where one test reads several files, DelAllMtl runs between them
 * so that the capacity seen belongs to the last read alone.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "edit/import/ImportTables.h"
#include "edit/import/mtl/Mtl.h"
#include "edit/import/tests/ImportFixture.h"
#include "testing/TempFolder.h"

namespace {

using MtlTest = ImportTest;

const MtlTable& Table() { return ImportTables().PrmMtl; }
// The index is not checked; it has to lie below the table's capacity.
const MTL& At(int i) { return Table().entries[static_cast<size_t>(i)]; }

TEST_F(MtlTest, Version3LinesHaveNoNamesAndSpreadTheLevel) {
  ASSERT_EQ(ReadMtl(std::string(ORV_TEST_DATA) + "/v3.mtl"), 0);
  ASSERT_EQ(Table().used, 2);
  EXPECT_EQ(At(0).mtl_nam, "mtl001");
  EXPECT_EQ(At(1).mtl_nam, "mtl002");
  EXPECT_FLOAT_EQ(At(0).diffuse.x, 0.8f);  // the comment after it is dropped
  EXPECT_FLOAT_EQ(At(0).diffuse.z, 0.1f);
  // The single level of a version 3 file appears in each channel.
  EXPECT_FLOAT_EQ(At(0).transparency.y, 0.25f);
  EXPECT_FLOAT_EQ(At(0).mirror.x, 0.5f);  // the highlight's
  EXPECT_EQ(At(1).reflect, 1);
  EXPECT_EQ(At(1).shadow, 0);
  EXPECT_EQ(At(1).shadow2, 0);
  EXPECT_TRUE(At(1).txt_map.empty());  // maps are dropped after reading
}

TEST_F(MtlTest, Version100HasTheFiveValueIntensityLine) {
  ASSERT_EQ(ReadMtl(std::string(ORV_TEST_DATA) + "/v100.mtl"), 0);
  ASSERT_EQ(Table().used, 1);
  EXPECT_EQ(At(0).mtl_nam, "wall");
  EXPECT_FLOAT_EQ(At(0).intensity, 12.5f);
  EXPECT_EQ(At(0).thin, 1);
  // The level comes from the colour by way of a lightness conversion, so it is compared with a
  // small tolerance.
  EXPECT_NEAR(At(0).trnLevel, 0.5f, 0.003f);
  EXPECT_FLOAT_EQ(At(0).diffuse.z, 0.85f);
}

TEST_F(MtlTest, BlockFormatFromVersion11) {
  ASSERT_EQ(ReadMtl(std::string(ORV_TEST_DATA) + "/v12.mtl"), 0);
  ASSERT_EQ(Table().used, 2);
  EXPECT_EQ(At(0).mtl_nam, "漆喰");
  EXPECT_EQ(At(0).shadow, 0);
  EXPECT_EQ(At(0).shadow2, 0);
  EXPECT_FLOAT_EQ(At(0).transparency.z, 0.5f);
  // The material has no name of its own and gets its position, counted from 1.
  EXPECT_EQ(At(1).mtl_nam, "mtl2");
  EXPECT_FLOAT_EQ(At(1).transparency.x, 0.2f);
  EXPECT_FLOAT_EQ(At(1).transparency.y, 0.4f);
  EXPECT_FLOAT_EQ(At(1).transparency.z, 0.4f);
  EXPECT_FLOAT_EQ(At(1).diffuse.y, 0.4f);

  DelAllMtl();
  // 101 is above the special line version 100 and is read as blocks again.
  ASSERT_EQ(ReadMtl(std::string(ORV_TEST_DATA) + "/v101.mtl"), 0);
  ASSERT_EQ(Table().used, 1);
  EXPECT_EQ(At(0).mtl_nam, "floor");
  EXPECT_EQ(At(0).specularShot, 1);
  EXPECT_EQ(At(0).specularShadow, 1);
}

TEST_F(MtlTest, TheTableGrowsByTenBeyondWhatItHolds) {
  TempFolder folder;
  std::ostringstream line;
  line << "Glimra 0 0 0 mtl 1 0 0 0\n11\n";
  std::ostringstream block;
  block << "Glimra 0 0 0 mtl 11 0 0 0\n";
  for (int i = 0; i < 11; ++i) {
    // Version 1 has the shortest material, six lines: three colours, the parameters, the texture
    // name and its settings. It has no name, flag or intensity line.
    line << "0 0 0\n0.5 0.5 0.5\n0 0 0\n10 0 1\nnone\n1 0 1\n";
    block << "Material { diffuse 0 0 " << i << " }\n";
  }
  WriteText(folder.Path() / "line.mtl", line.str());
  WriteText(folder.Path() / "block.mtl", block.str());
  ASSERT_EQ(ReadMtl((folder.Path() / "line.mtl").string()), 0);
  // The line format knows its count beforehand and asks for 11 + 10 entries. The block format,
  // checked below, grows only on meeting the eleventh material, from 10 to 20.
  EXPECT_EQ(Table().Capacity(), 21);
  EXPECT_EQ(Table().used, 11);
  DelAllMtl();
  ASSERT_EQ(ReadMtl((folder.Path() / "block.mtl").string()), 0);
  EXPECT_EQ(Table().Capacity(), 20);
  EXPECT_FLOAT_EQ(At(10).diffuse.z, 10.0f);
}

TEST_F(MtlTest, DamagedFilesFail) {
  TempFolder folder;
  struct Case {
    const char* text;
    int capacity;  // -1: the table is not made
  };
  // The first three fail at the header, by a wrong kind, a wrong first word and an empty file,
  // before the table is made. The others fail in the body, when the first ten entries already
  // exist.
  for (const Case& c : {Case{"Glimra 0 0 0 sga 3 0 0 0\n1\n", -1}, Case{"Glimre 0 0 0 mtl 3 0 0 0\n", -1}, Case{"", -1},
                        Case{"Glimra 0 0 0 mtl 3 0 0 0\n2\n0 0 0\n0.5 0.5\n", kMtlTableStep},
                        Case{"Glimra 0 0 0 mtl 3 0 0 0\n-4\n", kMtlTableStep},
                        Case{"Glimra 0 0 0 mtl 12 0 0 0\nMaterial { { } }\n", kMtlTableStep},
                        Case{"Glimra 0 0 0 mtl 12 0 0 0\nMaterial { diffuse 1 x 1 }\n", kMtlTableStep},
                        Case{"Glimra 0 0 0 mtl 12 0 0 0\nMaterial diffuse 1 1 1\n", kMtlTableStep},
                        Case{"Glimra 0 0 0 mtl 12 0 0 0\nMaterial { diffuse 1 1 1\n", kMtlTableStep}}) {
    // Without this the capacity left by the previous case would hide whether this one made the
    // table.
    DelAllMtl();
    WriteText(folder.Path() / "bad.mtl", c.text);
    EXPECT_EQ(ReadMtl((folder.Path() / "bad.mtl").string()), -1) << c.text;
    EXPECT_EQ(Table().used, 0) << c.text;
    EXPECT_EQ(Table().Capacity(), c.capacity < 0 ? 0 : c.capacity) << c.text;
  }
  EXPECT_EQ(ReadMtl((folder.Path() / "missing.mtl").string()), -1);
}

}  // namespace
