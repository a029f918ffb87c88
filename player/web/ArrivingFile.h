#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/io/File.h"

namespace kvv {

// A viewer file whose bytes the page writes in as they arrive over the
// network, into a block of its announced length. A read waits for the bytes
// it asks for, yielding to the page meanwhile, until they came or the
// download ended; when the load was stopped while it waits it throws
// KvvLoadStopped.
class ArrivingFile : public CFile {
 public:
  // The page's block stays while the file lives; `stopped` tells whether the load was stopped.
  ArrivingFile(const uint8_t* block, size_t length, std::function<bool()> stopped);

  // The first `count` bytes have arrived; with `ended` no more come.
  void Arrived(size_t count, bool ended);

  uint32_t Read(void* buffer, uint32_t count) override;
  uint64_t Seek(int64_t offset, SeekPosition from) override;
  uint64_t GetPosition() const override { return m_position; }
  uint64_t GetLength() const override { return m_length; }
  void Close() override {}
  void Abort() override {}
  bool IsOpen() const override { return true; }

 private:
  const uint8_t* m_block;
  size_t m_length;
  std::function<bool()> m_stopped;
  size_t m_arrived = 0;
  bool m_ended = false;
  size_t m_position = 0;
};

}  // namespace kvv
