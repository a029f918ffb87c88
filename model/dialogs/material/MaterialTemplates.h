#pragma once

#include <array>

#include "platform/dialogs/controls/ListControls.h"

namespace mdl {

// The values a material template sets; the highlight value goes to the gloss
// value too. Both material dialogs offer the same templates.
struct MaterialTemplate {
  const char* name;
  int reflectanceOn;
  float reflectance;
  int highlightOn;
  float highlight;
  int transparencyOn;
  float transparency;
  int emissionOn;
  float emission;
};

inline constexpr std::array<MaterialTemplate, 9> kMaterialTemplates = {{
    {"内壁", 1, 50, 0, 0, 0, 0, 0, 0},
    {"床", 1, 30, 1, 25, 0, 0, 0, 0},
    {"天井", 1, 75, 0, 0, 0, 0, 0, 0},
    {"外壁", 1, 50, 0, 0, 0, 0, 0, 0},
    {"ｶﾞﾗｽ", 0, 0, 1, 100, 1, 50, 0, 0},
    {"ﾌﾟﾗｽﾁｯｸ", 0, 0, 1, 75, 0, 0, 0, 0},
    {"金属", 0, 0, 1, 100, 0, 0, 0, 0},
    {"紙", 1, 80, 0, 0, 0, 0, 0, 0},
    {"発光体", 0, 0, 0, 0, 0, 0, 1, 100},
}};

// The template list: "ﾕｰｻﾞｰ定義" first, so list position = template index + 1.
inline void FillMaterialTemplateList(CComboBox* list) {
  list->AddString("ﾕｰｻﾞｰ定義");
  for (const MaterialTemplate& entry : kMaterialTemplates) list->AddString(entry.name);
}

}  // namespace mdl
