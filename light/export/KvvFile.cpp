/*
 * Frames a viewer file whose sizes are known only at the end. Begin writes the header, two
 * placeholder sizes and the icons, the caller adds the body, and Finish fills in the sizes and
 * saves the bytes. The noted offsets are archive positions used as indexes into those bytes, so
 * both must start at the same point.
 */
#include "light/export/KvvFile.h"

#include <cstdio>
#include <cstring>

#include "core/scene/surface/Bmp.h"
#include "core/scene/viewerfile/KvvHeader.h"
#include "core/scene/viewerfile/KvvImage.h"
#include "core/scene/viewerfile/KvvState.h"
#include "platform/io/Archive.h"
#include "platform/io/ReplaceFile.h"

namespace {

constexpr int kIconQuality = 85;

void Patch(std::vector<uint8_t>& bytes, int64_t at, int32_t value) {
  std::memcpy(bytes.data() + at, &value, sizeof(value));
}

}  // namespace

CKvvFileFrame::CKvvFileFrame(std::vector<CBMP*>* icons) : m_icons(icons) {}

CKvvFileFrame::~CKvvFileFrame() {
  if (m_icons == nullptr) return;
  for (CBMP* icon : *m_icons) delete icon;
  delete m_icons;
}

void CKvvFileFrame::Begin(CArchive& ar, const CKvvState& settings, uint8_t version) {
  WriteKvvHeader(ar, settings, version);
  m_sizeAt = static_cast<int64_t>(ar.GetPosition());
  ar << int32_t{0} << int32_t{0};
  const size_t count = m_icons != nullptr ? m_icons->size() : 0;
  ar << static_cast<uint8_t>(count);
  for (size_t i = 0; i < count; ++i) {
    const CBMP* icon = (*m_icons)[i];
    // The count byte promises a record for each icon, so one that is null or whose image block
    // returns 0 still gets a zero.
    if (settings.viewIcon == 0 || icon == nullptr ||
        WriteImgBlock(ar, *icon, kIconQuality, false, KvvImageOrder::kBgr) == 0)
      ar << int32_t{0};
  }
  m_iconEnd = static_cast<int64_t>(ar.GetPosition());
}

bool CKvvFileFrame::Finish(std::vector<uint8_t>& bytes, const std::string& path) {
  Patch(bytes, m_sizeAt, static_cast<int32_t>(bytes.size()));
  // The icon length includes the count byte, so it is 1 without icons.
  Patch(bytes, m_sizeAt + static_cast<int64_t>(sizeof(int32_t)), static_cast<int32_t>(IconBytes()));
  return orv::WriteFileReplacing(
      path, [&](std::FILE* out) { return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(); });
}
