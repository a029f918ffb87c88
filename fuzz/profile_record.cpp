// The profile of a section record as the document reader meets it: points,
// then segments, then faces. A damaged record must end in the archive's
// exception; a record that reads must link only into its own lists, copy,
// and write back to the bytes it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/geometry/primitives/VectorAry.h"
#include "core/scene/mesh/Profile.h"
#include "platform/io/Archive.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/MemFile.h"

namespace {

struct Profile {
  CVector3DAry points;
  CVtxList refs{&points};
  CVtxEdgeAry edges{&refs};
};

std::vector<uint8_t> StoreLists(const Profile& profile) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    profile.refs.Write(ar);
    profile.edges.Write(ar);
    ar.Close();
  }
  return file.Detach();
}

void CheckReadProfile(const Profile& profile, const uint8_t* listBytes, size_t listSize) {
  const std::vector<uint8_t> stored = StoreLists(profile);
  if (stored.size() != listSize || std::memcmp(stored.data(), listBytes, listSize) != 0) std::abort();
  Profile copy;
  copy.edges.Copy(profile.edges);
  for (int i = 0; i < copy.edges.GetSize(); ++i) copy.edges[i]->GetQuad();
  if (StoreLists(copy) != stored) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Profile profile;
  uint64_t listStart = 0;
  uint64_t listEnd = 0;
  try {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    ar >> profile.points;
    listStart = ar.GetPosition();
    profile.refs.Read(ar);
    profile.edges.Read(ar);
    listEnd = ar.GetPosition();
  } catch (const CArchiveException&) {
    return 0;
  }
  CheckReadProfile(profile, data + listStart, static_cast<size_t>(listEnd - listStart));
  return 0;
}
