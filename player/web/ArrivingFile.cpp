/*
 * Lets a reader work on a file that is still downloading. Arrived moves a mark through the page's
 * block, and Read gives the browser turns until the mark has passed its position, then copies what
 * is there. Seek only moves the position, which may lie beyond the mark.
 */
#include "player/web/ArrivingFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/io/ArchiveException.h"
#include "platform/os/MessagePump.h"
#include "player/core/reader/KvvReader.h"
#include "player/web/PageYield.h"

namespace kvv {

ArrivingFile::ArrivingFile(const uint8_t* block, size_t length, std::function<bool()> stopped)
    : m_block(block), m_length(length), m_stopped(std::move(stopped)) {}

void ArrivingFile::Arrived(size_t count, bool ended) {
  // The mark never falls or leaves the block: with 60 of 100 arrived, 40 keeps 60 and 130 gives
  // 100.
  m_arrived = std::min(std::max(count, m_arrived), m_length);
  m_ended = m_ended || ended;
}

uint32_t ArrivingFile::Read(void* buffer, uint32_t count) {
  while (m_position >= m_arrived && m_position < m_length) {
    if (m_stopped && m_stopped()) throw KvvLoadStopped();
    if (m_ended) return 0;
    // The page's download writes more in while the browser runs.
    const orv::PageYield yielding;
    orv::PumpMessages();
  }
  // At position 55 with 60 arrived, asking for 10 gives 5. The inner min makes it 0, not a wrapped
  // size, at the file's end while bytes are still due.
  const size_t n = std::min<size_t>(count, m_arrived - std::min(m_position, m_arrived));
  std::memcpy(buffer, m_block + m_position, n);
  m_position += n;
  return static_cast<uint32_t>(n);
}

uint64_t ArrivingFile::Seek(int64_t offset, SeekPosition from) {
  const int64_t base = from == begin     ? 0
                       : from == current ? static_cast<int64_t>(m_position)
                                         : static_cast<int64_t>(m_length);
  const int64_t to = base + offset;
  if (to < 0 || to > static_cast<int64_t>(m_length)) throw CArchiveException(CArchiveException::endOfFile);
  m_position = static_cast<size_t>(to);
  return m_position;
}

}  // namespace kvv
