#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The stored layout of the program's menus and toolbars: bands, pages and
// tools as data, from which CBarControl builds the Qt menus and tool bars.

enum class BarToolKind { Button, DropDown, Combo, Text, Label };

enum class BarBandKind { Bar, MenuBar, DropDown };

// The ToolID of the spacers `Blank` and `Separator`.
constexpr std::int32_t kSpacerToolId = 1;

// One placement of a tool in a band or page.
struct BarToolEntry {
  std::string_view name;  // the command name; "" for the unnamed menu entries
  std::int32_t toolId;
  BarToolKind kind;
  std::string_view opens;        // the band a drop-down tool opens
  std::string_view caption;      // the menu text with "&" before the access key
  std::string_view tip;          // the short tip
  std::string_view description;  // the status text
  std::string_view icon;         // the picture's file name in the resource, "" for none
};

struct BarPageEntry {
  std::string_view caption;
  std::span<const BarToolEntry> tools;
};

struct BarBandEntry {
  std::string_view name;
  std::string_view caption;
  BarBandKind kind;
  std::span<const BarPageEntry> pages;  // only the document bars have pages
  std::span<const BarToolEntry> tools;  // empty for the bands with pages
};

// The 38 bands in stored order.
std::span<const BarBandEntry> BarLayoutBands();

// The tools the layout keeps in no band: never shown.
std::span<const BarToolEntry> BarLayoutToolsInNoBand();

// True for the spacer labels `Blank` and `Separator`.
bool IsSpacer(const BarToolEntry& tool);

// A key that clicks a tool: the key code and shift state of ToolKeys.h.
struct BarShortcutEntry {
  std::string_view band;
  std::string_view tool;
  int key;
  int shift;
};

// The tools' shortcut keys.
std::span<const BarShortcutEntry> BarLayoutShortcuts();
