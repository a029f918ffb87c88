#pragma once

class CBarControl;

// Fills the combo tools of the document bars with their lists and choices:
// lengths and angles of the modelling bar, the smoothing angle of the parts
// editor's bar, and the display and colour quantities of the lighting bar.
void FillComboTools(CBarControl& bar);
