#pragma once

#include <string>

// The control module's folder chooser ("ﾌｫﾙﾀﾞの選択"), used by the
// start-up, the library lists and the item dialogs: the folder picked,
// without a trailing separator, or "" when the user cancelled.
std::string ChooseFolder(const std::string& initialFolder = {});
