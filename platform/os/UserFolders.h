#pragma once

#include <string>

namespace orv {

// The user's documents folder when it exists, else the home folder; native,
// without a trailing separator. Where the file dialogs start when the user
// has not picked a folder yet.
std::string UserDocumentsFolder();

}  // namespace orv
