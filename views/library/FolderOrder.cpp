/*
 * Gives subfolders a sort order taken from a text file in their parent folder. ReadFolderOrder
 * returns that text, FolderSortKey looks up a name in it and builds a key of group byte, rank byte
 * and caption, and CompareFolderKeys orders two such keys. Without the file the text is empty and
 * names get the default key.
 */
#include "views/library/FolderOrder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/io/Path.h"

namespace {

constexpr std::string_view kEntry = "ChildFolder:";
constexpr char kExtension[] = ".kvf";
// Group bytes: positive orders first, then unordered names, then negative orders.
constexpr unsigned char kPositiveGroup = 0xD0;
constexpr unsigned char kDefaultGroup = 0xE0;
constexpr unsigned char kNegativeGroup = 0xF0;
constexpr unsigned char kDefaultRank = 0x01;
constexpr long kMaxOrder = 255;
constexpr long kRankOffset = 256;  // -255 .. -1 become ranks 1 .. 255

std::string Key(unsigned char group, unsigned char rank, const std::string& caption) {
  std::string key;
  key += static_cast<char>(group);
  key += static_cast<char>(rank);
  return key + caption;
}

// One entry after "ChildFolder:" at `at`; false when it cannot be read.
struct Entry {
  long order = 0;
  char letterCase = 0;
  std::string_view name;
};
// For "3:U:Walls" followed by a carriage return it gives order 3, letter case U and the name
// Walls. The name ends at a carriage return, a colon or the end of the text. A number too large
// for long fails.
bool ReadEntry(std::string_view text, size_t at, Entry& entry) {
  const char* begin = text.data() + at;
  const char* end = text.data() + text.size();
  // An optional sign, as the C library's integer reading takes it.
  const bool plus = begin != end && *begin == '+';
  const auto [stop, error] = std::from_chars(begin + (plus ? 1 : 0), end, entry.order);
  if (error != std::errc()) return false;
  const size_t firstColon = text.find(':', static_cast<size_t>(stop - text.data()));
  if (firstColon == std::string_view::npos || firstColon + 1 >= text.size()) return false;
  entry.letterCase = text[firstColon + 1];
  const size_t secondColon = text.find(':', firstColon + 2);
  if (secondColon == std::string_view::npos) return false;
  const size_t nameStart = secondColon + 1;
  const size_t nameEnd = text.find_first_of("\r:", nameStart);
  entry.name = text.substr(nameStart, nameEnd == std::string_view::npos ? std::string_view::npos : nameEnd - nameStart);
  return true;
}

}  // namespace

// The first readable entry with this name decides; unreadable ones are passed over. L and U change
// the caption's case, other letters leave it as given.
std::string FolderSortKey(std::string_view orderText, const std::string& name) {
  for (size_t at = orderText.find(kEntry); at != std::string_view::npos; at = orderText.find(kEntry, at + 1)) {
    Entry entry;
    if (!ReadEntry(orderText, at + kEntry.size(), entry) || !EqualNoCase(entry.name, name)) continue;
    std::string caption = name;
    if (entry.letterCase == 'L' || entry.letterCase == 'U') {
      const bool lower = entry.letterCase == 'L';
      std::transform(caption.begin(), caption.end(), caption.begin(), [lower](char c) {
        const auto u = static_cast<unsigned char>(c);
        return static_cast<char>(lower ? std::tolower(u) : std::toupper(u));
      });
    }
    // Order 0 sorts with the unlisted names but keeps the entry's letter case.
    if (entry.order == 0) return Key(kDefaultGroup, kDefaultRank, caption);
    if (entry.order > 0)
      return Key(kPositiveGroup, static_cast<unsigned char>(std::min(entry.order, kMaxOrder)), caption);
    // Order -1 gives rank 255, while -300 is held at -255 and gives rank 1.
    return Key(kNegativeGroup, static_cast<unsigned char>(std::max(entry.order, -kMaxOrder) + kRankOffset), caption);
  }
  return Key(kDefaultGroup, kDefaultRank, name);
}

int CompareFolderKeys(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    // The cast matters: group bytes lie above 0x7F, and std::tolower is undefined for negative
    // values.
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // When one key is the start of the other, the shorter comes first.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string ReadFolderOrder(const std::string& folder) {
  const std::filesystem::path path(folder);
  // The folder must end in a separator: for "lib/Doors/" parent_path gives "lib/Doors" and the
  // file is Doors.kvf inside it. Without the separator the name of the folder above would be used.
  const std::filesystem::path file = path / (path.parent_path().filename().string() + kExtension);
  // Named after the folder as the list names it, in whatever case the disk holds.
  std::ifstream in(orv::FindFileNoCase(orv::NativePath(file.string())), std::ios::binary);
  if (!in) return {};
  // Binary mode keeps the carriage returns that ReadEntry needs to end a name.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Text after a zero byte is dropped; without one, find gives npos and the whole text stays.
  return text.substr(0, text.find('\0'));
}
