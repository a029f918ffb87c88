#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/io/File.h"

// A file in memory. It owns a growable block, or works on a block it was
// attached to without ever freeing it (the shared memory files that carry
// clipboard data), or reads a fixed block of bytes it does not own.
class CMemFile : public CFile {
 public:
  explicit CMemFile(unsigned growBytes = 1024);
  // Read-only view of bytes owned by the caller.
  CMemFile(const uint8_t* data, size_t size);
  ~CMemFile() override;

  // Works on `block` from now on: its bytes are the file, writes change it
  // (and grow it only when allowGrow), the file never frees it.
  void Attach(std::vector<uint8_t>* block, bool allowGrow = true);
  // Hands over the file's bytes and leaves the file empty and detached.
  std::vector<uint8_t> Detach();

  uint32_t Read(void* buffer, uint32_t count) override;
  void Write(const void* buffer, uint32_t count) override;
  uint64_t Seek(int64_t offset, SeekPosition from) override;
  uint64_t GetPosition() const override { return m_position; }
  uint64_t GetLength() const override;
  void SetLength(uint64_t length) override;
  void Flush() override {}
  void Close() override;
  void Abort() override { Close(); }
  bool IsOpen() const override { return true; }

  // The file's bytes, valid until the next write.
  const uint8_t* Data() const;

 private:
  void Reserve(size_t needed);

  std::vector<uint8_t> m_own;
  std::vector<uint8_t>* m_block = &m_own;  // m_own or an attached block
  const uint8_t* m_view = nullptr;         // read-only view, when set
  size_t m_viewSize = 0;
  bool m_allowGrow = true;
  unsigned m_growBytes;
  size_t m_position = 0;
};

// The memory file of the clipboard: grows in steps of 4096 bytes.
class CSharedFile : public CMemFile {
 public:
  static constexpr unsigned kGrowBytes = 4096;
  CSharedFile() : CMemFile(kGrowBytes) {}
  // Reads and writes `block` without taking it over.
  void SetHandle(std::vector<uint8_t>* block, bool allowGrow = true) { Attach(block, allowGrow); }
};
