#include "edit/import/dxf/DxfFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "edit/import/ImportFile.h"

namespace {

constexpr size_t kBufferBytes = 1 << 20;

std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view TrimStart(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The first line end at or after `from`: a line feed, or a carriage return
// (which a following line feed joins).
const char* LineEnd(const char* from, const char* to) {
  return std::find_if(from, to, [](char c) { return c == '\n' || c == '\r'; });
}

}  // namespace

DxfFile::DxfFile(std::FILE* file) : m_file(file), m_buffer(kBufferBytes) { m_size = BytesLeft(file); }

bool DxfFile::Fill() {
  if (m_pos > 0) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_pos, m_end - m_pos);
    m_done += static_cast<long long>(m_pos);
    m_end -= m_pos;
    m_pos = 0;
  }
  const size_t got = std::fread(m_buffer.data() + m_end, 1, m_buffer.size() - m_end, m_file);
  m_end += got;
  return got > 0;
}

bool DxfFile::Line(std::string_view& line) {
  for (;;) {
    if (m_skipLineFeed) {
      // The line feed after a carriage return that ended the last line.
      if (m_pos == m_end && Fill()) continue;
      if (m_pos < m_end && m_buffer[m_pos] == '\n') ++m_pos;
      m_skipLineFeed = false;
    }
    const char* start = m_buffer.data() + m_pos;
    const char* stop = m_buffer.data() + m_end;
    const char* end = LineEnd(start, stop);
    if (end != stop) {
      line = std::string_view(start, static_cast<size_t>(end - start));
      m_pos += line.size() + 1;
      m_skipLineFeed = *end == '\r';
      return true;
    }
    if (m_pos == 0 && m_end == m_buffer.size()) {
      // A line longer than the buffer: keep its start and skip the rest.
      m_long.assign(m_buffer.data(), kDxfValueMax);
      m_pos = m_end;
      for (;;) {
        if (!Fill()) break;
        const char* cut = LineEnd(m_buffer.data(), m_buffer.data() + m_end);
        if (cut != m_buffer.data() + m_end) {
          m_pos = static_cast<size_t>(cut - m_buffer.data()) + 1;
          m_skipLineFeed = *cut == '\r';
          break;
        }
        m_pos = m_end;
      }
      line = m_long;
      return true;
    }
    if (!Fill()) {
      // The last line of a file without a final newline.
      if (m_pos == m_end) return false;
      line = std::string_view(m_buffer.data() + m_pos, m_end - m_pos);
      m_pos = m_end;
      return true;
    }
  }
}

bool DxfFile::Next() {
  if (m_failed) return false;
  std::string_view line;
  if (!Line(line)) return false;
  line = TrimStart(TrimEnd(line));
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), code);
  if (ec != std::errc() || end == line.data()) {
    m_failed = true;
    return false;
  }
  if (!Line(line)) return false;
  // A longer value is cut, not split into a further line: the code and value
  // lines after it stay paired.
  value = line.substr(0, kDxfValueMax);
  return true;
}

void DxfFile::Rewind() {
  std::rewind(m_file);
  m_pos = 0;
  m_end = 0;
  m_done = 0;
  m_skipLineFeed = false;
  m_failed = false;
}
double DxfFile::Fraction() const {
  return m_size > 0 ? static_cast<double>(m_done + static_cast<long long>(m_pos)) / static_cast<double>(m_size) : 1.0;
}

double DxfFile::Number() const {
  std::string_view s = TrimStart(value);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0.0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end != s.data() && std::isfinite(v) ? v : 0.0;
}

int DxfFile::Integer() const {
  std::string_view s = TrimStart(value);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end != s.data() ? v : 0;
}

std::string DxfFile::Name() const {
  // The line end is not part of the value; spaces are part of the name.
  std::string name = NameFromFile(value);
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  return name;
}

// The whole word, not its start: table and object entries such as BLOCK_RECORD
// or LAYER_FILTER would otherwise pass for BLOCK or LAYER.
bool DxfFile::Is(std::string_view word) const { return TrimEnd(TrimStart(value)) == word; }
