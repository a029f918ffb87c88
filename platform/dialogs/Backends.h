#pragma once

// Gives the message box and the colour, file and folder dialogs their window-
// system back ends (Qt dialogs with Japanese texts, run through the modal
// function), and Qt's own dialogs their Japanese translation when installed.
// Call once the application object exists.
namespace orv {

void InstallDialogBackends();

}  // namespace orv
