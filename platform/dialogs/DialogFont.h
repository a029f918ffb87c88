#pragma once

#include <string>

#include <QFont>

#include "platform/ui/DialogUnits.h"

namespace orv {

// The installed Japanese font that stands in for a font the system names
// ("ＭＳ ゴシック" and the other Japanese fixed-pitch faces: IPA Gothic; "ＭＳ Ｐゴシック"
// and every other face: IPA P Gothic), at a pixel size fixed by 96 dots per inch so that
// dialogs lay out alike on every screen.
QFont DialogFont(const std::string& name, int points);

// The dialog base units of a font.
DialogBaseUnits BaseUnitsOf(const QFont& font);

}  // namespace orv
