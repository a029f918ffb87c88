/*
 * Reads scene texts through one shared state, in layers. Refill loads chunks that end at
 * whitespace, GetSGAWrd takes a word from the chunk, SplitWord cuts it at brackets, braces and
 * commas and gives the rest back, and GetSGAKey turns names into keyword codes. The value readers
 * on top take tokens in file order, while the counting functions look ahead and then go back to
 * where they started. OpnSGA has to succeed before any reading; an overlong word or token sets an
 * error that makes further reads fail until a text is next opened for reading.
 */
#include "edit/import/sga/SgaTokenizer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "edit/import/TxtHdr.h"
#include "platform/io/Path.h"

namespace {

constexpr std::string_view kSgaMagic = "Velmarodine kvs 1";
// Bits 0 and 1, which are the letters v and s in RdSGADpy.
constexpr uint8_t kDefaultDisplay = 3;

// Control characters and zero bytes count as space too. Without the cast a signed char of 0x80 or
// more would be negative and pass as space.
bool IsSpace(char c) { return static_cast<unsigned char>(c) <= 0x20; }
// Takes such a byte as the first half of a two-byte character. In encodings such as Shift-JIS the
// second half can equal '[' or '{' and must not be read as one.
bool IsLead(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// File offset of the next unread byte. The file stands at the end of the loaded chunk: at 4100
// with 100 bytes loaded and 30 used, the result is 4030.
long FileOffset(const SgaTokState& s) { return std::ftell(s.file.get()) - s.fill + s.idx; }

// Reads the next chunk, giving back to the file a word cut by its end, so
// that every word lies whole in one chunk. False at the end of the text.
bool Refill(SgaTokState& s) {
  std::FILE* f = s.file.get();
  // Tells Restore that the buffer a Mark points into has been replaced.
  s.refilled = true;
  s.idx = 0;
  s.fill = 0;
  const size_t n = std::fread(s.que.data(), 1, kSgaChunk, f);
  if (n == 0) return false;
  size_t end = n;
  if (n == static_cast<size_t>(kSgaChunk)) {
    // Probes whether the text ends exactly with this chunk. If so the last word is complete and
    // nothing is given back.
    const int next = std::fgetc(f);
    if (next != EOF) {
      while (end > 0 && !IsSpace(s.que[end - 1])) --end;
      // A whole chunk without whitespace ends the text.
      if (end == 0) return false;
      // Goes back over the cut word and the probed byte. With 100 bytes read and the last space at
      // index 90, end is 91 and the file steps back 10, from 101 to 91.
      std::fseek(f, -static_cast<long>(n - end) - 1, SEEK_CUR);
    }
  }
  s.fill = static_cast<int>(end);
  // Fits even after a full chunk, since OpnSGA makes the buffer one byte longer than kSgaChunk.
  s.que[end] = '\0';
  return true;
}

// Can't run before the start of the buffer, because a word lies whole in the current chunk. The
// position count goes back as well, so that ClsSGA reports the right place.
void GiveBack(SgaTokState& s, size_t n) {
  s.idx -= static_cast<int>(n);
  s.pos -= static_cast<long long>(n);
}

bool SetToken(SgaTokState& s, std::string_view text) {
  if (text.size() > static_cast<size_t>(kSgaTokenMax)) {
    s.error = true;
    s.token = std::string(text.substr(0, kSgaTokenMax));
    return false;
  }
  s.token = std::string(text);
  return true;
}

int SpecialCode(char c) {
  switch (c) {
    case ',':
      return kTknComma;
    case '[':
      return kTknListOpen;
    case ']':
      return kTknListClose;
    case '{':
      return kTknOpen;
    case '}':
      return kTknClose;
    default:
      return 0;
  }
}

// Splits the word just taken at its first special: the special's code, or a
// word part (or the whole word) as token text.
int SplitWord(SgaTokState& s, std::string_view specials, bool doubleByte) {
  const std::string& w = s.word;
  size_t k = 0;
  for (; k < w.size(); ++k) {
    if (doubleByte && IsLead(w[k])) {
      ++k;
      continue;
    }
    if (specials.find(w[k]) != std::string_view::npos) break;
  }
  // A lead byte at the end of the word takes k past the size, so this test can't be for equality.
  if (k >= w.size()) return SetToken(s, w) ? kTknWord : kTknEnd;
  if (k == 0) {
    GiveBack(s, w.size() - 1);
    return SpecialCode(w[0]);
  }
  if (!SetToken(s, std::string_view(w).substr(0, k))) return kTknEnd;
  GiveBack(s, w.size() - k);
  return kTknWord;
}

// Compares exactly, long words before short ones. Both bases are above 0, which leaves 0 free to
// mean not found.
int Lookup(const SgaKeywords& keys, std::string_view word) {
  auto find = [&](std::span<const std::string_view> list, int base) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == word) return base + static_cast<int>(i);
    }
    return 0;
  };
  if (int code = find(keys.longTypes, 1)) return code;
  if (int code = find(keys.longAttrs, kTknAttr)) return code;
  if (int code = find(keys.shortTypes, 1)) return code;
  if (int code = find(keys.shortAttrs, kTknAttr)) return code;
  return kTknOther;
}

