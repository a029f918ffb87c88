/*
 * Routes each request for a colour, file or folder dialog to a handler installed at run time. Each
 * kind of dialog has one process-wide pair of handlers, found by the handler's type; the responder
 * goes before the back end. If neither is set, the caller gets the same answer as on Cancel and a
 * note goes to standard error. The setters swap a handler and hand back the earlier one, so a
 * caller can restore it later. No lock guards the pairs.
 */
#include "platform/ui/CommonDialogs.h"

#include <iostream>
#include <utility>

namespace orv {
namespace {

// The responder and the back end of one kind of dialog.
template <class Handler>
struct Hooks {
  Handler responder;
  Handler backend;

  // Called through a copy, so that a handler may replace itself while it answers.
  Handler Current() const { return responder ? responder : backend; }
};

// One pair exists per handler type, so the dialogs stay apart only because their signatures
// differ; two kinds with the same signature would share their handlers.
template <class Handler>
Hooks<Handler>& HooksOf() {
  static Hooks<Handler> hooks;
  return hooks;
}

// Nobody sees the dialog: the host, which installs the back ends once its
// application object exists, has not, whether a window system runs or not.
void NoteUnseen(std::string_view what) {
  std::cerr << what << ": not shown, the host installed no dialog back end; answered Cancel\n";
}

}  // namespace

bool ChooseColor(COLORREF& color, bool fullOpen) {
  // The handler works on a copy, so whatever it changes before a Cancel never reaches the caller's
  // colour.
  ColorDialogRequest request{color, fullOpen};
  const ColorDialogHandler handler = HooksOf<ColorDialogHandler>().Current();
  if (!handler) {
    NoteUnseen("colour dialog");
    return false;
  }
  if (!handler(request)) {
    return false;
  }
  color = request.color;
  return true;
}

ColorDialogHandler SetColorDialogResponder(ColorDialogHandler responder) {
  return std::exchange(HooksOf<ColorDialogHandler>().responder, std::move(responder));
}

ColorDialogHandler SetColorDialogBackend(ColorDialogHandler backend) {
  return std::exchange(HooksOf<ColorDialogHandler>().backend, std::move(backend));
}

FileDialogResult RunFileDialog(const FileDialogRequest& request) {
  const FileDialogHandler handler = HooksOf<FileDialogHandler>().Current();
  if (!handler) {
    NoteUnseen(request.open ? "file-open dialog" : "file-save dialog");
    // A default result has ok = false, which means Cancel.
    return {};
  }
  return handler(request);
}

FileDialogHandler SetFileDialogResponder(FileDialogHandler responder) {
  return std::exchange(HooksOf<FileDialogHandler>().responder, std::move(responder));
}

FileDialogHandler SetFileDialogBackend(FileDialogHandler backend) {
  return std::exchange(HooksOf<FileDialogHandler>().backend, std::move(backend));
}

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
  std::vector<std::string_view> parts;
  // The <= lets a bar at the very end yield one more, empty part: "A|*.a||" splits into "A",
  // "*.a", "" and "".
  for (size_t start = 0; start <= filter.size();) {
    const size_t bar = filter.find('|', start);
    const size_t end = bar == std::string_view::npos ? filter.size() : bar;
    parts.push_back(filter.substr(start, end - start));
    start = end + 1;
  }
  std::vector<FileFilter> filters;
  // Takes names and patterns in pairs; in the example, i = 0 gives the filter and i = 2 meets the
  // empty name.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) {
      break;  // the "||" that ends the list
    }
    FileFilter entry{std::string(parts[i]), {}};
    std::string_view patterns = parts[i + 1];
    for (size_t start = 0; start < patterns.size();) {
      const size_t semicolon = patterns.find(';', start);
      const size_t end = semicolon == std::string_view::npos ? patterns.size() : semicolon;
      // Skips empty patterns, so "*.a;;*.b" gives two.
      if (end > start) {
        entry.patterns.emplace_back(patterns.substr(start, end - start));
      }
      start = end + 1;
    }
    if (!entry.patterns.empty()) {
      filters.push_back(std::move(entry));
    }
  }
  return filters;
}

std::string BrowseForFolder(const FolderDialogRequest& request) {
  const FolderDialogHandler handler = HooksOf<FolderDialogHandler>().Current();
  if (!handler) {
    NoteUnseen("folder dialog");
    return {};
  }
  return handler(request);
}

FolderDialogHandler SetFolderDialogResponder(FolderDialogHandler responder) {
  return std::exchange(HooksOf<FolderDialogHandler>().responder, std::move(responder));
}

FolderDialogHandler SetFolderDialogBackend(FolderDialogHandler backend) {
  return std::exchange(HooksOf<FolderDialogHandler>().backend, std::move(backend));
}

}  // namespace orv
