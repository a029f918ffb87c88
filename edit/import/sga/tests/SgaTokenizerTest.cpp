#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "edit/import/sga/SgaTokenizer.h"
#include "edit/import/tests/ImportFixture.h"
#include "testing/TempFolder.h"

namespace {

constexpr char kFirstLine[] = "Velmarodine kvs 1\n";

class SgaTokenizerTest : public ImportTest {
 protected:
  void TearDown() override {
    ClsSGA(-1);
    ImportTest::TearDown();
  }
  // Opens a scene text of kind sga holding the first line and `body`.
  bool Open(const std::string& body, const std::string& first = kFirstLine) {
    const auto path = m_folder.Path() / "t.sga";
    WriteText(path, first + body);
    return OpnSGA(path.string(), 0, kSgaKindSga, 1);
  }
  std::vector<int> Keys() {
    std::vector<int> keys;
    for (int k = GetSGAKey(); k > 0; k = GetSGAKey()) keys.push_back(k);
    return keys;
  }
  TempFolder m_folder;
};

TEST_F(SgaTokenizerTest, FirstLineDecidesWhetherTheFileOpens) {
  EXPECT_TRUE(Open("", "Velmarodine kvs 1 written by hand\n"));
  ClsSGA(-1);
  EXPECT_FALSE(Open("", "Velmarodine kvs 2\n"));
  EXPECT_FALSE(Open("", ""));
  EXPECT_FALSE(OpnSGA((m_folder.Path() / "none.sga").string(), 0, kSgaKindSga, 1));
  ASSERT_TRUE(Open(""));
  const std::string path = (m_folder.Path() / "t.sga").string();
  EXPECT_FALSE(OpnSGA(path, 0, 9, 1));             // no such kind
  EXPECT_FALSE(OpnSGA(path, 0, kSgaKindMtl, 11));  // not a material file
}

// Opened for writing, the file gets its kind's header line at once with the
// version's low byte, and nothing is read from it; the material reader then
// takes the header.
TEST_F(SgaTokenizerTest, WriteModeWritesTheHeaderLine) {
  const std::string path = (m_folder.Path() / "w.mtl").string();
  ASSERT_TRUE(OpnSGA(path, 1, kSgaKindMtl, 0x10B));
  EXPECT_EQ(SgaTok().keys, GetSgaKeywords(kSgaKindMtl));
  EXPECT_EQ(SgaTok().fileName, "w.mtl");
  EXPECT_EQ(GetSGAWrd(), -1);
  EXPECT_EQ(SkpSGALin(), -1);
  ClsSGA(kSgaKindMtl);
  std::ifstream written(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "Glimra 0 0 0 mtl 11 0 0 0\n");
  ASSERT_TRUE(OpnSGA(path, 0, kSgaKindMtl, 11));
  EXPECT_EQ(GetSGAKey(), 0);
  ClsSGA(-1);
  EXPECT_FALSE(OpnSGA(path, 1, 9, 1));
  EXPECT_FALSE(OpnSGA((m_folder.Path() / "none" / "w.mtl").string(), 1, kSgaKindMtl, 11));
}

TEST_F(SgaTokenizerTest, WordsBecomeKeywordCodes) {
  ASSERT_TRUE(Open("Object{name box}\n# a comment Object\nOBJ object [ ] , nam"));
  EXPECT_EQ(GetSGAKey(), 8);
  EXPECT_EQ(GetSGAKey(), kTknOpen);
  EXPECT_EQ(GetSGAKey(), 113);
  EXPECT_EQ(GetSGATkn(), kTknWord);
  EXPECT_EQ(SgaTok().token, "box");
  EXPECT_EQ(Keys(), (std::vector<int>{kTknClose, 8, kTknOther, kTknListOpen, kTknListClose, kTknComma, 113}));
  EXPECT_EQ(GetSGAKey(), 0);
}

TEST_F(SgaTokenizerTest, ListsRepeatWhatAnEntryLeavesOut) {
  ASSERT_TRUE(Open("[1 2 3, 4, , 5 6] [1 2 3] [0 1 2 3, 4 5 6] [7, , 9] [1 2 3 4, 5 6 7] [1 2 3 4] # [x]"));
  std::vector<CVector3D> points;
  ASSERT_EQ(RdSGAPnt(points, 3), 0);
  ASSERT_EQ(points.size(), 4u);
  const double expected[4][3] = {{1, 2, 3}, {4, 2, 3}, {4, 2, 3}, {5, 6, 3}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(points[i].x, expected[i][0]);
    EXPECT_EQ(points[i].y, expected[i][1]);
    EXPECT_EQ(points[i].z, expected[i][2]);
  }
  std::vector<CVector3F> vectors;
  ASSERT_EQ(RdSGAVct(vectors), 0);
  EXPECT_EQ(vectors[0].x, 3.0f);
  EXPECT_EQ(vectors[0].y, 1.0f);
  EXPECT_EQ(vectors[0].z, 2.0f);
  std::vector<int32_t> index;
  ASSERT_EQ(RdSGAIdx(index), 0);
  EXPECT_EQ(index, (std::vector<int32_t>{0, 1, 2, 3, -1, 4, 5, 6, -1, -1}));
  std::vector<int> div;
  EXPECT_EQ(RdSGADiv(div, 3), -1);  // only for curves
  ASSERT_EQ(RdSGADiv(div, 2), 0);
  EXPECT_EQ(div, (std::vector<int>{7, 7, 9}));
  // A number too many is passed over: the next entry keeps its own numbers.
  ASSERT_EQ(RdSGAVct(vectors), 0);
  ASSERT_EQ(vectors.size(), 2u);
  EXPECT_EQ(vectors[1].x, 7.0f);
  EXPECT_EQ(vectors[1].y, 5.0f);
  EXPECT_EQ(RdSGAPnt(points, 3), -1);  // a fourth number in a point
  EXPECT_EQ(GetSGAVal(), kTknListClose);
  EXPECT_EQ(GetSGAKey(), 0);  // the comment runs to the end
}

TEST_F(SgaTokenizerTest, ValueForms) {
  ASSERT_TRUE(Open("+v-s x ON off maybe 1 2 3 12 -7 1e999 2.5x +4"));
  uint8_t flags = 0;
  ASSERT_EQ(RdSGADpy(nullptr, flags), 0);
  EXPECT_EQ(flags, 1);  // 3 with v set and s cleared
  const uint8_t parent = 8;
  EXPECT_EQ(RdSGADpy(&parent, flags), -1);
  uint8_t on = 9;
  ASSERT_EQ(RdSGASw(on), 0);
  EXPECT_EQ(on, 1);
  ASSERT_EQ(RdSGASw(on), 0);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(RdSGASw(on), -1);
  CVector3D t;
  ASSERT_EQ(RdSGATrp(t), 0);
  EXPECT_EQ(t.x, 3.0);
  EXPECT_EQ(t.y, 1.0);
  int n = 0;
  ASSERT_EQ(RdSGAInt(n), 0);
  EXPECT_EQ(n, 12);
  ASSERT_EQ(RdSGAInt(n), 0);
  EXPECT_EQ(n, -7);
  double d = 0;
  EXPECT_EQ(RdSGADbl(d), -1);  // out of range
  ASSERT_EQ(RdSGADbl(d), 0);   // a number that begins the word
  EXPECT_EQ(d, 2.5);
  ASSERT_EQ(RdSGAInt(n), 0);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(RdSGAInt(n), -1);  // nothing left
}

TEST_F(SgaTokenizerTest, DoubleByteCharactersKeepTheirSecondByte) {
  // A lead byte followed by "]" and by "}" stays one word with them.
  ASSERT_TRUE(Open(std::string("\x83]\x83} }")));
  EXPECT_EQ(GetSGATkn(), kTknWord);
  EXPECT_EQ(SgaTok().token, "\x83]\x83}");
  EXPECT_EQ(GetSGATkn(), kTknClose);
}

TEST_F(SgaTokenizerTest, LookAheadRewindsAcrossChunks) {
  // Blocks before and after the chunk boundary, counted from before it.
  std::string body = "Outer { ";
  for (int i = 0; i < 4000; ++i) body += "Patch { cpi 0 0 0 0 } ";
  body += "Patch{}}\nnext";
  ASSERT_GT(body.size(), static_cast<size_t>(kSgaChunk));
  ASSERT_TRUE(Open(body));
  EXPECT_EQ(GetSGAKey(), kTknOther);
  EXPECT_EQ(CntSGABlk(10), 4001);
  EXPECT_EQ(GetSGAKey(), kTknOpen);
  int patches = 0;
  for (int k = GetSGAKey(); k != 0; k = GetSGAKey()) patches += k == 10 ? 1 : 0;
  EXPECT_EQ(patches, 4001);
}

TEST_F(SgaTokenizerTest, StopPositionByLineAndColumn) {
  ASSERT_TRUE(Open("Object {\n  name box\n  oops"));
  Keys();
  ClsSGA(kSgaKindSga);
  EXPECT_EQ(SgaTok().line, 4);  // reading stopped at the end of the file
  EXPECT_EQ(SgaTok().column, 6);
  ASSERT_TRUE(Open("x"));
  ClsSGA(kSgaKindSga);
  EXPECT_EQ(SgaTok().line, 2);
  EXPECT_EQ(SgaTok().column, 0);
}

TEST_F(SgaTokenizerTest, OverlongWordsAreReadErrors) {
  ASSERT_TRUE(Open("name " + std::string(80, 'a') + " Object"));
  EXPECT_EQ(GetSGAKey(), 113);
  EXPECT_EQ(GetSGAKey(), -1);
  EXPECT_EQ(SgaTok().token.size(), static_cast<size_t>(kSgaTokenMax));
  EXPECT_EQ(GetSGAKey(), -1);
  ClsSGA(-1);
  ASSERT_TRUE(Open(std::string(2000, 'b')));
  EXPECT_EQ(GetSGAKey(), -1);
}

}  // namespace
