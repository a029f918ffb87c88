#pragma once

#include <cstdint>
#include <span>

#include "player/core/scene/KvvScene.h"

namespace kvv {

class CKvvRC;

// The background of a viewer file that is still arriving: once the bytes
// received hold the file's head, the view is cleared in the file's
// background colour and its background picture, when it has one, is drawn
// over it, so that it shows while the rest downloads and the load reads it.
// The scene's own picture then takes its place.
class CDownloadPicture {
 public:
  // Shows the head's background the first time the bytes hold the head.
  void Arriving(std::span<const uint8_t> received, CKvvRC& rc);
  // The picture leaves the context (its texture name goes with it).
  void Release(CKvvRC& rc);
  // How many times the head was read so far.
  int Reads() const { return m_reads; }

 private:
  // A read that found the head incomplete is tried again once the bytes have
  // grown by this share of what they were (1 / 4).
  static constexpr size_t kRetryShare = 4;

  CKvvScene m_head;
  bool m_read = false;
  size_t m_retryAt = 0;  // the bytes the next read waits for
  int m_reads = 0;
};

}  // namespace kvv
