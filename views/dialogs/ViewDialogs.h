#pragma once

namespace vw {

// Gives the view controls the dialogs they open by themselves: the camera
// dialog of "CamPrp", the stage dialog of the model views, the module's
// environment settings sheet and the material and texture dialogs of the
// element tree. The host calls it once its application object exists.
void InstallViewDialogs();

}  // namespace vw
