/*
 * Checks the stored layout of menus and toolbars as plain data, without building any Qt object.
 * The helpers look up bands and tools and flatten a band's pages into one list; the tests compare
 * these with tables written out here or with rules about ToolIDs, opened bands and texts. Loops
 * over the whole layout catch entries that break a rule, while the tables pin order, names and
 * captions. A deliberate change to the layout therefore usually needs the matching table, range or
 * exception changed as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "shell/bands/BarLayout.h"

namespace {

// Returns the first band with exactly this name, or null. The pointer leads into the layout
// itself, not to a copy.
const BarBandEntry* FindBand(std::string_view name) {
  for (const BarBandEntry& band : BarLayoutBands()) {
    if (band.name == name) return &band;
  }
  return nullptr;
}

// Puts the band's own tools first and then those of its pages in page order, so callers can treat
// bands with and without pages alike. The entries are copies, but their string views still refer
// to the layout's text.
std::vector<BarToolEntry> AllTools(const BarBandEntry& band) {
  std::vector<BarToolEntry> tools(band.tools.begin(), band.tools.end());
  for (const BarPageEntry& page : band.pages) tools.insert(tools.end(), page.tools.begin(), page.tools.end());
  return tools;
}

// A tool of a band (page -1) or page by name, or by ToolID for the unnamed entries.
const BarToolEntry* FindTool(std::string_view band, int page, std::string_view name, std::int32_t id = 0) {
  const BarBandEntry* found = FindBand(band);
  if (found == nullptr) return nullptr;
  // A negative page selects the band's own list, which is empty for a band with pages. Other
  // values index the pages directly, so the caller must pass a page that exists.
  const std::span<const BarToolEntry> tools = page < 0 ? found->tools
                                                       : found->pages[static_cast<std::size_t>(page)].tools;
  for (const BarToolEntry& tool : tools) {
    // An ID of 0 means that the name alone decides. Unnamed entries need the ID as well, because
    // several in one menu share the empty name: in mnuMain, 1000 and 2000 differ only there.
    if (tool.name == name && (id == 0 || tool.toolId == id)) return &tool;
  }
  return nullptr;
}

// Position i of the table must describe band i, so a band that is inserted, removed or moved fails
// here even when its contents are right. The tool count covers the pages and includes spacers,
// since AllTools filters nothing.
TEST(BarLayoutTest, TheBandsInStoredOrderWithTheirKindsCaptionsAndToolCounts) {
  struct Expected {
    std::string_view name;
    std::string_view caption;
    int tools;
  };
  const Expected expected[] = {{"Standard", "標準", 10},
                               {"mnuFile", "mnuFile", 11},
                               {"mnuEdit", "mnuEdit", 5},
                               {"mnuView", "mnuView", 14},
                               {"mnuMain", "mnuMain", 9},
                               {"mnuWindow", "mnuWindow", 4},
                               {"Cam", "表示", 14},
                               {"CamPrj", "投影方法", 8},
                               {"MdlCel", "断面の形", 4},
                               {"MltViw", "ﾏﾙﾁﾋﾞｭｰ", 6},
                               {"Model", "ﾓﾃﾞﾘﾝｸﾞ", 109},
                               {"Edit", "編集", 54},
                               {"AxsMov", "軸の移動", 3},
                               {"Light", "照明計算", 27},
                               {"mnuModel", "mnuModel", 9},
                               {"mnuMdlWal", "mnuMdlWal", 6},
                               {"mnuMdlClm", "mnuMdlClm", 4},
                               {"mnuMdlBem", "mnuMdlBem", 5},
                               {"mnuMdlDrw", "mnuMdlDrw", 6},
                               {"mnuMdlRom", "mnuMdlRom", 7},
                               {"mnuMdlAxs", "mnuMdlAxs", 5},
                               {"mnuMdlMsr", "mnuMdlMsr", 3},
                               {"mnuMdlEnv", "mnuMdlEnv", 8},
                               {"mnuMdlLgt", "mnuMdlLgt", 2},
                               {"MdlCelSpc", "特殊な断面", 3},
                               {"mnuEdtAtc", "mnuEdtAtc", 5},
                               {"mnuParts", "mnuParts", 3},
                               {"mnuEdtStc", "mnuEdtStc", 4},
                               {"mnuEdtEdt", "mnuEdtEdt", 6},
                               {"mnuLight", "mnuLight", 3},
                               {"mnuLgtClc", "mnuLgtClc", 8},
                               {"mnuLgtDsp", "mnuLgtDsp", 9},
                               {"Kvv", "Velmarodine Viewer", 8},
                               {"mnuKvv", "mnuKvv", 2},
                               {"mnuLgtCnv", "mnuLgtCnv", 2},
                               {"mnuKvvCam", "mnuKvvCam", 5},
                               {"mnuKvvPag", "mnuKvvPag", 2},
                               {"mnuHelp", "nmuHelp", 2}};
  const auto bands = BarLayoutBands();
  // This stops the test on a different length, because the loop below indexes the expected table
  // with the layout's positions.
  ASSERT_EQ(bands.size(), std::size(expected));
  const std::set<std::string_view> bars = {"Standard", "Cam", "Model", "Edit", "Light", "Kvv"};
  for (std::size_t i = 0; i < bands.size(); ++i) {
    EXPECT_EQ(bands[i].name, expected[i].name) << i;
    EXPECT_EQ(bands[i].caption, expected[i].caption) << expected[i].name;
    EXPECT_EQ(static_cast<int>(AllTools(bands[i]).size()), expected[i].tools) << expected[i].name;
    // The kind follows from the name: mnuMain is the one menu bar, the six names in the set are
    // bars, and everything else has to be a drop-down. A new toolbar must be added to the set or
    // it is expected to be a drop-down.
    const BarBandKind kind = expected[i].name == "mnuMain"     ? BarBandKind::MenuBar
                             : bars.contains(expected[i].name) ? BarBandKind::Bar
                                                               : BarBandKind::DropDown;
    EXPECT_EQ(bands[i].kind, kind) << expected[i].name;
  }
}

TEST(BarLayoutTest, TheDocumentBarsPages) {
  // The blanks around some captions are part of the stored text and count in the comparison.
  const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> expected = {
      {"Model", {" 壁 ", " 柱 ", " 梁 ", "面の加工", "天井と床", "基準線", "寸法と角度", "入力設定", "照明計算"}},
      {"Edit", {" 設置面 ", "固定領域", "変形", "位置", "角度", "編集"}},
      {"Light", {"計算", "表示", "ﾋﾞｭｰｱｰ変換"}},
      {"Kvv", {"視点操作", "ﾍﾟｰｼﾞ表示"}}};
  int withPages = 0;
  // Counting the bands with pages makes an additional one fail, which the loop over the four
  // expected names would not notice.
  for (const BarBandEntry& band : BarLayoutBands()) withPages += band.pages.empty() ? 0 : 1;
  EXPECT_EQ(withPages, 4);
  for (const auto& [name, captions] : expected) {
    const BarBandEntry* band = FindBand(name);
    ASSERT_NE(band, nullptr);
    // The sizes must agree before the captions are compared by index.
    ASSERT_EQ(band->pages.size(), captions.size()) << name;
    // A band keeps its tools either directly or in pages, never in both; the lookups by page and
    // the ToolID checks build on this.
    EXPECT_TRUE(band->tools.empty()) << name;
    for (std::size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(band->pages[i].caption, captions[i]) << name << i;
  }
  // Spot checks of order and kinds inside pages.
  const auto& measure = FindBand("Model")->pages[6].tools;
  const std::vector<std::string_view> names = {"MsrAxsDel", "MsrAxsSel", "MsrTgtSel", "Separator", "LblMsr", "ValMsr",
                                               "EntMsr",    "Separator", "LblAgl",    "ValAgl",    "EntAgl"};
  // The spacers are listed too, so the expected names give the exact position of each tool: index
  // 5 is the combo ValMsr, checked next.
  ASSERT_EQ(measure.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(measure[i].name, names[i]) << i;
  EXPECT_EQ(measure[5].kind, BarToolKind::Combo);
  EXPECT_EQ(FindTool("Edit", 5, "EdtSmtAgl")->kind, BarToolKind::Combo);
  EXPECT_EQ(FindTool("Light", 1, "DspTyp")->kind, BarToolKind::Combo);
  EXPECT_EQ(FindTool("Edit", 2, "ValSX")->kind, BarToolKind::Text);
}

// The ToolID range of a tool where it stands; the program's range tests rely on them.
struct Range {
  // Both ends belong to the range.
  std::int32_t low;
  std::int32_t high;
};

// The range of the tools of a page-less band.
Range BandRange(std::string_view band) {
  struct Entry {
    std::string_view prefix;
    Range range;
  };
  // The first matching prefix wins, so CamPrj must stand before Cam. Otherwise the presets with
  // ToolIDs 1 to 8 would be measured against 20000 to 29999. One prefix can serve several bands:
  // MdlCel also covers MdlCelSpc, and mnuMdl covers the submenus from mnuMdlWal to mnuMdlLgt.
  static const Entry kRanges[] = {
      {"CamPrj", {1, 8}},          {"Standard", {11100, 12104}},  {"mnuFile", {11100, 11199}},
      {"mnuEdit", {12100, 12104}}, {"mnuView", {20000, 29999}},   {"Cam", {20000, 29999}},
      {"MltViw", {20000, 29999}},  {"mnuWindow", {81100, 81103}}, {"mnuHelp", {9110, 91102}},
      {"mnuMdl", {31000, 39999}},  {"MdlCel", {35000, 35999}},    {"AxsMov", {36000, 36999}},
      {"mnuEdt", {41000, 46999}},  {"mnuLgt", {51000, 53999}},    {"mnuKvv", {61000, 62999}}};
  for (const Entry& entry : kRanges) {
    if (band.starts_with(entry.prefix)) return entry.range;
  }
  // An empty range, with low above high, contains no ID. A band that has no prefix in the table
  // therefore fails the test instead of passing unchecked.
  return {0, -1};
}

// Accepts drop-downs whose ToolID is a whole thousand from 1000 to 9000, or lies between 4001 and
// 7001. So 8000 passes by the first rule and 5005 by the second, while 8001 passes by neither.
bool IsMenuOpener(const BarToolEntry& tool) {
  return tool.kind == BarToolKind::DropDown &&
         ((tool.toolId >= 1000 && tool.toolId <= 9000 && tool.toolId % 1000 == 0) ||
          (tool.toolId >= 4001 && tool.toolId <= 7001));
}

// Each band is checked by one of three rules: opener menus by IsMenuOpener, other bands without
// pages by BandRange, and bands with pages by page and kind in the second loop. Spacers are
// checked once against their fixed ToolID and left out of the rest.
TEST(BarLayoutTest, EveryToolIdFollowsTheNumberingRules) {
  const std::set<std::string_view> openerBands = {"mnuMain", "mnuModel", "mnuParts", "mnuLight", "mnuKvv"};
  // Page k of a band starts at its base plus (k + 1) * 1000, so the first Model page starts at
  // 31000.
  const std::map<std::string_view, std::int32_t> pageBase = {
      {"Model", 30000}, {"Edit", 40000}, {"Light", 50000}, {"Kvv", 60000}};
  // ToolIDs stored outside their page's or their kind's range: the two lower labels
  // of the 天井と床 page, the smoothing-angle label and combo of the Edit page 編集
  // and the two choosers of the Light page 表示, which are no value fields.
  const std::set<std::int32_t> exceptions = {41901, 41902, 46402, 46403, 52100, 52200};
  int checked = 0;
  for (const BarBandEntry& band : BarLayoutBands()) {
    // The vector AllTools returns lives until the loop ends, because the loop itself holds it.
    for (const BarToolEntry& tool : AllTools(band)) {
      if (tool.name == "Blank" || tool.name == "Separator") {
        EXPECT_EQ(tool.toolId, kSpacerToolId) << band.name;
        EXPECT_EQ(tool.kind, BarToolKind::Label);
        EXPECT_TRUE(IsSpacer(tool));
        continue;
      }
      ++checked;
      EXPECT_FALSE(IsSpacer(tool)) << tool.name;
      // These menus hold openers, whose small ToolIDs lie outside the ranges of BandRange, so they
      // must be sorted out before the range check.
      if (openerBands.contains(band.name)) {
        EXPECT_TRUE(IsMenuOpener(tool)) << band.name << " " << tool.toolId;
        continue;
      }
      // Tools of a band with pages pass through here unchecked, since their range depends on the
      // page, which the flattened list no longer tells.
      if (band.pages.empty()) {
        const Range range = BandRange(band.name);
        EXPECT_TRUE(tool.toolId >= range.low && tool.toolId <= range.high) << band.name << " " << tool.name;
        continue;
      }
    }
    for (std::size_t k = 0; k < band.pages.size(); ++k) {
      // For Model page 6 this gives 30000 + 7000 = 37000. Its combo ValMsr has ToolID 37800 and so
      // lies 800 within the page, the first value allowed for a field.
      const std::int32_t base = pageBase.at(band.name) + static_cast<std::int32_t>(k + 1) * 1000;
      for (const BarToolEntry& tool : band.pages[k].tools) {
        // An exception skips both the page and the kind test. 41901 on Model page 4 misses the
        // page, which starts at 35000. 46402 on Edit page 5 lies in its page at 402, but below the
        // 800 where fields and labels begin.
        if (IsSpacer(tool) || exceptions.contains(tool.toolId)) continue;
        const std::int32_t within = tool.toolId - base;
        EXPECT_TRUE(within >= 0 && within <= 999) << band.name << k << " " << tool.name << " " << tool.toolId;
        // Within a page's thousand the kind decides the part: commands below 800, value fields and
        // the Ent tools from 800 to 899, labels from 900 on. The Ent tools are known only by the
        // beginning of their names, so a command named that way would be held to the field range.
        if (tool.kind == BarToolKind::Label) {
          EXPECT_GE(within, 900) << tool.name << " " << tool.toolId;
        } else if (tool.kind == BarToolKind::Text || tool.kind == BarToolKind::Combo || tool.name.starts_with("Ent")) {
          EXPECT_TRUE(within >= 800 && within <= 899) << tool.name << " " << tool.toolId;
        } else {
          EXPECT_LT(within, 800) << tool.name << " " << tool.toolId;
        }
      }
    }
  }
  // Spacers are not counted, so this shows that the rules above really met a full layout and did
  // not pass on an empty one.
  EXPECT_GT(checked, 300);
  // The camera presets' ToolIDs are the view modes 1 to 8.
  for (int mode = 1; mode <= 8; ++mode) {
    // The joined name is a temporary string; it lasts until the whole comparison is done, which is
    // long enough for the view that FindTool receives.
    EXPECT_EQ(FindTool("CamPrj", -1, "ViwMod" + std::to_string(mode))->toolId, mode);
  }
  // The two stored exceptions stand on the 天井と床 page.
  EXPECT_EQ(FindTool("Model", 4, "Lbl1")->toolId, 41901);
  // Reading these two back shows that their exemption above is still in use; once their IDs
  // change, the exceptions should change too.
  EXPECT_EQ(FindTool("Model", 4, "Lbl2")->toolId, 41902);
}

TEST(BarLayoutTest, TheListedCaptionsByteForByte) {
  struct Expected {
    std::string_view band;
    // -1 stands for the band's own tools, as in FindTool.
    int page;
    std::string_view name;
    // Filled in only for the unnamed entries; 0 lets the name alone find the tool.
    std::int32_t id;
    std::string_view caption;
  };
  // The rows need not follow the stored order, because each one is looked up separately. A tool
  // that has no row is not noticed here; the counts in the band test cover additions and removals.
  const Expected expected[] = {
      {"mnuMain", -1, "", 1000, "ﾌｧｲﾙ(&F)"},
      {"mnuMain", -1, "", 2000, "編集(&E)"},
      {"mnuMain", -1, "", 3000, "表示(&D)"},
      {"mnuMain", -1, "Model", 0, "ﾓﾃﾞﾘﾝｸﾞ(&M)"},
      {"mnuMain", -1, "Edit", 0, "部品編集(&P)"},
      {"mnuMain", -1, "Light", 0, "照明計算(&L)"},
      {"mnuMain", -1, "Kvv", 0, "ﾋﾞｭｰｱｰ(&V)"},
      {"mnuMain", -1, "", 8000, "ｳｨﾝﾄﾞｳ(&W)"},
      {"mnuMain", -1, "", 9000, "ﾍﾙﾌﾟ(&H)"},
      {"mnuFile", -1, "new", 0, "新規作成(&N)"},
      {"mnuFile", -1, "EdtNew", 0, "部品の読み込み(&E)..."},
      {"mnuFile", -1, "open", 0, "開く(&O)..."},
      {"mnuFile", -1, "save", 0, "上書き保存(&S)"},
      {"mnuFile", -1, "saveas", 0, "名前をつけて保存(&A)..."},
      {"mnuFile", -1, "saveall", 0, "全て保存(&V)"},
      {"mnuFile", -1, "MdlSavStg", 0, "ｽﾃｰｼﾞとして保存(&W)..."},
      {"mnuFile", -1, "print", 0, "印刷(&P)..."},
      {"mnuFile", -1, "EnvPrp", 0, "環境設定(&R)..."},
      {"mnuFile", -1, "IniEnv", 0, "環境の初期化(&I)"},
      {"mnuFile", -1, "exit", 0, "終了(&X)"},
      {"mnuWindow", -1, "上下に並べて表示", 0, "上下に並べて表示(&H)"},
      {"mnuWindow", -1, "左右に並べて表示", 0, "左右に並べて表示(&V)"},
      {"mnuWindow", -1, "重ねて表示", 0, "重ねて表示(&M)"},
      {"mnuWindow", -1, "ｱｲｺﾝの整列", 0, "ｱｲｺﾝの整列(&I)"},
      {"mnuHelp", -1, "miHContents", 0, "ﾍﾙﾌﾟ(&H)"},
      {"mnuHelp", -1, "miHAbout", 0, "ﾊﾞｰｼﾞｮﾝ情報(&A)"},
      {"CamPrj", -1, "ViwMod1", 0, "平行投影(&O)"},
      {"CamPrj", -1, "ViwMod2", 0, "透視投影(&P)"},
      {"CamPrj", -1, "ViwMod3", 0, "上面図(&U)"},
      {"CamPrj", -1, "ViwMod4", 0, "下面図(&D)"},
      {"CamPrj", -1, "ViwMod5", 0, "左面図(&L)"},
      {"CamPrj", -1, "ViwMod6", 0, "右面図(&R)"},
      {"CamPrj", -1, "ViwMod7", 0, "正面図(&F)"},
      {"CamPrj", -1, "ViwMod8", 0, "背面図(&B)"},
      {"MltViw", -1, "MltViw1", 0, "分割なし(&1)"},
      {"MltViw", -1, "MltViw2", 0, "左右二分割(&2)"},
      {"MltViw", -1, "MltViw3", 0, "上下二分割(&3)"},
      {"MltViw", -1, "MltViw4", 0, "左右三分割(&4)"},
      {"MltViw", -1, "MltViw5", 0, "上下三分割(&5)"},
      {"MltViw", -1, "MltViw6", 0, "四分割(&6)"},
      {"MdlCel", -1, "MdlCelEvn", 0, "平面(&P)"},
      {"MdlCel", -1, "MdlCelZig", 0, "段差面(&Z)"},
      {"MdlCel", -1, "MdlCelUne", 0, "織り上げ面(&U)"},
      {"MdlCel", -1, "MdlCelSpc", 0, "特殊な面(&S)"},
      {"MdlCelSpc", -1, "MdlCelRof", 0, "台形状の面(&R)"},
      {"MdlCelSpc", -1, "MdlCelStp", 0, "階段状の面(&S)"},
      {"MdlCelSpc", -1, "MdlCelDom", 0, "ｳﾞｫｰﾙﾄ状の面(&D)"},
      {"mnuModel", -1, "MdlWal", 0, "壁(&W)"},
      {"mnuModel", -1, "MdlClm", 0, "柱(&C)"},
      {"mnuModel", -1, "MdlBem", 0, "梁(&B)"},
      {"mnuModel", -1, "MdlDrw", 0, "面の加工(&D)"},
      {"mnuModel", -1, "MdlRom", 0, "天井と床(&F)"},
      {"mnuModel", -1, "MdlAxs", 0, "基準線(&A)"},
      {"mnuModel", -1, "MdlMsr", 0, "寸法(&M)"},
      {"mnuModel", -1, "MdlEnv", 0, "環境設定(&E)"},
      {"mnuModel", -1, "MdlLgt", 0, "照明計算(&L)"},
      {"mnuParts", -1, "", 5000, "設置面(&A)"},
      {"mnuParts", -1, "", 5001, "固定領域(&F)"},
      {"mnuParts", -1, "", 5005, "編集(&E)"},
      {"mnuLight", -1, "", 6000, "計算(&C)"},
      {"mnuLight", -1, "", 6001, "表示(&D)"},
      {"mnuLight", -1, "", 6002, "ﾋﾞｭｰｱｰ変換(&V)"},
      {"mnuKvv", -1, "", 7000, "視点操作(&C)"},
      {"mnuKvv", -1, "", 7001, "ﾍﾟｰｼﾞ表示(&P)"},
      // The lighting and viewer windows' own tables.
      {"Light", 0, "ClcClr", 0, "計算の初期化"},
      {"Light", 0, "ClcStt", 0, "計算の開始"},
      {"Light", 0, "ClcCnt", 0, "計算の継続"},
      {"Light", 0, "ClcStp", 0, "一回計算"},
      {"Light", 0, "ClcPas", 0, "計算の中断"},
      {"Light", 0, "ClcBrk", 0, "計算の終了"},
      {"Light", 0, "LgtCtl", 0, "調光ﾊﾟﾈﾙを開く"},
      {"Light", 0, "LgtPrp", 0, "照明計算の設定"},
      {"Light", 1, "DspBrt", 0, "明るさの調節"},
      {"Light", 1, "DspCnt", 0, "ｺﾝﾄﾗｽﾄの調節"},
      {"Light", 1, "DspGma", 0, "ｶﾞﾝﾏ補正の調節"},
      {"Light", 1, "DspAmb", 0, "周囲光の調節"},
      {"Light", 1, "DspUp", 0, "値を大きくする"},
      {"Light", 1, "DspDwn", 0, "値を小さくする"},
      {"Light", 1, "AmbSwt", 0, "周囲光を加える"},
      {"Light", 1, "BrtAdj", 0, "明るさを調節する"},
      {"Light", 1, "DspPrp", 0, "表示の設定"},
      {"Light", 2, "LgtCnv", 0, "ﾋﾞｭｰｱｰ変換"},
      {"Light", 2, "LgtCnvPrp", 0, "ﾋﾞｭｰｱｰ変換の設定"},
      {"Kvv", 0, "KvvWlk", 0, "ｳｫｰｸｽﾙｰ"},
      {"Kvv", 0, "KvvRot", 0, "回転"},
      {"Kvv", 0, "KvvZom", 0, "ｽﾞｰﾑ"},
      {"Kvv", 0, "KvvHig", 0, "高さの切り替え"},
      {"Kvv", 0, "KvvPrp", 0, "設定"},
      {"Kvv", 0, "KvvMen", 0, "ﾒﾆｭｰ表示"},
      {"Kvv", 1, "KvvIE", 0, "ﾌﾞﾗｳｻﾞで表示(&B)"},
      {"Kvv", 1, "KvvPagPrp", 0, "ﾍﾟｰｼﾞ設定"},
  };
  for (const Expected& row : expected) {
    const BarToolEntry* tool = FindTool(row.band, row.page, row.name, row.id);
    // Ends the test at the first row without a tool, before the caption is read through the
    // pointer.
    ASSERT_NE(tool, nullptr) << row.band << " " << row.name << " " << row.id;
    // The comparison is by bytes, so half-width and full-width kana, the access key in parentheses
    // and the trailing dots all have to match exactly.
    EXPECT_EQ(tool->caption, row.caption) << row.band << " " << row.name << " " << row.id;
  }
}

TEST(BarLayoutTest, TheLabelsCaptionsOfEveryPage) {
  // The position labels begin with an ideographic space.
  const std::vector<std::tuple<std::string_view, int, std::vector<std::string_view>>> expected = {
      {"Model", 0, {"開始点", "終了点"}},
      {"Model", 1, {"　位置"}},
      {"Model", 2, {"　位置", "高さ"}},
      {"Model", 3, {"開始点", "終了点"}},
      {"Model", 4, {"　位置", "縦の位置", "高さ"}},
      {"Model", 5, {"　位置", "終了点"}},
      {"Model", 6, {"寸法", "角度"}},
      {"Model", 7, {"ｽﾅｯﾌﾟ", "座標入力"}},
      {"Model", 8, {}},
      {"Edit", 0, {"位置"}},
      {"Edit", 1, {"位置"}},
      {"Edit", 2, {"幅", "奥行", "高さ"}},
      {"Edit", 3, {"X", "Y", "Z"}},
      {"Edit", 4, {"水平", "鉛直", "回転"}},
      {"Edit", 5, {"ｽﾑｰｽ角"}}};
  // The pages of Light and Kvv have no row and are not checked for labels.
  for (const auto& [band, page, captions] : expected) {
    std::vector<std::string_view> labels;
    for (const BarToolEntry& tool : FindBand(band)->pages[static_cast<std::size_t>(page)].tools) {
      // Spacers are of kind Label as well, so without the second condition their captions would
      // appear between the real ones.
      if (tool.kind == BarToolKind::Label && !IsSpacer(tool)) labels.push_back(tool.caption);
    }
    // Comparing whole lists also catches an extra, missing or reordered label. For Model page 8,
    // whose list is empty, it proves that the page has no labels at all.
    EXPECT_EQ(labels, captions) << band << " " << page;
  }
}

TEST(BarLayoutTest, DropDownsOpenExistingMenusAndNoneOpensAxsMov) {
  // All drop-down bands are gathered before any tool is checked, since a tool may open a band
  // stored later: mnuView opens MltViw, which stands further down.
  std::set<std::string_view> menus;
  for (const BarBandEntry& band : BarLayoutBands()) {
    if (band.kind == BarBandKind::DropDown) menus.insert(band.name);
  }
  auto check = [&](const BarToolEntry& tool, std::string_view where) {
    if (tool.kind == BarToolKind::DropDown) {
      EXPECT_TRUE(menus.contains(tool.opens)) << where << " " << tool.name << " opens " << tool.opens;
      // AxsMov is itself a drop-down band, so the membership test above would accept it; ruling it
      // out takes this separate check.
      EXPECT_NE(tool.opens, "AxsMov") << where;
    } else {
      // Only drop-down tools may name a band to open; a name left on another kind fails.
      EXPECT_TRUE(tool.opens.empty()) << where << " " << tool.name;
    }
  };
  for (const BarBandEntry& band : BarLayoutBands()) {
    for (const BarToolEntry& tool : AllTools(band)) check(tool, band.name);
  }
  for (const BarToolEntry& tool : BarLayoutToolsInNoBand()) check(tool, "no band");
  // These samples show that the opened band is stored and not derived from the tool's name: CamPrj
  // opens its namesake, while MdlRomAtv opens MdlCel.
  EXPECT_EQ(FindTool("Cam", -1, "CamPrj")->opens, "CamPrj");
  EXPECT_EQ(FindTool("Model", 4, "MdlRomAtv")->opens, "MdlCel");
  EXPECT_EQ(FindTool("mnuView", -1, "MltViw")->opens, "MltViw");
}

TEST(BarLayoutTest, TheToolsInNoBand) {
  // A list of pairs and not a map, because order counts and ColPrp is stored twice with the same
  // ToolID.
  const std::vector<std::pair<std::string_view, std::int32_t>> expected = {
      {"CamZomIn", 21120}, {"CamZomOut", 21121}, {"KvvPagPrp", 61301}, {"CamPrj", 21140},
      {"CamPrp", 21160},   {"BrtUp", 52100},     {"BrtDwn", 52101},    {"CntUp", 52200},
      {"CntDwn", 52201},   {"KvvIE", 62100},     {"ColPrp", 52401},    {"ColPrp", 52401}};
  const auto tools = BarLayoutToolsInNoBand();
  // Equal sizes are needed before both lists are read with one index.
  ASSERT_EQ(tools.size(), expected.size());
  for (std::size_t i = 0; i < tools.size(); ++i) {
    EXPECT_EQ(tools[i].name, expected[i].first);
    EXPECT_EQ(tools[i].toolId, expected[i].second);
  }
}

TEST(BarLayoutTest, EveryToolHasTextsAndAPictureName) {
  auto check = [](const BarToolEntry& tool, std::string_view where) {
    // Spacers must have no picture, and their texts are left unchecked.
    if (IsSpacer(tool)) {
      EXPECT_TRUE(tool.icon.empty()) << where;
      return;
    }
    EXPECT_FALSE(tool.caption.empty()) << where << " " << tool.name << " " << tool.toolId;
    EXPECT_FALSE(tool.tip.empty()) << where << " " << tool.name;
    EXPECT_FALSE(tool.description.empty()) << where << " " << tool.name;
    EXPECT_FALSE(tool.icon.empty()) << where << " " << tool.name;
    // The access key mark belongs to the caption only, so a tip copied from a caption must have
    // lost its ampersand.
    EXPECT_EQ(tool.tip.find('&'), std::string_view::npos) << where << " " << tool.name;
  };
  for (const BarBandEntry& band : BarLayoutBands()) {
    for (const BarToolEntry& tool : AllTools(band)) check(tool, band.name);
  }
  // The tools without a band are not reached through BarLayoutBands, so they need a pass of their
  // own to be held to the same rule.
  for (const BarToolEntry& tool : BarLayoutToolsInNoBand()) check(tool, "no band");
  // A tip without its own text is the caption without access key and ellipsis.
  EXPECT_EQ(FindTool("mnuFile", -1, "saveas")->tip, "名前をつけて保存");
}

}  // namespace
