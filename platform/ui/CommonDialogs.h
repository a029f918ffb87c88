#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/Gdi.h"

// The system's colour, file and folder dialogs. As with message boxes, a
// responder answers in place of a user (tests, scripted runs); otherwise the
// back end of the window system shows them, which the host installs once its
// application object exists; with neither, each dialog answers Cancel and
// notes on standard error that no back end was installed.
namespace orv {

// Colour dialog: `color` is the colour shown first and, on OK, the colour
// chosen. `fullOpen` asks for the expanded dialog with custom colours.
struct ColorDialogRequest {
  COLORREF color = RGB(0, 0, 0);
  bool fullOpen = false;
};
using ColorDialogHandler = std::function<bool(ColorDialogRequest& request)>;
// True on OK.
bool ChooseColor(COLORREF& color, bool fullOpen);
ColorDialogHandler SetColorDialogResponder(ColorDialogHandler responder);
ColorDialogHandler SetColorDialogBackend(ColorDialogHandler backend);

// File dialogs, with the Win32 OPENFILENAME flags and its filter form
// "name|patterns|name|patterns||" (patterns separated by ';').
enum FileDialogFlags : unsigned {
  OFN_OVERWRITEPROMPT = 0x2,
  OFN_HIDEREADONLY = 0x4,
  OFN_PATHMUSTEXIST = 0x800,
  OFN_FILEMUSTEXIST = 0x1000,
};
struct FileDialogRequest {
  bool open = true;        // false: a save dialog
  std::string title;       // empty: the window system's own
  std::string defaultExt;  // without the dot; added to a name typed without extension
  std::string fileName;    // the name proposed
  std::string initialDir;
  std::string filter;
  unsigned flags = 0;
  int filterIndex = 1;  // 1-based, the filter shown first
};
struct FileDialogResult {
  bool ok = false;
  std::string path;     // native, absolute
  int filterIndex = 1;  // 1-based, the filter chosen
};
using FileDialogHandler = std::function<FileDialogResult(const FileDialogRequest& request)>;
FileDialogResult RunFileDialog(const FileDialogRequest& request);
FileDialogHandler SetFileDialogResponder(FileDialogHandler responder);
FileDialogHandler SetFileDialogBackend(FileDialogHandler backend);

struct FileFilter {
  std::string name;                   // as shown, e.g. "ﾓﾃﾞﾘﾝｸﾞﾌｧｲﾙ (*.kvm)"
  std::vector<std::string> patterns;  // e.g. "*.kvm"
};
// The filters of a filter text; a trailing name without patterns is dropped.
std::vector<FileFilter> ParseFileFilter(std::string_view filter);

// Folder dialog: the folder chosen (native, without a trailing separator), or
// an empty text on Cancel.
struct FolderDialogRequest {
  std::string title;
  std::string initialDir;
};
using FolderDialogHandler = std::function<std::string(const FolderDialogRequest& request)>;
std::string BrowseForFolder(const FolderDialogRequest& request);
FolderDialogHandler SetFolderDialogResponder(FolderDialogHandler responder);
FolderDialogHandler SetFolderDialogBackend(FolderDialogHandler backend);

}  // namespace orv
