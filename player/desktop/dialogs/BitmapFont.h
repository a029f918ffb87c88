#pragma once

#include <string>

namespace kvv {

// The characters 0 to 127 of the view's overlay font as GL bitmap display
// lists first .. first + 127, in the current context. Returns first, or 0
// when no lists could be made.
int MakeBitmapFont(int first);
// Draws the text with the font's lists at window x, y (from the bottom
// left) in the current raster colour.
void DrawBitmapText(int first, int x, int y, const std::string& text);

}  // namespace kvv
