#pragma once

#include <functional>
#include <string>

#include "player/desktop/page/PageSettings.h"

namespace kvv {

// The marker in a page template that the viewer's PARAM lines replace.
inline constexpr char kPageMarker[] = "<KVV_PARAM>";

// The page control's files that a written page needs beside it: the loader
// and the viewer, whose script carries its module.
inline constexpr const char* kPlayerWebFiles[] = {"vessaro-player.js", "vessaro-viewer.js"};
// The user guide with its pictures, which the link of the page's property
// dialog opens beside the loader; copied too when the page files hold it.
inline constexpr char kPlayerGuide[] = "Vessaro.html";
inline constexpr char kPlayerGuidePictures[] = "VessaroGuide";

// The PARAM lines for a viewer file named `source` (as the page refers to it):
// the Source line, then one line per switch that is off and the walk-through
// values of the value mode, each after a line break and a tab.
std::string PageParameters(const PageSettings& settings, const std::string& source);

// The page written beside a viewer file: "room.kvv" gives "room.htm"; empty
// when the file name has no extension.
std::string PagePath(const std::string& viewerFile);

// Writes the page for a local viewer file from the settings' template and
// hands its path to `open`. With `check` it only answers whether a template
// is set. False without a template, for a URL or a name without extension,
// or when the template cannot be read or the page cannot be written. With a
// `webFolder`, the page control's files are copied from it beside the page,
// and a file that cannot be copied makes the result false; the guide and its
// pictures follow when the folder holds them.
bool WritePage(const PageSettings& settings, const std::string& viewerFile, bool check,
               const std::function<void(const std::string& page)>& open, const std::string& webFolder = {});

}  // namespace kvv
