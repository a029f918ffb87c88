#include "edit/import/dxf/DxfFile.h"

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
    const char* start = m_buffer.data() + m_pos;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', m_end - m_pos));
    if (newline != nullptr) {
      line = std::string_view(start, static_cast<size_t>(newline - start));
      m_pos += line.size() + 1;
      return true;
    }
    if (m_pos == 0 && m_end == m_buffer.size()) {
      // A line longer than the buffer: keep its start and skip the rest.
      m_long.assign(m_buffer.data(), kDxfValueMax);
      m_pos = m_end;
      for (;;) {
        if (!Fill()) break;
        const auto* end = static_cast<const char*>(std::memchr(m_buffer.data(), '\n', m_end));
        if (end != nullptr) {
          m_pos = static_cast<size_t>(end - m_buffer.data()) + 1;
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
  std::string_view line;
  if (!Line(line)) return false;
  line = TrimStart(TrimEnd(line));
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), code);
  if (ec != std::errc() || end == line.data()) return false;
  if (!Line(line)) return false;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  value = line.substr(0, kDxfValueMax);
  return true;
}

void DxfFile::Rewind() {
  std::rewind(m_file);
  m_pos = 0;
  m_end = 0;
  m_done = 0;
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
  std::string name = NameFromFile(TrimEnd(value));
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  return name;
}

bool DxfFile::Is(std::string_view word) const { return TrimEnd(TrimStart(value)) == word; }
