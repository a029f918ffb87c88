#pragma once

// Dialog templates place controls in dialog units, which scale with the
// dialog's font: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height.
namespace orv {

struct DialogBaseUnits {
  int x = 0;  // pixels per 4 horizontal units
  int y = 0;  // pixels per 8 vertical units
};

// The base units of a font from the width of the 52 letters "A".."Z",
// "a".."z" set in it and its line height; the average letter width is
// rounded half up, as GetDialogBaseUnits computes it.
DialogBaseUnits BaseUnitsFromFont(int widthOf52Letters, int lineHeight);

// Dialog units to pixels, rounded to the nearest pixel (halves away from zero).
int DialogUnitsToPixelsX(int units, DialogBaseUnits base);
int DialogUnitsToPixelsY(int units, DialogBaseUnits base);

}  // namespace orv
