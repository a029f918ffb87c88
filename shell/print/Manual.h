#pragma once

// Opens the user guide that the registry's HelpFile names with the desktop's
// program for its kind of file; tells the user when no guide is set, when
// the file is missing, or when nothing could open it.
void ShowManual();
