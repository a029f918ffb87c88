#pragma once

#include "platform/ui/MessageBox.h"

// Control identifiers that dialogs share: IDOK and IDCANCEL (with the message
// box results), the Apply button, the buttons and results of property sheets
// and wizards, and the identifier of controls that need none.
namespace orv {

inline constexpr int IDC_STATIC = -1;
// "適用" of the modelling dialogs; property sheets have their own Apply button.
inline constexpr int IDAPPLY = 3;

inline constexpr int ID_APPLY_NOW = 0x3021;
inline constexpr int ID_WIZBACK = 0x3023;
inline constexpr int ID_WIZNEXT = 0x3024;
inline constexpr int ID_WIZFINISH = 0x3025;  // also what a wizard's DoModal returns on Finish

// Wizard buttons to enable (SetWizardButtons); Finish takes Next's place.
inline constexpr unsigned PSWIZB_BACK = 0x1;
inline constexpr unsigned PSWIZB_NEXT = 0x2;
inline constexpr unsigned PSWIZB_FINISH = 0x4;
inline constexpr unsigned PSWIZB_DISABLEDFINISH = 0x8;

// What OnWizardNext and OnWizardBack answer besides a page's template id.
inline constexpr int kWizardDefaultPage = 0;
inline constexpr int kWizardStay = -1;

}  // namespace orv
