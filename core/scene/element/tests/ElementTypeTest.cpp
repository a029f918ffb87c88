/*
 * Pins the numeric codes and their short names to each other. Full tables of literal pairs are
 * compared with the arrays and with the lookup functions, then a sample of the named constants is
 * checked against the same names. The last test feeds codes from outside the tables, which must
 * give the unknown name.
 */
#include "core/scene/element/ElementType.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(ElementTypeTest, CategoryNamesByCode) {
  const std::pair<int, std::string_view> expected[] = {
      {0, "Unk"},     {1, "Str"},     {2, "Rom"},  {3, "Plt"},  {4, "Pnl"},  {5, "PltPnl"}, {6, "RomPnl"},
      {7, "Pln"},     {8, "Axs"},     {9, "Slp"},  {10, "Atc"}, {11, "Prt"}, {12, "Hol"},   {13, "AtcPnl"},
      {14, "StcBox"}, {15, "SizBox"}, {16, "Pgn"}, {17, "Msr"}, {18, "Att"},
  };
  // The loop only visits the pairs listed here, so the list and the array must both have 19
  // entries, or a name could go unchecked.
  ASSERT_EQ(std::size(expected), 19u);
  ASSERT_EQ(kCategoryNames.size(), 19u);
  for (auto [code, name] : expected) {
    EXPECT_EQ(kCategoryNames[code], name) << code;
    EXPECT_EQ(GetCategoryName(code), name) << code;
  }
}

TEST(ElementTypeTest, TypeNamesByCode) {
  // The codes are literals and not the kType constants, so a renumbered constant cannot shift the
  // expectation along with it.
  const std::pair<int, std::string_view> expected[] = {
      {0, "Unk"},     {1, "Wal"},     {2, "Clm"},     {3, "Bem"},     {4, "RomIn"},   {5, "RomOut"},  {6, "WalPlt"},
      {7, "ClmPlt"},  {8, "RomPlt"},  {9, "TrmPnl"},  {10, "WalPnl"}, {11, "ClmPnl"}, {12, "BemPnl"}, {13, "FlrPnl"},
      {14, "CelPnl"}, {15, "BasPln"}, {16, "WalPln"}, {17, "RomPln"}, {18, "MsrPln"}, {19, "AxsX"},   {20, "AxsY"},
      {21, "AxsFre"}, {22, "AxsMsr"}, {23, "AxsLin"}, {24, "AxsH0"},  {25, "AxsH1"},  {26, "EvnSlp"}, {27, "ZigSlp"},
      {28, "UneSlp"}, {29, "SlpEdg"}, {30, "SlpFrm"}, {31, "PnlAtc"}, {32, "PrtAtc"}, {33, "Prt"},    {34, "PrtMov"},
      {35, "PrtRot"}, {36, "Grp"},    {37, "RctHol"}, {38, "CirHol"}, {39, "PlyHol"}, {40, "WalLin"}, {41, "WalH0"},
      {42, "WalH1"},  {43, "ClmMov"}, {44, "ClmRot"}, {45, "AtcPnl"}, {46, "StcBX"},  {47, "StcBY"},  {48, "StcBZ"},
      {49, "SizAX"},  {50, "SizAY"},  {51, "SizAZ"},  {52, "Pgn"},    {53, "Arw2D"},  {54, "Arw3D"},  {55, "ArwLin"},
      {56, "ArwH0"},  {57, "ArwH1"},  {58, "ArwRot"}, {59, "Mtl"},    {60, "Txt"},    {61, "Lmp"},    {62, "Cam"},
      {63, "SlpLin"}, {64, "MltTxt"}, {65, "Prj"},
  };
  ASSERT_EQ(std::size(expected), 66u);
  ASSERT_EQ(kTypeNames.size(), 66u);
  for (auto [code, name] : expected) {
    EXPECT_EQ(kTypeNames[code], name) << code;
    EXPECT_EQ(GetTypeName(code), name) << code;
  }
}

TEST(ElementTypeTest, NamedCodesIndexTheirNames) {
  const std::pair<int, std::string_view> samples[] = {
      {kTypeWal, "Wal"},     {kTypeAxsFre, "AxsFre"}, {kTypePrtMov, "PrtMov"}, {kTypePnlAtc, "PnlAtc"},
      {kTypeArw2D, "Arw2D"}, {kTypePrj, "Prj"},       {kTypeAtcPnl, "AtcPnl"}, {kTypeSlpLin, "SlpLin"},
  };
  for (auto [code, name] : samples) EXPECT_EQ(GetTypeName(code), name) << code;
  EXPECT_EQ(GetCategoryName(kCategoryAtt), "Att");
  EXPECT_EQ(GetCategoryName(kCategoryAtcPnl), "AtcPnl");
  // The last code plus one must be the count (65 + 1 = 66), so a type added behind it fails here
  // until this line is changed too.
  EXPECT_EQ(kTypePrj + 1, kTypeCount);
  EXPECT_EQ(kCategoryAtt + 1, kCategoryCount);
}

TEST(ElementTypeTest, CodesOutsideTheTablesNameUnknown) {
  // -128 and 127 are the ends of the int8_t range, and kTypeCount is the first code past the
  // table.
  for (int code : {-1, -128, kTypeCount, 127, 1000}) EXPECT_EQ(GetTypeName(code), "Unk") << code;
  for (int code : {-1, kCategoryCount, 127}) EXPECT_EQ(GetCategoryName(code), "Unk") << code;
}

}  // namespace
