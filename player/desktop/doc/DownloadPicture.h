#pragma once

#include <cstdint>
#include <span>

#include "player/core/scene/KvvScene.h"

namespace kvv {

class CRC;

// The background picture of a viewer file that is still arriving: once the
// bytes received hold the file's head, the view is cleared in the file's
// background colour and the picture is drawn over it, so that it shows while
// the rest downloads and the load reads it. The scene's own picture then
// takes its place.
class CDownloadPicture {
 public:
  // Shows the head's picture the first time the bytes hold the head.
  void Arriving(std::span<const uint8_t> received, CRC& rc);
  // The picture leaves the context (its texture name goes with it).
  void Release(CRC& rc);

 private:
  CKvvScene m_head;
  bool m_read = false;
};

}  // namespace kvv
