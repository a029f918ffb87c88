/*
 * Hands a fixed title and the start folder to the platform's folder dialog.
 */
#include "views/module/FolderChooser.h"

#include "platform/ui/CommonDialogs.h"

std::string ChooseFolder(const std::string& initialFolder) {
  return orv::BrowseForFolder({"ﾌｫﾙﾀﾞの選択", initialFolder});
}
