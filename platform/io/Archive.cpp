/*
 * Moves bytes between a file and one buffer whose direction is fixed at construction. When
 * storing, m_bufferPos counts the bytes waiting to be written; when loading, it runs towards
 * m_bufferFill while m_fileLeft tracks what the file still holds, so lengths and counts can be
 * checked before memory is set aside for them. Strings and counts build on the fixed-size
 * operators, which fall back to Write or ReadExact when the buffer cannot serve them.
 */
#include "platform/io/Archive.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "platform/io/Encoding.h"

namespace {

// The class library's string length prefix: a byte below 0xFF, else 0xFF and a
// 16-bit length below 0xFFFE, else 0xFF, 0xFFFF and a 32-bit length.
constexpr uint8_t kByteLengthEscape = 0xFF;
constexpr uint16_t kWordLengthEscape = 0xFFFF;
// Never written as a 16-bit length: a text of 0xFFFE bytes already takes the 32-bit form, and the
// reader refuses this value.
constexpr uint16_t kWideStringMarker = 0xFFFE;

}  // namespace

CArchive::CArchive(CFile* file, Mode mode, unsigned bufferSize)
    : m_file(file), m_mode(mode), m_buffer(std::max(bufferSize, 16u)) {
  if (mode == load) ResetReadLimit();
}

CArchive::~CArchive() {
  if (m_closed || m_mode != store) return;
  try {
    FlushBuffer();
  } catch (...) {
    // A destructor cannot report; writers that care call Close.
  }
}

// Works out how much lies after the file's position: 100 bytes with the position at 40 leave 60, a
// position past the end leaves 0. A file that cannot tell gets the largest value, which stands for
// unknown. The buffer is emptied too, so the file must already be at the archive's own position.
void CArchive::ResetReadLimit() {
  try {
    uint64_t length = m_file->GetLength();
    uint64_t position = m_file->GetPosition();
    m_fileLeft = length > position ? length - position : 0;
  } catch (const CFileException&) {
    m_fileLeft = std::numeric_limits<uint64_t>::max();
  }
  m_bufferPos = m_bufferFill = 0;
}

void CArchive::ThrowArchive(int cause) const {
  throw CArchiveException(cause, m_file ? m_file->GetFilePath() : std::string());
}

void CArchive::CheckLoading() const {
  if (m_closed) ThrowArchive(CArchiveException::genericException);
  if (m_mode != load) ThrowArchive(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const {
  if (m_closed) ThrowArchive(CArchiveException::genericException);
  if (m_mode != store) ThrowArchive(CArchiveException::readOnly);
}

void CArchive::Close() {
  if (m_closed) return;
  if (m_mode == store) {
    FlushBuffer();
    m_file->Flush();
  }
  m_closed = true;
}

void CArchive::Abort() { m_closed = true; }

void CArchive::Flush() {
  if (m_closed) return;
  if (m_mode == store) {
    FlushBuffer();
    m_file->Flush();
    return;
  }
  // The file is ahead of the archive by the unread bytes. With 4096 bytes read and 1000 of them
  // used, it goes back 3096 to byte 1000.
  size_t unread = m_bufferFill - m_bufferPos;
  if (unread) m_file->Seek(-static_cast<int64_t>(unread), CFile::current);
  ResetReadLimit();
}

void CArchive::FlushBuffer() {
  if (m_bufferPos == 0) return;
  size_t n = m_bufferPos;
  // Reset before the write, so that bytes whose write threw are not written again by a later flush
  // or the destructor.
  m_bufferPos = 0;
  m_file->Write(m_buffer.data(), static_cast<uint32_t>(n));
}

uint64_t CArchive::GetPosition() const {
  uint64_t filePos = m_file->GetPosition();
  if (m_mode == store) return filePos + m_bufferPos;
  return filePos - (m_bufferFill - m_bufferPos);
}

void CArchive::Seek(uint64_t position) {
  // Buffered bytes belong to the old position and must be written before the file moves.
  Flush();
  m_file->Seek(static_cast<int64_t>(position), CFile::begin);
  if (m_mode == load) ResetReadLimit();
}

uint64_t CArchive::Remaining() const {
  uint64_t buffered = m_bufferFill - m_bufferPos;
  // With an unknown file length the sum could wrap round to a small number, so it stops at the
  // largest value.
  if (m_fileLeft > std::numeric_limits<uint64_t>::max() - buffered) {
    return std::numeric_limits<uint64_t>::max();
  }
  return buffered + m_fileLeft;
}

void CArchive::Refill() {
  size_t unread = m_bufferFill - m_bufferPos;
  std::memmove(m_buffer.data(), m_buffer.data() + m_bufferPos, unread);
  uint32_t n = m_file->Read(m_buffer.data() + unread, static_cast<uint32_t>(m_buffer.size() - unread));
  m_fileLeft = n < m_fileLeft ? m_fileLeft - n : 0;
  // A read of nothing is the end of the file, even where the length was unknown until now.
  if (n == 0) m_fileLeft = 0;
  m_bufferPos = 0;
  m_bufferFill = unread + n;
}

uint32_t CArchive::Read(void* buffer, uint32_t count) {
  CheckLoading();
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    if (m_bufferPos == m_bufferFill) {
      size_t left = count - done;
      // Reached only with an empty buffer, so no earlier bytes are skipped.
      if (left >= m_buffer.size()) {
        // Large reads go straight to the caller's memory.
        uint32_t n = m_file->Read(out + done, static_cast<uint32_t>(left));
        m_fileLeft = n < m_fileLeft ? m_fileLeft - n : 0;
        if (n == 0) break;
        done += n;
        continue;
      }
      Refill();
      if (m_bufferFill == 0) break;
    }
    size_t n = std::min<size_t>(count - done, m_bufferFill - m_bufferPos);
    std::memcpy(out + done, m_buffer.data() + m_bufferPos, n);
    m_bufferPos += n;
    done += static_cast<uint32_t>(n);
  }
  return done;
}

void CArchive::ReadExact(void* buffer, size_t count) {
  CheckLoading();
  // Checked first, so that a request larger than the rest consumes nothing.
  if (count > Remaining()) ThrowArchive(CArchiveException::endOfFile);
  auto* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    uint32_t chunk = static_cast<uint32_t>(std::min<size_t>(count, std::numeric_limits<uint32_t>::max()));
    uint32_t n = Read(out, chunk);
    // Still possible when the length was unknown or the file gave less than it reported.
    if (n == 0) ThrowArchive(CArchiveException::endOfFile);
    out += n;
    count -= n;
  }
}

