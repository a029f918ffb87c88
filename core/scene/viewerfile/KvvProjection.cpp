/*
 * Writes a mesh's projections as a table of variable-length entries and reads such a table back
 * into plain records. Both directions go entry by entry: the kind byte comes first and decides
 * whether parameters, placement and angle follow. Entries carry no length of their own, so writer
 * and reader must agree on each field and its order, or the reader loses its place. Only the
 * reader takes a format version; the writer has a single layout, that of version 8 and later.
 */
#include "core/scene/viewerfile/KvvProjection.h"

#include <algorithm>

#include "core/scene/projection/PrjCube.h"
#include "core/scene/projection/PrjCylinder.h"
#include "core/scene/projection/PrjPlane.h"
#include "core/scene/projection/PrjSphere.h"
#include "core/scene/viewerfile/KvvMatrix.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"

namespace {

// GetKind alone picks the cast, so the kind must match the object's class. A kind without a case
// adds no bytes. ReadParams expects the fields in this order.
void WriteParams(CArchive& ar, const CProjection& projection) {
  switch (projection.GetKind()) {
    case kPrjKindPlane: {
      const auto& plane = static_cast<const CPrjPlane&>(projection);
      ar << static_cast<float>(plane.m_width) << static_cast<float>(plane.m_height) << plane.m_reserved
         << plane.m_frontOnly << static_cast<float>(plane.m_depth);
      break;
    }
    case kPrjKindCube: {
      const auto& cube = static_cast<const CPrjCube&>(projection);
      ar << static_cast<float>(cube.m_width) << static_cast<float>(cube.m_height)
         << static_cast<float>(cube.m_threshold);
      break;
    }
    case kPrjKindCylinder: {
      const auto& cylinder = static_cast<const CPrjCylinder&>(projection);
      ar << static_cast<float>(cylinder.m_height) << static_cast<float>(cylinder.m_arc);
      break;
    }
    case kPrjKindSphere: {
      const auto& sphere = static_cast<const CPrjSphere&>(projection);
      ar << static_cast<float>(sphere.m_vAngle) << static_cast<float>(sphere.m_hAngle);
      break;
    }
    default:
      break;
  }
}

// The bytes of a projection without parameters: its kind and texture index.
constexpr uint64_t kProjectionMinBytes = 3;
// Tables of this format version and later carry the plane's two bytes and
// depth limit, and keep the angle.
constexpr uint8_t kVersionPlaneLimits = 8;

// A plane gives five values whatever the version: 800 x 1200 from version 7 becomes 800, 1200, 1,
// 1, 600.
std::vector<float> ReadParams(CArchive& ar, uint8_t kind, uint8_t version) {
  const auto floats = [&](int n) {
    std::vector<float> values(static_cast<size_t>(n));
    for (float& v : values) ar >> v;
    return values;
  };
  switch (kind) {
    case kPrjKindPlane: {
      std::vector<float> values = floats(2);
      uint8_t reserved = 1;
      uint8_t frontOnly = 1;
      // Older tables: the depth limit is half the larger side.
      float depth = std::max(values[0], values[1]) / 2.0f;
      // The defaults above stand when the table lacks these six bytes; reading them from an older
      // table would eat into the placement.
      if (version >= kVersionPlaneLimits) ar >> reserved >> frontOnly >> depth;
      values.insert(values.end(), {static_cast<float>(reserved), static_cast<float>(frontOnly), depth});
      return values;
    }
    case kPrjKindCube:
      return floats(3);
    case kPrjKindCylinder:
    case kPrjKindSphere:
      return floats(2);
    default:
      return {};
  }
}

}  // namespace

void WriteKvvProjections(CArchive& ar, const std::vector<const CProjection*>& projections,
                         const std::function<int16_t(const CTexture*)>& textureIndex) {
  ar << static_cast<int16_t>(projections.size());
  for (const CProjection* projection : projections) {
    ar << projection->GetKind() << textureIndex(projection->GetTexture());
    // A fixed projection ends here, after three bytes; the reader stops at the same point.
    if (projection->GetKind() == kPrjKindFixed) continue;
    WriteParams(ar, *projection);
    WriteKvvMatrix(ar, projection->GetMatrix(), kKvvMatrixPlacement);
    ar << static_cast<float>(projection->m_angle);
  }
}

std::vector<KvvProjectionRecord> ReadKvvProjections(CArchive& ar, uint8_t version) {
  int16_t count = 0;
  ar >> count;
  if (count <= 0) return {};
  // Checked before the records are allocated. An intact table passes, as no entry is shorter: a
  // count of 4 needs at least 12 bytes left.
  if (static_cast<uint64_t>(count) * kProjectionMinBytes > ar.Remaining())
    throw CArchiveException(CArchiveException::endOfFile);
  std::vector<KvvProjectionRecord> records(static_cast<size_t>(count));
  for (KvvProjectionRecord& record : records) {
    ar >> record.kind >> record.textureIndex;
    // Kind and index are already in the record, so the reset puts back 0 and -1. The next entry is
    // read straight after the index.
    if (record.kind < kPrjKindPlane || record.kind > kPrjKindFixed) {
      // A kind this reader does not know: the entry stays empty.
      record = KvvProjectionRecord();
      continue;
    }
    if (record.kind == kPrjKindFixed) continue;
    record.params = ReadParams(ar, record.kind, version);
    record.placement = ReadKvvMatrix(ar, kKvvMatrixPlacement);
    float angle = 0.0f;
    // Read in every version to reach the next entry, even where the value is then dropped.
    ar >> angle;
    if (version >= kVersionPlaneLimits) record.angle = angle;
  }
  return records;
}
