#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// One input written to a file in the temporary folder ($TMPDIR, else /tmp),
// for the readers that take a file name, and removed again when the object
// goes: a run leaves nothing behind.
class FuzzInputFile {
 public:
  // `name` tells the target's files apart, `extension` (".dxf") is the one
  // the reader expects.
  FuzzInputFile(const char* name, const char* extension, const uint8_t* data, size_t size) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) return;
    m_path = (folder / ("vessaro_fuzz_" + std::string(name) + "_" + std::to_string(::getpid()) + extension)).string();
    std::FILE* file = std::fopen(m_path.c_str(), "wb");
    if (file == nullptr) return;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    m_written = std::fclose(file) == 0 && written;
  }
  ~FuzzInputFile() {
    if (!m_path.empty()) std::remove(m_path.c_str());
  }
  FuzzInputFile(const FuzzInputFile&) = delete;
  FuzzInputFile& operator=(const FuzzInputFile&) = delete;

  // Whether the file holds the whole input.
  bool Written() const { return m_written; }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
  bool m_written = false;
};
