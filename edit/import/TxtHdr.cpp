/*
 * Reads comment-stripped text lines, and reads and writes the header that gives a file's kind and
 * version. ReadTxtHdr takes its line through ReadTxtLin, so a failed check has still consumed it.
 */
#include "edit/import/TxtHdr.h"

#include <cstring>

namespace {

constexpr char kMagic[] = "Glimra";
constexpr int kHeaderFields = 9;
// Fields up to the version number.
constexpr int kHeaderFieldsNeeded = 6;
// The %79s in the header scan leaves the last byte for the terminator; change both together.
constexpr int kWordMax = 80;

}  // namespace

int ReadTxtLin(std::FILE* file, std::string& line) {
  line.clear();
  bool any = false;
  bool comment = false;
  int length = 0;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    any = true;
    if (c == '\n') return 0;
    // The carriage return of a CR LF line end is not content.
    if (c == '\r' || comment) continue;
    if (c == '#') {
      comment = true;
      continue;
    }
    line += static_cast<char>(c);
    // Only kept characters count: 100 of them come back as lines of 79 and 21.
    if (++length == kTxtLineMax) {
      // A line of exactly the limit ends at its own newline.
      const int next = std::fgetc(file);
      if (next == '\r') {
        const int after = std::fgetc(file);
        if (after != '\n' && after != EOF) std::ungetc(after, file);
      } else if (next != '\n' && next != EOF) {
        std::ungetc(next, file);
      }
      return 0;
    }
  }
  // A last line without a newline still counts, even if it held only a comment.
  return any ? 0 : -1;
}

int ReadTxtHdr(std::FILE* file, std::string_view kind, int* version) {
  std::string line;
  if (ReadTxtLin(file, line) != 0) return -1;
  char magic[kWordMax] = {};
  char word[kWordMax] = {};
  int n[7] = {};
  const int fields = std::sscanf(line.c_str(), "%79s %d %d %d %79s %d %d %d %d", magic, &n[0], &n[1], &n[2], word,
                                 &n[3], &n[4], &n[5], &n[6]);
  if (fields < 1 || std::strcmp(magic, kMagic) != 0) {
    *version = 0;
    return -1;
  }
  static_assert(kHeaderFields == 9);
  // The three numbers after the version may be missing.
  if (fields < kHeaderFieldsNeeded || kind != word) return -1;
  *version = n[3] & 0xFF;
  return 0;
}

int WrtTxtHdr(std::FILE* file, std::string_view kind, int version) {
  // The view need not end in a null, which %s requires.
  const std::string k(kind);
  return std::fprintf(file, "%s 0 0 0 %s %d 0 0 0\n", kMagic, k.c_str(), version & 0xFF) > 0 ? 0 : -1;
}
