/*
 * Builds an HTML page from a template and places it beside a viewer file. WritePage rules out
 * unusable input first, then reads the template, puts the text from PageParameters in place of
 * each marker and writes the result under the name PagePath gives. The web files are copied after
 * that, and the callback runs last, so it is called only when the page and the copied files are in
 * place.
 */
#include "player/desktop/page/PageWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/io/Encoding.h"
#include "platform/io/FormatText.h"
#include "player/desktop/FileFetch.h"

namespace kvv {
namespace {

constexpr char kSeparator[] = "\r\n\t";
constexpr char kPageExtension[] = ".htm";

// The file name as a page refers to it: in the bytes of code page 932 where
// it has them (the pages are written in it), with the characters that would
// end the attribute or start markup written as entities.
std::string SourceValue(const std::string& source) {
  std::string bytes;
  try {
    bytes = orv::Utf8ToCp932(source);
  } catch (const orv::EncodingError&) {
    // A name that code page 932 cannot hold keeps its incoming bytes as a whole, never a mix of
    // two encodings.
    bytes = source;
  }
  std::string escaped;
  // Going byte by byte is enough: the second byte of a code page 932 character starts at 0x40,
  // above all four characters escaped here.
  for (const char c : bytes) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

void AddLine(std::string& text, const std::string& line) { text += kSeparator + line; }

bool CopyWebFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  for (const char* name : kPlayerWebFiles) {
    std::filesystem::copy_file(from / name, to / name, std::filesystem::copy_options::overwrite_existing, error);
    // The first failure ends the copying; files copied before it stay.
    if (error) return false;
  }
  // The guide is optional, so its absence is a success, and a picture folder without the guide is
  // not copied.
  if (!std::filesystem::is_regular_file(from / kPlayerGuide)) return true;
  constexpr auto kReplace = std::filesystem::copy_options::overwrite_existing;
  std::filesystem::copy_file(from / kPlayerGuide, to / kPlayerGuide, kReplace, error);
  if (!error && std::filesystem::is_directory(from / kPlayerGuidePictures)) {
    std::filesystem::create_directories(to / kPlayerGuidePictures, error);
    if (!error)
      std::filesystem::copy(from / kPlayerGuidePictures, to / kPlayerGuidePictures,
                            kReplace | std::filesystem::copy_options::recursive, error);
  }
  return !error;
}

}  // namespace

std::string PageParameters(const PageSettings& s, const std::string& source) {
  std::string text = "\t<PARAM NAME=\"Source\" VALUE=\"" + SourceValue(source) + "\">";
  const std::pair<int32_t, const char*> switches[] = {{s.menu, "Menu"},
                                                      {s.frame, "Frame"},
                                                      {s.popup, "Popup"},
                                                      {s.navigation, "Navigation"},
                                                      {s.reflection, "Reflection"},
                                                      {s.pick, "Pick"}};
  // Zero alone counts as off. A switch that is on gets no line, so default settings yield just the
  // Source line.
  for (const auto& [on, name] : switches) {
    if (on == 0) AddLine(text, FormatText("<PARAM NAME=\"%s\" VALUE=\"off\">", name));
  }
  if (s.valueMode == PageSettings::kAutomatic) {
    for (const char* name : {"HighPosition", "LowPosition", "CollisionRange"}) {
      AddLine(text, FormatText("<PARAM NAME=\"%s\" VALUE=\"auto\">", name));
    }
  } else if (s.valueMode == PageSettings::kGiven) {
    // The settings hold steps, not values: the high eye step 28 is written as 1400.
    AddLine(text, FormatText("<PARAM NAME=\"FOVY\" VALUE=\"%d\">", PageSettings::FovOfStep(s.fovStep)));
    AddLine(text, FormatText("<PARAM NAME=\"HighPosition\" VALUE=\"%d\">", PageSettings::EyeOfStep(s.highEyeStep)));
    AddLine(text, FormatText("<PARAM NAME=\"LowPosition\" VALUE=\"%d\">", PageSettings::EyeOfStep(s.lowEyeStep)));
    AddLine(text,
            FormatText("<PARAM NAME=\"CollisionRange\" VALUE=\"%d\">", PageSettings::CollisionOfStep(s.collisionStep)));
  }
  return text;
}

std::string PagePath(const std::string& viewerFile) {
  // The extension is looked for in the file's own name, not in a folder's.
  const size_t name = viewerFile.find_last_of('/');
  const size_t dot = viewerFile.find_last_of('.');
  // Without the second test "my.folder/room" would be cut inside the folder name and give
  // "my.htm".
  if (dot == std::string::npos || (name != std::string::npos && dot < name)) return {};
  return viewerFile.substr(0, dot) + kPageExtension;
}

bool WritePage(const PageSettings& settings, const std::string& viewerFile, bool check,
               const std::function<void(const std::string& page)>& open, const std::string& webFolder) {
  if (settings.templatePath.empty()) return false;
  // The answer comes before the viewer file or the template on disk is looked at.
  if (check) return true;
  const std::string page = PagePath(viewerFile);
  // A URL can have an extension too, so PagePath alone would let it through.
  if (page.empty() || IsUrl(viewerFile)) return false;
  std::ifstream in(settings.templatePath, std::ios::binary);
  if (!in) return false;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  // The template ends at its first zero byte; without one, find gives npos and min keeps the full
  // size.
  text.resize(std::min(text.size(), text.find('\0')));

  const std::string parameters = PageParameters(settings, std::filesystem::path(viewerFile).filename().string());
  const std::string marker = kPageMarker;
  // The search goes on behind the inserted text, so that text is not searched again.
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + parameters.size())) {
    text.replace(at, marker.size(), parameters);
  }
  std::ofstream out(page, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  // Buffered bytes may reach the disk only at close, so a failed write can first show here.
  if (!out) return false;
  if (!webFolder.empty() && !CopyWebFiles(webFolder, std::filesystem::path(page).parent_path())) return false;
  // The callback may be empty, and calling an empty std::function throws.
  if (open) open(page);
  return true;
}

}  // namespace kvv
