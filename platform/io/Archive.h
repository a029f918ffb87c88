#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/io/ArchiveException.h"
#include "platform/io/File.h"
#include "platform/os/Time.h"

class CArcVersion;

// A binary archive over a file: little-endian, field by field, through a
// buffer. Strings are UTF-8 in memory and code page 932 in the archive, with
// the class library's length prefix. Reading past the end or a malformed
// length throws CArchiveException; the file's own failures CFileException.
class CArchive {
 public:
  enum Mode { store = 0, load = 1 };
  static constexpr unsigned kBufferSize = 4096;

  CArchive(CFile* file, Mode mode, unsigned bufferSize = kBufferSize);
  // Flushes a storing archive that was not closed; errors there are lost, so
  // writers call Close.
  ~CArchive();

  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsLoading() const { return m_mode == load; }
  bool IsStoring() const { return m_mode == store; }
  CFile* GetFile() const { return m_file; }

  // Writes out the buffer (storing) and detaches from the file.
  void Close();
  // Detaches without writing and without throwing.
  void Abort();
  // Writes out the buffer and flushes the file (storing); drops the read-ahead
  // and puts the file at the archive's position (loading).
  void Flush();

  // Position in the underlying file, buffer included.
  uint64_t GetPosition() const;
  // Moves to an absolute position of the underlying file (flushes first).
  void Seek(uint64_t position);
  // Bytes that a loading archive can still read; reads never go beyond it.
  uint64_t Remaining() const;

  // Reads up to count bytes; returns how many there were.
  uint32_t Read(void* buffer, uint32_t count);
  // Reads exactly count bytes or throws endOfFile.
  void ReadExact(void* buffer, size_t count);
  void Write(const void* buffer, size_t count);

  CArchive& operator<<(uint8_t v) { return Put(v); }
  CArchive& operator<<(int8_t v) { return Put(v); }
  CArchive& operator<<(char v) { return Put(v); }
  CArchive& operator<<(bool v) { return Put(static_cast<uint8_t>(v)); }
  CArchive& operator<<(int16_t v) { return Put(v); }
  CArchive& operator<<(uint16_t v) { return Put(v); }
  CArchive& operator<<(int32_t v) { return Put(v); }
  CArchive& operator<<(uint32_t v) { return Put(v); }
  CArchive& operator<<(float v) { return Put(v); }
  CArchive& operator<<(double v) { return Put(v); }
  CArchive& operator<<(const std::string& s);
  CArchive& operator<<(const char* s) { return *this << std::string(s); }
  CArchive& operator<<(const CTime& t) { return Put(t.To32()); }

  CArchive& operator>>(uint8_t& v) { return Get(v); }
  CArchive& operator>>(int8_t& v) { return Get(v); }
  CArchive& operator>>(char& v) { return Get(v); }
  CArchive& operator>>(bool& v);
  CArchive& operator>>(int16_t& v) { return Get(v); }
  CArchive& operator>>(uint16_t& v) { return Get(v); }
  CArchive& operator>>(int32_t& v) { return Get(v); }
  CArchive& operator>>(uint32_t& v) { return Get(v); }
  CArchive& operator>>(float& v) { return Get(v); }
  CArchive& operator>>(double& v) { return Get(v); }
  CArchive& operator>>(std::string& s);
  CArchive& operator>>(CTime& t);

  // Reads a list count and checks that `elementSize` bytes per element can
  // still be read, so that no damaged count makes a reader allocate blindly.
  // Throws badIndex for a negative count, endOfFile for one the rest cannot hold.
  int32_t ReadCount(size_t elementSize = 1);

  // The record of the document being written or read: nested records read its
  // level; a part record installs its own for the time of its write or read.
  CArcVersion* m_pDocument = nullptr;

 private:
  template <typename T>
  CArchive& Put(T v) {
    static_assert(std::is_trivially_copyable_v<T>);
    // Little-endian hosts only: the archive is little-endian.
    static_assert(std::endian::native == std::endian::little);
    if (m_mode == store && !m_closed && m_bufferPos + sizeof(T) <= m_buffer.size()) {
      std::memcpy(m_buffer.data() + m_bufferPos, &v, sizeof(T));
      m_bufferPos += sizeof(T);
      return *this;
    }
    Write(&v, sizeof(T));
    return *this;
  }

  template <typename T>
  CArchive& Get(T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!m_closed && m_bufferPos + sizeof(T) <= m_bufferFill) {
      std::memcpy(&v, m_buffer.data() + m_bufferPos, sizeof(T));
      m_bufferPos += sizeof(T);
      return *this;
    }
    ReadExact(&v, sizeof(T));
    return *this;
  }

  void ResetReadLimit();
  void CheckLoading() const;
  void CheckStoring() const;
  void FlushBuffer();
  void Refill();
  [[noreturn]] void ThrowArchive(int cause) const;

  CFile* m_file;
  Mode m_mode;
  std::vector<uint8_t> m_buffer;
  size_t m_bufferPos = 0;   // next byte to read or write in the buffer
  size_t m_bufferFill = 0;  // bytes of the buffer read from the file (loading)
  uint64_t m_fileLeft = 0;  // bytes of the file after the buffer (loading)
  bool m_closed = false;
  std::string m_text;  // a string's code page 932 bytes, its storage kept from string to string
};