// Where reading was, so that a look-ahead can go back to it.
struct Mark {
  int idx;
  long long pos;
  long offset;
  std::string token;
};

// Clears the one refill flag, so look-aheads must not nest: an inner Save would hide from the
// outer Restore that the buffer had changed.
Mark Save(SgaTokState& s) {
  s.refilled = false;
  return {s.idx, s.pos, FileOffset(s), s.token};
}

// If the chunk is still loaded, resetting the index is enough. Otherwise the file goes back to the
// saved offset and the emptied buffer makes the next read load from there. The error flag is not
// put back, so an overlong word met in a look-ahead still stops the reading.
void Restore(SgaTokState& s, const Mark& m) {
  if (s.refilled) {
    std::fseek(s.file.get(), m.offset, SEEK_SET);
    s.fill = 0;
    s.idx = 0;
  } else {
    s.idx = m.idx;
  }
  s.pos = m.pos;
  s.token = m.token;
}

// Counts the blocks of the types `counted` accepts in the block ahead.
template <typename Counted>
int CountBlocks(Counted counted) {
  SgaTokState& s = SgaTok();
  const Mark mark = Save(s);
  int result = -1;
  for (;;) {
    const int k = GetSGAKey();
    if (k == 0) {
      result = 0;
      break;
    }
    if (k < 0 || k == kTknClose) break;
    if (k != kTknOpen) continue;
    int count = 0;
    for (;;) {
      const int inner = GetSGAKey();
      if (inner <= 0) break;
      if (inner == kTknClose) {
        result = count;
        break;
      }
      if (inner == kTknOpen) {
        if (SkpSGABlk() < 0) break;
      } else if (counted(inner)) {
        if (GetSGAKey() != kTknOpen || SkpSGABlk() < 0) break;
        ++count;
      }
    }
    break;
  }
  Restore(s, mark);
  return result;
}

bool ParseInt(std::string_view text, int& out) {
  // from_chars accepts '-' but not '+'. Text after the number is ignored, so "3.5" reads as 3,
  // while a value outside int fails.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end != text.data();
}

bool ParseDbl(std::string_view text, double& out) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars also reads "inf" and "nan", which are refused here although out has then already
  // been written.
  return ec == std::errc() && end != text.data() && std::isfinite(out);
}

// The view points into the shared token and must be used before the next token is read. A special
// character found in place of a word is consumed.
bool ReadWord(std::string_view& text) {
  if (GetSGATkn() != kTknWord) return false;
  text = SgaTok().token;
  return true;
}

// A bracketed list of entries of up to Width numbers; missing numbers keep
// the entry before's. With `strict` an entry may not hold more than Width;
// without it the numbers past Width are passed over up to the entry's "," or
// "]", so that they do not end the entry early and shift the entries after.
template <typename T, size_t Width>
int ReadList(std::vector<std::array<T, Width>>& entries, bool strict) {
  int count = 0;
  int values = 0;
  if (CntSGALst(&count, &values) < 0 || GetSGATkn() != kTknListOpen) return -1;
  entries.assign(static_cast<size_t>(count), {});
  std::array<T, Width> prev{};
  for (auto& entry : entries) {
    std::array<T, Width> cur = prev;
    size_t got = 0;
    for (;;) {
      const int t = GetSGAVal();
      if (t == kTknEnd) return -1;
      if (t == kTknComma || t == kTknListClose) break;
      if (got >= Width) {
        if (strict) return -1;
        continue;
      }
      bool ok = false;
      if constexpr (std::is_same_v<T, int>) {
        ok = ParseInt(SgaTok().token, cur[got]);
      } else {
        ok = ParseDbl(SgaTok().token, cur[got]);
      }
      if (!ok) return -1;
      ++got;
    }
    entry = cur;
    prev = cur;
  }
  return 0;
}

float ToFloat(double v) { return static_cast<float>(v); }