void CArchive::Write(const void* buffer, size_t count) {
  CheckStoring();
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    if (m_bufferPos == m_buffer.size()) FlushBuffer();
    // Going round the buffer is right only while it is empty, else the bytes would land out of
    // order. With 4000 of 4096 bytes filled, a write of 5000 first copies 96, flushes, then sends
    // the other 4904 directly.
    if (m_bufferPos == 0 && count >= m_buffer.size()) {
      // Large writes go straight to the file.
      uint32_t chunk = static_cast<uint32_t>(std::min<size_t>(count, std::numeric_limits<uint32_t>::max()));
      m_file->Write(in, chunk);
      in += chunk;
      count -= chunk;
      continue;
    }
    size_t n = std::min(count, m_buffer.size() - m_bufferPos);
    std::memcpy(m_buffer.data() + m_bufferPos, in, n);
    m_bufferPos += n;
    in += n;
    count -= n;
  }
}

CArchive& CArchive::operator<<(const std::string& s) {
  // A short string whose length byte and bytes fit the buffer is converted
  // straight into it; its code page 932 form is never longer.
  if (m_mode == store && !m_closed && s.size() < kByteLengthEscape && s.size() < m_buffer.size() - m_bufferPos) {
    size_t length = 0;
    try {
      // The text goes in one byte further on, as its length is known only afterwards. m_bufferPos
      // has not moved yet, so a failed conversion adds nothing to the archive.
      length = orv::Utf8ToCp932(s, reinterpret_cast<char*>(m_buffer.data() + m_bufferPos + 1));
    } catch (const orv::EncodingError&) {
      ThrowArchive(CArchiveException::genericException);
    }
    m_buffer[m_bufferPos] = static_cast<uint8_t>(length);
    m_bufferPos += 1 + length;
    return *this;
  }
  try {
    // Converted before the prefix is written, since the prefix counts code page 932 bytes and a
    // failure must not leave a prefix without its text.
    orv::Utf8ToCp932(s, m_text);
  } catch (const orv::EncodingError&) {
    ThrowArchive(CArchiveException::genericException);
  }
  size_t length = m_text.size();
  if (length < kByteLengthEscape) {
    *this << static_cast<uint8_t>(length);
  } else if (length < kWideStringMarker) {
    *this << kByteLengthEscape << static_cast<uint16_t>(length);
  } else {
    if (length > std::numeric_limits<uint32_t>::max()) ThrowArchive(CArchiveException::genericException);
    *this << kByteLengthEscape << kWordLengthEscape << static_cast<uint32_t>(length);
  }
  Write(m_text.data(), length);
  return *this;
}

CArchive& CArchive::operator>>(std::string& s) {
  uint8_t byteLength = 0;
  *this >> byteLength;
  uint64_t length = byteLength;
  // The bytes FF 2C 01 give a length of 300.
  if (byteLength == kByteLengthEscape) {
    uint16_t wordLength = 0;
    *this >> wordLength;
    length = wordLength;
    if (wordLength == kWideStringMarker) ThrowArchive(CArchiveException::badSchema);
    if (wordLength == kWordLengthEscape) {
      uint32_t longLength = 0;
      *this >> longLength;
      length = longLength;
    }
  }
  // Comes before the resize below, so that a damaged length cannot ask for up to 4 GB.
  if (length > Remaining()) ThrowArchive(CArchiveException::endOfFile);
  std::string_view bytes;
  if (!m_closed && m_mode == load && length <= m_bufferFill - m_bufferPos) {
    // Converted straight from the buffer.
    bytes = std::string_view(reinterpret_cast<const char*>(m_buffer.data() + m_bufferPos), length);
    // The view stays valid, as nothing refills the buffer before the conversion.
    m_bufferPos += length;
  } else {
    m_text.resize(length);
    ReadExact(m_text.data(), length);
    bytes = m_text;
  }
  try {
    orv::Cp932ToUtf8(bytes, s);
  } catch (const orv::EncodingError&) {
    ThrowArchive(CArchiveException::badSchema);
  }
  return *this;
}

CArchive& CArchive::operator>>(bool& v) {
  uint8_t b = 0;
  *this >> b;
  v = b != 0;
  return *this;
}

CArchive& CArchive::operator>>(CTime& t) {
  uint32_t seconds = 0;
  *this >> seconds;
  t = CTime::From32(seconds);
  return *this;
}

int32_t CArchive::ReadCount(size_t elementSize) {
  int32_t count = 0;
  *this >> count;
  if (count < 0) ThrowArchive(CArchiveException::badIndex);
  // Dividing avoids an overflowing product. With 100 bytes left and 8 per element, 12 elements
  // pass and 13 throw. An element size of 0 skips the check.
  if (elementSize && static_cast<uint64_t>(count) > Remaining() / elementSize) {
    ThrowArchive(CArchiveException::endOfFile);
  }
  return count;
}
