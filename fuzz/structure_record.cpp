// The wall, column and panel records as the document reader meets them; the
// first byte chooses the record (0 wall, 1 column, 2 panel). A damaged record
// must end in the archive's exception. A record that reads is written, and
// what was written reads back and writes the same bytes again (strings may
// come in a longer length form than the writer's, and attachments that did
// not read alive are left out).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Loop.h"
#include "core/scene/parts/Parts.h"
#include "core/scene/surface/Material.h"
#include "model/document/doc/ModelDoc.h"
#include "model/elements/faces/panels/LinPnl.h"
#include "model/elements/structure/columns/Column.h"
#include "model/elements/structure/walls/Wall.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"
#include "testing/ArchiveBytes.h"

namespace {

enum Kind : uint8_t { kWall, kColumn, kPanel };
constexpr int kMaterials = 3;
constexpr int kParts = 2;

void Check(bool ok) {
  if (!ok) std::abort();
}

// A document with the materials and parts that stored indices name.
std::unique_ptr<CModelDoc> MakeDoc() {
  auto doc = std::make_unique<CModelDoc>(0, std::string());
  for (int i = 0; i < kMaterials; ++i) {
    CMaterial material;
    doc->m_materials.Add(&material);
  }
  for (int i = 0; i < kParts; ++i) {
    auto part = std::make_unique<CParts>();
    part->m_carrierKind = CParts::kCarrierWall;
    auto footprint = std::make_unique<CLoop3D>();
    footprint->points = {{-50, 0, 0}, {50, 0, 0}, {50, 100, 0}, {-50, 100, 0}};
    footprint->CalcNormal();
    part->m_attachLoops.push_back(std::move(footprint));
    doc->m_parts.Append(std::move(part));
  }
  return doc;
}

// Reads with `read`; the bytes consumed, or -1 when the record is damaged.
template <typename Read>
int64_t Load(const uint8_t* data, size_t size, Read read) {
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    read(ar);
    return static_cast<int64_t>(ar.GetPosition());
  } catch (const CArchiveException&) {
    return -1;
  }
}

void CheckSame(const std::vector<uint8_t>& stored, const uint8_t* data, int64_t consumed) {
  Check(static_cast<int64_t>(stored.size()) == consumed && std::memcmp(stored.data(), data, stored.size()) == 0);
}

// Reads the record into a fresh object, writes it, reads that back and
// checks that it writes the same bytes again.
template <typename Object, typename Read, typename Write>
void RoundTrip(const uint8_t* data, size_t size, Read read, Write write) {
  Object first;
  if (Load(data, size, [&](CArchive& ar) { read(first, ar); }) < 0) return;
  const std::vector<uint8_t> stored = StoreBytes([&](CArchive& ar) { write(first, ar); });
  Object again;
  const int64_t consumed = Load(stored.data(), stored.size(), [&](CArchive& ar) { read(again, ar); });
  Check(consumed >= 0);
  CheckSame(StoreBytes([&](CArchive& ar) { write(again, ar); }), stored.data(), consumed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t kind = data[0];
  ++data;
  --size;
  if (kind == kWall) {
    RoundTrip<CWall>(
        data, size, [](CWall& wall, CArchive& ar) { wall.Read(ar, nullptr); },
        [](const CWall& wall, CArchive& ar) { wall.Write(ar); });
  } else if (kind == kColumn) {
    RoundTrip<CColumn>(
        data, size, [](CColumn& column, CArchive& ar) { column.Read(ar, nullptr); },
        [](const CColumn& column, CArchive& ar) { column.Write(ar); });
  } else if (kind == kPanel) {
    const std::unique_ptr<CModelDoc> doc = MakeDoc();
    RoundTrip<CLinPnl>(
        data, size, [&doc](CLinPnl& panel, CArchive& ar) { panel.ReadRecord(ar, *doc); },
        [&doc](const CLinPnl& panel, CArchive& ar) { panel.WriteRecord(ar, *doc); });
  }
  return 0;
}