// The write side of OpnSGA: the file created, its header line written, the
// keywords of the kind installed, no reading buffer.
bool CreateSga(SgaTokState& s, std::string_view path, int kind, const SgaKeywords& keys, int version) {
  ImportFilePtr file(std::fopen(orv::NativePath(path).string().c_str(), "wb"));
  if (file == nullptr || WrtTxtHdr(file.get(), keys.kindWord, version) != 0) return false;
  s.file = std::move(file);
  s.writing = true;
  s.fileName = std::string(FileNamePart(path));
  s.kind = kind;
  s.keys = &keys;
  return true;
}

}  // namespace

// One state serves every function here, so one text can be open at a time and opening another
// closes it.
SgaTokState& SgaTok() {
  static SgaTokState state;
  return state;
}

bool OpnSGA(std::string_view path, int write, int kind, int version) {
  // The callers' version does not change reading.
  SgaTokState& s = SgaTok();
  // Closes an open text before anything is checked, so a failed call leaves none open. The -1
  // skips working out a line and column.
  ClsSGA(-1);
  const SgaKeywords* keys = GetSgaKeywords(kind);
  if (keys == nullptr) return false;
  if (write != 0) return CreateSga(s, path, kind, *keys, version);
  ImportFilePtr file = OpenImportFile(path);
  if (file == nullptr) return false;
  if (kind == kSgaKindSga) {
    // The first line's rest is ignored, however long it is.
    std::string first;
    int c = 0;
    while ((c = std::fgetc(file.get())) != EOF && c != '\n') {
      if (first.size() < kSgaMagic.size()) first += static_cast<char>(c);
    }
    // A line shorter than the expected text fails as well. A carriage return before the line end
    // falls into the ignored rest.
    if (first != kSgaMagic) return false;
  } else {
    int fileVersion = 0;
    if (ReadTxtHdr(file.get(), keys->kindWord, &fileVersion) != 0) return false;
  }
  // Byte positions count from here; ClsSGA needs it to turn one into a line and column.
  s.headerEnd = std::ftell(file.get());
  s.file = std::move(file);
  s.que.assign(static_cast<size_t>(kSgaChunk) + 1, '\0');
  s.fill = 0;
  s.idx = 0;
  s.refilled = false;
  s.pos = 0;
  s.word.clear();
  s.token.clear();
  s.error = false;
  s.fileName = std::string(FileNamePart(path));
  s.kind = kind;
  s.keys = keys;
  return true;
}

void ClsSGA(int kind) {
  SgaTokState& s = SgaTok();
  if (s.file != nullptr && kind != -1 && !s.writing) {
    // The line and column of the position count, stopping at the end of the file.
    std::FILE* f = s.file.get();
    std::fseek(f, s.headerEnd, SEEK_SET);
    s.line = 2;
    s.column = 0;
    for (long long left = s.pos; left > 0; --left) {
      const int c = std::fgetc(f);
      if (c == EOF) break;
      if (c == '\n') {
        ++s.line;
        s.column = 0;
      } else {
        ++s.column;
      }
    }
  }
  s.file.reset();
  s.writing = false;
  s.que.clear();
  s.que.shrink_to_fit();
  s.fill = 0;
  s.idx = 0;
}

// Gives 1 for a word, 0 at the end and -1 for an error or when no text is open for reading. Chunks
// are loaded only between words, which is what lets SplitWord give characters back.
int GetSGAWrd() {
  SgaTokState& s = SgaTok();
  if (s.error || s.file == nullptr || s.writing) return -1;
  for (;;) {
    if (s.idx >= s.fill && !Refill(s)) return 0;
    if (!IsSpace(s.que[static_cast<size_t>(s.idx)])) break;
    ++s.idx;
    ++s.pos;
  }
  s.word.clear();
  while (s.idx < s.fill && !IsSpace(s.que[static_cast<size_t>(s.idx)])) {
    const char c = s.que[static_cast<size_t>(s.idx++)];
    s.word += c;
    ++s.pos;
    // A double-byte character keeps its second byte, whatever it is.
    if (IsLead(c) && s.idx < s.fill) {
      s.word += s.que[static_cast<size_t>(s.idx++)];
      ++s.pos;
    }
    if (s.word.size() > static_cast<size_t>(kSgaWordMax)) {
      s.error = true;
      s.token = s.word.substr(0, kSgaTokenMax);
      return -1;
    }
  }
  return 1;
}

int GetSGATkn() {
  if (GetSGAWrd() <= 0) return kTknEnd;
  return SplitWord(SgaTok(), ",[]{}", true);
}

// For use inside a list, where only "," and "]" separate. A '[', a brace or a '#' stays part of
// the value, so comments are not recognised there.
int GetSGAVal() {
  if (GetSGAWrd() <= 0) return kTknEnd;
  return SplitWord(SgaTok(), "],", false);
}

