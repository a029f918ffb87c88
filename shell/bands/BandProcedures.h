#pragma once

#include <string_view>

class CBarControl;

// The main window's band procedures: which document bars and menus show,
// and the toolbar's state while no document is open.

// The bands Model, Edit, Light and Kvv shown or hidden, and the menu-bar
// entry of the same name enabled or disabled with them.
void UpdateModelBand(CBarControl& bar, bool active);
void UpdateEditBand(CBarControl& bar, bool active);
void UpdateLightBand(CBarControl& bar, bool active);
void UpdateKvvBand(CBarControl& bar, bool active);

// Disables the document tools for the state with no open document.
void DisableBand(CBarControl& bar);

// Whether name lies in the tool group lower <= name <= upper (byte order).
bool InNameGroup(std::string_view name, std::string_view lower, std::string_view upper);
