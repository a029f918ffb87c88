/*
 * Fills the toolbar's combo tools from one static table. Each row is looked up by band, then page,
 * then tool name, and its items are added before the selected index and any style are set.
 */
#include "shell/main/ComboTools.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "shell/bands/BarControl.h"

namespace {

// The layout's own style is kept.
constexpr int kStyleAsLaidOut = -1;
// A list to choose from only.
constexpr int kStyleList = 1;

struct ComboFill {
  const char* band;
  int page;
  const char* tool;
  std::vector<const char*> items;
  // Counted from 0 within the row's own items: the 4 of EdtSmtAgl picks " 45°".
  int selected;
  int style;
};

// Lengths are six characters and angles four, right-aligned.
const std::vector<ComboFill>& Fills() {
  static const std::vector<ComboFill> fills = {
      {"Model",
       6,
       "ValMsr",
       {"   0mm", "  10mm", "  50mm", " 100mm", " 500mm", "1000mm", "5000mm"},
       0,
       kStyleAsLaidOut},
      {"Model", 6, "ValAgl", {"  0°", " 45°", " 90°", "135°", "180°", "225°", "270°", "315°"}, 0, kStyleAsLaidOut},
      {"Edit", 5, "EdtSmtAgl", {"  5°", " 10°", " 15°", " 30°", " 45°", " 60°", " 90°"}, 4, kStyleAsLaidOut},
      {"Light", 1, "DspTyp", {"明るさ", "ｺﾝﾄﾗｽﾄ", "ｶﾞﾝﾏ", "周囲光"}, 0, kStyleList},
      {"Light", 1, "ColTyp", {"全体", "ﾊｲﾗｲﾄ", "中間色", "ｼｬﾄﾞｳ"}, 0, kStyleList},
  };
  return fills;
}

}  // namespace

void FillComboTools(CBarControl& bar) {
  for (const ComboFill& fill : Fills()) {
    const CBarBand* band = bar.Band(fill.band);
    const CBarPage* page = band != nullptr ? band->Page(fill.page) : nullptr;
    CBarTool* tool = page != nullptr ? page->Tool(fill.tool) : nullptr;
    // A band, page or tool that the layout lacks costs only its own row; the rows after it are
    // still filled.
    if (tool == nullptr) continue;
    for (const char* item : fill.items) tool->AddItem(item);
    tool->SetListIndex(fill.selected);
    if (fill.style != kStyleAsLaidOut) tool->SetStyle(fill.style);
  }
}
