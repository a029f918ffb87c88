#pragma once

namespace lgt {

// Gives the lighting engine its dialogs: the calculation wizard, the
// settings sheet, the display adjustment, the dimming panel, the shape and
// viewer conversion dialogs. The host calls it once its application object
// exists, before the engine starts.
void InstallLightDialogs();

}  // namespace lgt
