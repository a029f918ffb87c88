// Attachment lists of part records: the entries name lamps of the part by
// index; a damaged list must end in the archive's exception and nothing else.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/scene/attach/AttachList.h"
#include "core/scene/attach/Container.h"
#include "core/scene/lamp/Lamp.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

namespace {

constexpr int kLampCount = 2;

class LampIndex : public CAttachElmIndex {
 public:
  explicit LampIndex(const CLampAry& lamps) : m_lamps(lamps) {}
  int32_t GetIndex(const CAttachElm* elm) const override {
    return elm->m_type == kTypeLmp ? m_lamps.GetIndex(static_cast<const CLamp*>(elm)) : -1;
  }
  CAttachElm* GetAt(int8_t type, int32_t index) const override {
    if (type != kTypeLmp || index < 0 || index >= m_lamps.GetSize()) return nullptr;
    return m_lamps[index];
  }

 private:
  const CLampAry& m_lamps;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CLampAry lamps;
  for (int i = 0; i < kLampCount; ++i) lamps.Add(std::make_unique<CLamp>());
  const LampIndex index(lamps);
  CContainer carrier;
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    ReadAttachList(ar, carrier, index);
  } catch (const CArchiveException&) {
  }
  return 0;
}
