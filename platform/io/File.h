#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/io/FileException.h"

// A binary file on disk with the class library's operations; the base of the
// memory files. Failures throw CFileException.
class CFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareDenyWrite = 0x0020,
    modeNoTruncate = 0x0100,
    modeCreate = 0x1000,
    typeBinary = 0x8000
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // Opens at once; throws CFileException on failure.
  CFile(const std::string& path, unsigned flags);
  virtual ~CFile();

  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Returns false (and fills *error when given) instead of throwing.
  virtual bool Open(const std::string& path, unsigned flags, CFileException* error = nullptr);

  // Reads up to count bytes; returns how many were read (0 at the end).
  virtual uint32_t Read(void* buffer, uint32_t count);
  virtual void Write(const void* buffer, uint32_t count);
  virtual uint64_t Seek(int64_t offset, SeekPosition from);
  uint64_t SeekToBegin() { return Seek(0, begin); }
  uint64_t SeekToEnd() { return Seek(0, end); }
  virtual uint64_t GetPosition() const;
  virtual uint64_t GetLength() const;
  virtual void SetLength(uint64_t length);
  virtual void Flush();
  virtual void Close();
  // Closes without throwing.
  virtual void Abort();

  // Works on a stream opened elsewhere; Detach hands it back without closing it.
  void Attach(std::FILE* stream, const std::string& path);
  std::FILE* Detach();

  virtual bool IsOpen() const { return m_stream != nullptr; }
  const std::string& GetFilePath() const { return m_path; }

 protected:
  [[noreturn]] void ThrowErrno(int error) const;

  std::string m_path;

 private:
  std::FILE* m_stream = nullptr;
};
