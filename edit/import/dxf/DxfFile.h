#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The group pairs of an ASCII DXF file: a code line and a value line, read
// through one buffer. A line ends at a line feed, a carriage return and line
// feed, or a lone carriage return. Value lines keep at most kDxfValueMax
// characters; a longer one is read whole and cut, so the pairing stays in step.
inline constexpr size_t kDxfValueMax = 79;

class DxfFile {
 public:
  explicit DxfFile(std::FILE* file);

  // The next pair; false at the end of the file or on a code line that does
  // not scan, and from then on until the file is rewound, so that every pass
  // over the file ends at the same place.
  bool Next();
  // Back to the start of the file.
  void Rewind();
  // How far reading has come, 0 to 1.
  double Fraction() const;

  int code = 0;
  std::string_view value;  // without its line end

  // The value as a number (0 when it does not scan or is not finite), and
  // as a name (as written, '/' turned into '-').
  double Number() const;
  int Integer() const;
  std::string Name() const;
  // The value is this word (spaces at its end aside).
  bool Is(std::string_view word) const;

 private:
  bool Line(std::string_view& line);
  bool Fill();

  std::FILE* m_file;
  std::vector<char> m_buffer;
  size_t m_pos = 0;
  size_t m_end = 0;
  long long m_done = 0;  // bytes of the file before the buffer
  long long m_size = 0;
  std::string m_long;           // a cut line that ran over the buffer
  bool m_skipLineFeed = false;  // the last line ended at a carriage return
  bool m_failed = false;        // a code line did not scan
};