int GetSGAKey() {
  SgaTokState& s = SgaTok();
  for (;;) {
    const int t = GetSGATkn();
    if (t == kTknEnd) return s.error ? -1 : 0;
    if (t != kTknWord) return t;
    // Only a '#' at the start of a token opens a comment. The word's end leaves the line break
    // unread, so a '#' right before it skips just its own line.
    if (s.token[0] == '#') {
      if (SkpSGALin() < 0) return s.error ? -1 : 0;
      continue;
    }
    return Lookup(*s.keys, s.token);
  }
}

int SkpSGALin() {
  SgaTokState& s = SgaTok();
  if (s.file == nullptr || s.writing) return -1;
  for (;;) {
    if (s.idx >= s.fill && !Refill(s)) return -1;
    const char c = s.que[static_cast<size_t>(s.idx++)];
    ++s.pos;
    if (c == '\n') return 0;
  }
}

// Expects the opening '{' to be consumed already, hence the depth of 1. Going through GetSGAKey
// keeps braces in comments out of the count. A text that ends before the matching '}' gives -1.
int SkpSGABlk() {
  int depth = 1;
  for (;;) {
    const int k = GetSGAKey();
    if (k <= 0) return -1;
    if (k == kTknOpen) ++depth;
    if (k == kTknClose && --depth == 0) return 0;
  }
}

// Entries are the commas plus one: "[1 2, 3]" has 2 entries and 3 values, "[]" has 1 and 0. The
// reading position is put back, so the caller still has to read the '['.
int CntSGALst(int* entries, int* values) {
  SgaTokState& s = SgaTok();
  const Mark mark = Save(s);
  int result = -1;
  *entries = 0;
  *values = 0;
  if (GetSGATkn() == kTknListOpen) {
    for (;;) {
      const int t = GetSGAVal();
      if (t == kTknEnd) break;
      if (t == kTknWord) {
        ++*values;
      } else if (t == kTknComma) {
        ++*entries;
      } else if (t == kTknListClose) {
        ++*entries;
        result = 0;
        break;
      }
    }
  }
  Restore(s, mark);
  return result;
}

int CntSGABlk(int type) {
  return CountBlocks([type](int code) { return code == type; });
}

int CntSGAPgn() {
  return CountBlocks([](int code) {
    // Positions of the polygon types in kSgaTypes, from "MeshPolygon" (7) to "TrianglePolygon"
    // (18). They hold for the surface kind alone and must follow changes of that list.
    static constexpr std::array kPolygonBlocks = {7, 12, 13, 14, 16, 17, 18};
    return std::find(kPolygonBlocks.begin(), kPolygonBlocks.end(), code) != kPolygonBlocks.end();
  });
}

int RdSGAStr(std::string& out) {
  std::string_view text;
  if (!ReadWord(text)) return -1;
  out = NameFromFile(text);
  return 0;
}

int RdSGAInt(int& out) {
  std::string_view text;
  return ReadWord(text) && ParseInt(text, out) ? 0 : -1;
}

int RdSGADbl(double& out) {
  std::string_view text;
  return ReadWord(text) && ParseDbl(text, out) ? 0 : -1;
}

// A failure midway leaves the numbers read so far in out.
int RdSGAInts(int n, int* out) {
  for (int i = 0; i < n; ++i) {
    if (RdSGAInt(out[i]) < 0) return -1;
  }
  return 0;
}

int RdSGATrp(CVector3D& out) {
  double v[3];
  for (double& d : v) {
    if (RdSGADbl(d) < 0) return -1;
  }
  // Turns the axes round: "1 2 3" in the file becomes (3, 1, 2). RdSGAVct does the same for lists,
  // while colours keep their order.
  out = CVector3D(v[2], v[0], v[1]);
  return 0;
}

int RdSGACol(CVector3F& out) {
  double v[3];
  for (double& d : v) {
    if (RdSGADbl(d) < 0) return -1;
  }
  out = CVector3F(ToFloat(v[0]), ToFloat(v[1]), ToFloat(v[2]));
  return 0;
}

int RdSGASw(uint8_t& out) {
  std::string_view text;
  if (!ReadWord(text)) return -1;
  // Mixed case such as "On" is refused, and out then keeps its value.
  if (text == "ON" || text == "on") {
    out = 1;
  } else if (text == "OFF" || text == "off") {
    out = 0;
  } else {
    return -1;
  }
  return 0;
}

