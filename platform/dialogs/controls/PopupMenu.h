#pragma once

#include <functional>
#include <string>
#include <vector>

// Popup menus of the views: a list of commands shown at a screen point,
// answering the command chosen. A responder answers in place of the user.
namespace orv {

struct MenuItem {
  unsigned id = 0;  // 0: a separator
  std::string text;
  bool enabled = true;
};

// Shows the menu at the screen point and returns the id of the item chosen,
// 0 when the menu was closed without a choice.
unsigned TrackPopupMenu(const std::vector<MenuItem>& items, int screenX, int screenY);

using PopupMenuResponder = std::function<unsigned(const std::vector<MenuItem>& items)>;
// Installs a responder (an empty one removes it); returns the previous one.
PopupMenuResponder SetPopupMenuResponder(PopupMenuResponder responder);

}  // namespace orv
