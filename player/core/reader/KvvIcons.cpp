/*
 * Reads the view icons at the head of a viewer file and builds the viewpoint list that goes with
 * them. The two smaller queries tell a caller with partial bytes how long the icon block is and
 * whether enough has arrived. Each call opens its own archive over the bytes and starts again at
 * the header, so no state passes between calls. A header or icon block that ends early becomes an
 * empty or false result.
 */
#include "player/core/reader/KvvIcons.h"

#include <algorithm>

#include "core/scene/surface/Bmp.h"
#include "core/scene/viewerfile/KvvHeader.h"
#include "core/scene/viewerfile/KvvImage.h"
#include "core/scene/viewerfile/KvvState.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"
#include "player/core/reader/KvvFields.h"
#include "player/core/reader/KvvReader.h"

namespace kvv {

namespace {

constexpr int kGreySide = 32;
constexpr uint8_t kGrey = 128;

// A file's head up to its icon block: whether the header is accepted, the
// block's length and how many bytes follow it. Throws the archive's
// exception when the bytes end first.
struct IconHead {
  bool accepted = false;
  int32_t length = 0;
  uint64_t after = 0;
};

// A refused header returns with length and after still 0, so callers test accepted before using
// either.
IconHead ReadIconHead(std::span<const uint8_t> bytes) {
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  CKvvState lead;
  IconHead head;
  if (ReadKvvHeader(ar, lead).check != KvvHeaderCheck::kAccepted) return head;
  head.accepted = true;
  Skip(ar, sizeof(int32_t));  // total size
  head.length = ReadField<int32_t>(ar);
  head.after = ar.Remaining();
  return head;
}

}  // namespace

std::optional<KvvIcons> ReadViewIcons(std::span<const uint8_t> bytes, std::string* message) {
  KvvIcons icons;
  try {
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    CKvvState lead;
    const KvvHeader header = ReadKvvHeader(ar, lead);
    if (header.check != KvvHeaderCheck::kAccepted) {
      // The message is written for a refused header alone; a failed icon or a short file leaves it
      // untouched.
      if (message != nullptr) *message = header.check == KvvHeaderCheck::kNewer ? kKvvMessageNewer : kKvvMessageForeign;
      return std::nullopt;
    }
    Skip(ar, 2 * sizeof(int32_t));  // total size and icon-block length
    const uint8_t count = Byte(ar);
    // The icons are walked by their own lengths, and the block length skipped above plays no part.
    // A length below 1 has no picture bytes and gets the grey square.
    for (int i = 0; i < count; ++i) {
      const auto length = ReadField<int32_t>(ar);
      if (length >= 1) {
        KvvImage icon = ReadImgBlock(ar, length, KvvImageOrder::kBgr);
        // An icon that does not decode leaves the panel without any.
        if (icon.picture == nullptr) return std::nullopt;
        icons.pictures.push_back(std::move(icon.picture));
        continue;
      }
      auto grey = std::make_unique<CBMP>();
      grey->Create(kGreySide, kGreySide);
      // The same value in all components gives grey whatever their order.
      std::fill(grey->m_pBits.begin(), grey->m_pBits.end(), kGrey);
      icons.pictures.push_back(std::move(grey));
    }
  } catch (const CArchiveException&) {
    return std::nullopt;
  }
  // Takes the whole file again, not the rest of the archive above.
  const auto cameras = ReadKvvCameras(bytes);
  icons.viewpoints = cameras ? ListViewpoints(*cameras) : NumberedViewpoints(static_cast<int>(icons.pictures.size()));
  return icons;
}

std::optional<int32_t> ViewIconBlockLength(std::span<const uint8_t> bytes) {
  try {
    const IconHead head = ReadIconHead(bytes);
    if (!head.accepted) return std::nullopt;
    return head.length;
  } catch (const CArchiveException&) {
    return std::nullopt;
  }
}

bool ViewIconsArrived(std::span<const uint8_t> bytes) {
  try {
    const IconHead head = ReadIconHead(bytes);
    // More bytes cannot mend a negative length, so waiting ends. This test also keeps the cast
    // below from turning it into a huge size.
    if (!head.accepted || head.length < 0) return true;
    // A length of 5000 with 4200 bytes after it is not there yet, and the cameras are not looked
    // for.
    return static_cast<uint64_t>(head.length) <= head.after && ReadKvvCameras(bytes).has_value();
  } catch (const CArchiveException&) {
    // Here a short head means that more bytes are awaited, not that the file is damaged.
    return false;
  }
}

}  // namespace kvv