// Reads pairs of a sign and a letter, where v, s, n and c are bits 1, 2, 4 and 8. Without parent
// flags "-v+n" goes from 3 to 2 to 6. The flags are changed pair by pair, so a bad later pair
// fails with earlier ones applied.
int RdSGADpy(const uint8_t* parentFlags, uint8_t& flags) {
  std::string_view text;
  if (!ReadWord(text)) return -1;
  flags = parentFlags != nullptr ? *parentFlags : kDefaultDisplay;
  for (size_t i = 0; i < text.size(); i += 2) {
    if (i + 1 >= text.size() || (text[i] != '+' && text[i] != '-')) return -1;
    const char* letters = "vsnc";
    const char* at = std::strchr(letters, text[i + 1]);
    // strchr also finds the terminator of the letters, so a zero byte would pass as a fifth letter
    // without the second test.
    if (at == nullptr || text[i + 1] == '\0') return -1;
    const auto bit = static_cast<uint8_t>(1u << (at - letters));
    flags = text[i] == '+' ? static_cast<uint8_t>(flags | bit) : static_cast<uint8_t>(flags & ~bit);
  }
  return 0;
}

// The two accepted kinds equal the codes of "BezierCurve" and "BezierSurface"; others fail before
// anything is read. An entry of four numbers fails too. As in the other readers built on ReadList,
// out is replaced only after the whole list has been read.
int RdSGAPnt(std::vector<CVector3D>& out, int surfaceKind) {
  constexpr int kCurve = 2;
  constexpr int kBezierSurface = 3;
  if (surfaceKind != kCurve && surfaceKind != kBezierSurface) return -1;
  std::vector<std::array<double, 3>> entries;
  if (ReadList(entries, true) < 0) return -1;
  out.clear();
  for (const auto& e : entries) out.emplace_back(e[0], e[1], e[2]);
  return 0;
}

int RdSGAVct(std::vector<CVector3F>& out) {
  std::vector<std::array<double, 3>> entries;
  if (ReadList(entries, false) < 0) return -1;
  out.clear();
  for (const auto& e : entries) out.emplace_back(ToFloat(e[2]), ToFloat(e[0]), ToFloat(e[1]));
  return 0;
}

int RdSGAColLst(std::vector<CVector3F>& out) {
  std::vector<std::array<double, 3>> entries;
  if (ReadList(entries, false) < 0) return -1;
  out.clear();
  for (const auto& e : entries) out.emplace_back(ToFloat(e[0]), ToFloat(e[1]), ToFloat(e[2]));
  return 0;
}

int RdSGATxt(std::vector<CVector2D>& out) {
  std::vector<std::array<double, 2>> entries;
  if (ReadList(entries, false) < 0) return -1;
  out.clear();
  // Coordinates pass through float, so they keep float precision in the double vector.
  for (const auto& e : entries) out.emplace_back(ToFloat(e[0]), ToFloat(e[1]));
  return 0;
}

// An empty entry repeats the division before it: "[4, , 8]" gives 4, 4, 8.
int RdSGADiv(std::vector<int>& out, int surfaceKind) {
  constexpr int kCurve = 2;
  if (surfaceKind != kCurve) return -1;
  std::vector<std::array<int, 1>> entries;
  if (ReadList(entries, false) < 0) return -1;
  out.clear();
  for (const auto& e : entries) out.push_back(e[0]);
  return 0;
}

// Each entry is closed by -1 and the list by one more: "[0 1 2, 3 4 5]" gives 0 1 2 -1 3 4 5 -1
// -1, the 6 + 2 + 1 places reserved. Unlike the ReadList readers, a failure here leaves out partly
// filled.
int RdSGAIdx(std::vector<int32_t>& out) {
  int count = 0;
  int values = 0;
  if (CntSGALst(&count, &values) < 0 || GetSGATkn() != kTknListOpen) return -1;
  out.clear();
  out.reserve(static_cast<size_t>(values) + static_cast<size_t>(count) + 1);
  for (;;) {
    const int t = GetSGAVal();
    if (t == kTknEnd) return -1;
    if (t == kTknComma) {
      out.push_back(-1);
    } else if (t == kTknListClose) {
      out.push_back(-1);
      out.push_back(-1);
      return 0;
    } else {
      int v = 0;
      if (!ParseInt(SgaTok().token, v)) return -1;
      out.push_back(v);
    }
  }
}

int RdSGAFltLst(float out[3]) {
  std::vector<std::array<double, 1>> entries;
  if (ReadList(entries, false) < 0 || entries.empty()) return -1;
  // A short list repeats its last entry, so "[0.5]" fills all three and "[1, 2]" gives 1, 2, 2.
  // Entries after the third are ignored.
  for (size_t i = 0; i < 3; ++i) out[i] = ToFloat(entries[std::min(i, entries.size() - 1)][0]);
  return 0;
}
