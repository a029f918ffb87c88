/*
 * Provides the file operations over bytes in memory, held in the object's own vector, in an
 * attached vector that the caller keeps, or in a read-only view. When m_view is set it takes
 * precedence over m_block, and Write and SetLength refuse it with EACCES. Reads, writes and seeks
 * share m_position, which may lie past the end.
 */
#include "platform/io/MemFile.h"

#include <cerrno>
#include <cstring>

// At least 1, because Reserve divides by it.
CMemFile::CMemFile(unsigned growBytes) : m_growBytes(growBytes ? growBytes : 1) {}

CMemFile::CMemFile(const uint8_t* data, size_t size)
    : m_view(data), m_viewSize(size), m_allowGrow(false), m_growBytes(1) {}

CMemFile::~CMemFile() = default;

void CMemFile::Attach(std::vector<uint8_t>* block, bool allowGrow) {
  m_own.clear();
  m_view = nullptr;
  m_viewSize = 0;
  m_block = block ? block : &m_own;
  m_allowGrow = allowGrow;
  m_position = 0;
}

std::vector<uint8_t> CMemFile::Detach() {
  std::vector<uint8_t> data;
  if (m_view) {
    data.assign(m_view, m_view + m_viewSize);
  } else if (m_block == &m_own) {
    data = std::move(m_own);
  } else {
    // An attached block is copied, not moved, so its owner keeps the bytes.
    data = *m_block;
  }
  Close();
  return data;
}

void CMemFile::Close() {
  m_own.clear();
  m_own.shrink_to_fit();
  m_block = &m_own;
  m_view = nullptr;
  m_viewSize = 0;
  m_allowGrow = true;
  m_position = 0;
}

const uint8_t* CMemFile::Data() const { return m_view ? m_view : m_block->data(); }

uint64_t CMemFile::GetLength() const { return m_view ? m_viewSize : m_block->size(); }

uint32_t CMemFile::Read(void* buffer, uint32_t count) {
  size_t length = GetLength();
  if (m_position >= length) return 0;
  size_t n = std::min<size_t>(count, length - m_position);
  std::memcpy(buffer, Data() + m_position, n);
  m_position += n;
  return static_cast<uint32_t>(n);
}

void CMemFile::Reserve(size_t needed) {
  std::vector<uint8_t>& block = *m_block;
  if (needed <= block.capacity()) return;
  // Grow in whole steps, at least doubling, so long writes stay linear.
  size_t steps = (needed + m_growBytes - 1) / m_growBytes;
  // With steps of 1024 and a capacity of 2048, a need of 2100 asks for max(3072, 4096) = 4096.
  block.reserve(std::max(steps * m_growBytes, block.capacity() * 2));
}

void CMemFile::Write(const void* buffer, uint32_t count) {
  if (m_view) ThrowErrno(EACCES);
  size_t end = m_position + count;
  if (end > m_block->size()) {
    if (!m_allowGrow) ThrowErrno(ENOSPC);
    Reserve(end);
    // After a seek past the end, resize fills the gap with zeros: 2 bytes written at position 10
    // of a 4-byte file make it 12 long, with bytes 4 to 9 zero.
    m_block->resize(end);
  }
  if (count) std::memcpy(m_block->data() + m_position, buffer, count);
  m_position = end;
}

uint64_t CMemFile::Seek(int64_t offset, SeekPosition from) {
  int64_t base = from == begin     ? 0
                 : from == current ? static_cast<int64_t>(m_position)
                                   : static_cast<int64_t>(GetLength());
  int64_t target = 0;
  // The position stays as it was when the target overflows or is negative; one past the end is
  // accepted.
  if (__builtin_add_overflow(base, offset, &target) || target < 0) ThrowErrno(EINVAL);
  m_position = static_cast<size_t>(target);
  return m_position;
}

void CMemFile::SetLength(uint64_t length) {
  if (m_view) ThrowErrno(EACCES);
  if (length > m_block->size() && !m_allowGrow) ThrowErrno(ENOSPC);
  Reserve(length);
  m_block->resize(length);
  if (m_position > length) m_position = length;
}
