#pragma once

#include <cstdint>

class CPalette;

// Palette helpers of the picture classes.

// Gives the empty palette object n entries from the three arrays. Returns 0
// when the object already holds a palette or n is not positive, 1 otherwise.
int CreatePaletteRGB(CPalette* palette, int n, const uint8_t* red, const uint8_t* green, const uint8_t* blue);

// The palette index nearest to the colour; CLR_INVALID for a null palette or
// one without entries.
unsigned GetNearestIndex(const CPalette* palette, uint8_t red, uint8_t green, uint8_t blue);

// The entry's colour and 1; 0 for an index outside 0 to 255 or one the
// palette lacks.
int GetPaletteRGB(const CPalette* palette, int index, uint8_t* red, uint8_t* green, uint8_t* blue);
