#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/primitives/Vector.h"
#include "edit/import/ImportFile.h"
#include "edit/import/sga/SgaKeywords.h"

// The tokenizer of the keyword-and-brace text files (scene texts and the
// block format of material files): one file at a time, read in chunks,
// cut into words that map to keyword codes, with readers for the values
// after a keyword. Its state is module-wide.

// Token codes.
inline constexpr int kTknWord = 0;    // a plain word (GetSGAKey: the end of the text)
inline constexpr int kTknEnd = -1;    // the end of the text, or a read error
inline constexpr int kTknAttr = 101;  // attribute codes start here
inline constexpr int kTknOpen = 98;
inline constexpr int kTknClose = 99;
inline constexpr int kTknComma = 197;
inline constexpr int kTknListOpen = 198;
inline constexpr int kTknListClose = 199;
inline constexpr int kTknOther = 999;  // a word that is no keyword

// Bytes of a chunk, and of the longest word and token text.
inline constexpr int kSgaChunk = 65535;
inline constexpr int kSgaWordMax = 1023;
inline constexpr int kSgaTokenMax = 79;

struct SgaTokState {
  ImportFilePtr file;
  std::vector<char> que;  // the current chunk
  int fill = 0;           // bytes in the chunk
  int idx = 0;            // next unread byte
  bool refilled = false;
  long long pos = 0;     // characters consumed since the end of the first line
  long headerEnd = 0;    // file offset of the end of the first line
  std::string word;      // the last word taken
  std::string token;     // the last word or word part handed out
  bool error = false;    // a word too long: reading stops with a failure
  bool writing = false;  // opened for writing: nothing is read
  std::string fileName;  // the path's name part
  int kind = 0;
  const SgaKeywords* keys = nullptr;
  int line = 0;  // where reading stopped, worked out at close
  int column = 0;
};

SgaTokState& SgaTok();

// Opens a scene text of kind 1 (first line "Velmarodine kvs 1") or 2 to 5
// (a header line of that kind) for reading; false when it cannot be opened,
// the kind is unknown or the first line does not fit. With `write` set it
// creates the file instead, writes the header line of the kind with the low
// byte of the version at once and installs the kind's keywords; false when
// the kind is unknown or the file cannot be created.
bool OpnSGA(std::string_view path, int write, int kind, int version);
// Closes the file; given the kind (not -1) it first works out the line and
// column where reading stopped.
void ClsSGA(int kind);

// The next word; 1, 0 at the end of the text, -1 for a word too long.
int GetSGAWrd();
int GetSGATkn();
int GetSGAVal();
// The next keyword code; 0 at the end of the text, -1 on a read error.
int GetSGAKey();
int SkpSGALin();
int SkpSGABlk();

// Reads a block from its "{" to its "}", handing every code between to
// `code`, which returns -1 to fail the block. A nested "{" that no code
// opened fails the block with `strict`, else it is skipped with its block;
// the end of the text fails it.
template <typename Handler>
int ReadSGABlock(Handler code, bool strict) {
  if (GetSGAKey() != kTknOpen) return -1;
  for (;;) {
    const int k = GetSGAKey();
    if (k == kTknClose) return 0;
    if (k <= 0) return -1;
    if (k == kTknOpen) {
      if (strict || SkpSGABlk() < 0) return -1;
      continue;
    }
    if (code(k) < 0) return -1;
  }
}

// Look-ahead counters; the reading goes on where it was afterwards.
int CntSGALst(int* entries, int* values);
int CntSGABlk(int type);
int CntSGAPgn();

// Value readers: 0, or -1 when a word is missing, a special stands where a
// word is expected or a number does not scan.
int RdSGAStr(std::string& out);
int RdSGAInt(int& out);
int RdSGADbl(double& out);
int RdSGAInts(int n, int* out);
// Stores the three numbers as the second, third and first component.
int RdSGATrp(CVector3D& out);
int RdSGACol(CVector3F& out);
int RdSGASw(uint8_t& out);
// Sign-letter pairs (+v-s) applied to the parent's flags, or to 3.
int RdSGADpy(const uint8_t* parentFlags, uint8_t& flags);

// Bracketed lists; entries separated by ','. Missing components keep the
// entry before's (0 for the first).
int RdSGAPnt(std::vector<CVector3D>& out, int surfaceKind);
int RdSGAVct(std::vector<CVector3F>& out);
int RdSGAColLst(std::vector<CVector3F>& out);
int RdSGATxt(std::vector<CVector2D>& out);
int RdSGADiv(std::vector<int>& out, int surfaceKind);
// Numbers, -1 for every ',' and -1 -1 at the end.
int RdSGAIdx(std::vector<int32_t>& out);
// One to three floats; missing ones repeat the last.
int RdSGAFltLst(float out[3]);
