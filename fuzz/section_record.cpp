// A section record as the document reader meets it: a damaged record must
// end in the archive's exception; a record that reads must write back to the
// bytes it came from, copy, and take the edits the section tools make
// without breaking its mesh.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "model/elements/sections/sections/SlpRecord.h"
#include "model/elements/sections/sections/UneSlp.h"
#include "model/elements/sections/sections/ZigSlp.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

namespace {

void Check(bool ok, int line = __builtin_LINE()) {
  if (!ok) fprintf(stderr, "check failed at line %d\n", line);
  if (!ok) std::abort();
}

std::vector<uint8_t> Store(const CSlp& section) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    section.Write(ar);
    ar.Close();
  }
  return file.Detach();
}

void Edit(CSlp& section) {
  if (auto* stepped = dynamic_cast<CZigSlp*>(&section)) {
    stepped->AddLineAt(0.0);
    if (CSlpEdg* line = stepped->m_lines.GetFirstLive()) {
      line->SetAlive(false);
      if (stepped->RemoveLine(line) && stepped->InsertLine(line, 1)) line->SetAlive(true);
      Check(stepped->IsSoundMesh());
      if (line->IsAlive() && line->SetPos(line->m_pos, line->m_height + 10.0)) stepped->OnLineChanged(line);
    }
    Check(stepped->IsSoundMesh());
  }
  if (auto* raised = dynamic_cast<CUneSlp*>(&section)) {
    raised->AddFrame(CVector3D(15.0, 25.0, 1.0));
    if (CSlpFrm* frame = raised->m_frames.GetLive(0, 1)) {
      frame->SetAlive(false);
      for (CSlpEdg* line : frame->m_lines) line->SetAlive(false);
      raised->RemoveFrame(frame);
      Check(raised->IsSoundMesh());
      raised->InsertFrame(frame, 0);
      frame->SetAlive(true);
    }
    Check(raised->IsSoundMesh());
  }
  std::vector<CVector3D> profile;
  section.GetProfile(CLine2D({-7000.0, 10.0}, {7000.0, -20.0}), profile);
  CLoop2D room;
  room.points = {{-3000.0, -2000.0}, {3000.0, -2000.0}, {3000.0, 2500.0}, {-3000.0, 2500.0}};
  section.PlaceVertices();
  section.CutOutline({room}, 1);
  section.RestoreVertices();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<CSlp> section;
  uint64_t end = 0;
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    section = ReadSlp(ar);
    end = ar.GetPosition();
  } catch (const CArchiveException&) {
    return 0;
  }
  if (section == nullptr) return 0;  // a type of no known section
  const std::vector<uint8_t> stored = Store(*section);
  Check(stored.size() == end && std::memcmp(stored.data(), data, stored.size()) == 0);
  std::unique_ptr<CSlp> copy = section->Clone();
  Check(Store(*copy) == stored);
  Edit(*copy);
  return 0;
}
