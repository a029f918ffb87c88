/*
 * Switches the document bands on and off and greys out the document tools when no document is
 * open. The four Update functions share one helper, which relies on a band and its menu-bar entry
 * having the same name. DisableBand works by tool name for single tools and by ToolID threshold
 * for whole groups. Names that the bar does not have are skipped without an error.
 */
#include "shell/bands/BandProcedures.h"

#include <cstdint>
#include <string>

#include "shell/bands/BarControl.h"

namespace {

// ToolIDs from which on the tools of a band are document tools.
constexpr std::int32_t kEditingToolsFrom = 12000;
constexpr std::int32_t kCameraToolsFrom = 20000;
constexpr std::int32_t kModelToolsFrom = 30000;

// The band of one document kind shown or hidden with its menu-bar entry.
void UpdateDocumentBand(CBarControl& bar, const std::string& name, bool active) {
  if (CBarBand* band = bar.Band(name)) {
    band->SetVisible(active);
  }
  if (CBarBand* menu = bar.Band("mnuMain")) {
    if (CBarTool* entry = menu->Tool(name)) {
      entry->SetEnabled(active);
    }
  }
}

void DisableTool(CBarControl& bar, const std::string& band, const std::string& name) {
  if (CBarBand* found = bar.Band(band)) {
    if (CBarTool* tool = found->Tool(name)) {
      tool->SetEnabled(false);
    }
  }
}

// The threshold itself counts as inside the group. Tools below it keep the state they had.
void DisableFrom(const std::vector<CBarTool*>& tools, std::int32_t from) {
  for (CBarTool* tool : tools) {
    if (tool->ToolId() >= from) {
      tool->SetEnabled(false);
    }
  }
}

}  // namespace

void UpdateModelBand(CBarControl& bar, bool active) { UpdateDocumentBand(bar, "Model", active); }

void UpdateEditBand(CBarControl& bar, bool active) { UpdateDocumentBand(bar, "Edit", active); }

void UpdateLightBand(CBarControl& bar, bool active) { UpdateDocumentBand(bar, "Light", active); }

void UpdateKvvBand(CBarControl& bar, bool active) { UpdateDocumentBand(bar, "Kvv", active); }

void DisableBand(CBarControl& bar) {
  for (const char* name : {"save", "saveall", "print"}) {
    DisableTool(bar, "Standard", name);
  }
  for (const char* name : {"saveas", "MdlSavStg"}) {
    DisableTool(bar, "mnuFile", name);
  }
  if (CBarBand* standard = bar.Band("Standard")) {
    DisableFrom(standard->Tools(), kEditingToolsFrom);
  }
  if (CBarBand* cam = bar.Band("Cam")) {
    DisableFrom(cam->Tools(), kCameraToolsFrom);
  }
  if (CBarBand* model = bar.Band("Model")) {
    // Page answers null past the last index, which ends the loop; tools on pages that are not
    // showing are disabled too.
    for (int index = 0; CBarPage* page = model->Page(index); ++index) {
      DisableFrom(page->Tools(), kModelToolsFrom);
    }
  }
  DisableTool(bar, "mnuMain", "Model");
}

// Both ends belong to the group, and the comparison is by characters, not by number: "a10" lies
// between "a1" and "a9", while "a95" does not.
bool InNameGroup(std::string_view name, std::string_view lower, std::string_view upper) {
  return lower <= name && name <= upper;
}
