#pragma once

#include <memory>
#include <vector>

#include "core/scene/parts/Parts.h"

class CAttach;

// One list of a part as it was before it was reduced: which positions the
// part still lists, and the entries it does not, which are held here.
template <typename Element>
struct CPackedList {
  std::vector<bool> kept;
  std::vector<std::unique_ptr<Element>> dropped;
};

// Hands the entries that `keep` accepts, in order, to `append`, and keeps
// the others with their positions for RestorePackedList.
template <typename Element, typename Keep, typename Append>
CPackedList<Element> ReducePackedList(std::vector<std::unique_ptr<Element>> entries, Keep keep, Append append) {
  CPackedList<Element> saved;
  saved.kept.reserve(entries.size());
  for (auto& entry : entries) {
    const bool kept = entry != nullptr && keep(*entry);
    saved.kept.push_back(kept);
    if (kept) {
      append(std::move(entry));
    } else {
      saved.dropped.push_back(std::move(entry));
    }
  }
  return saved;
}

// Merges the kept entries (in order) and the dropped ones back into their
// original positions. Entries beyond what the positions account for go to
// the end rather than being lost.
template <typename Element, typename Append>
void RestorePackedList(CPackedList<Element>& saved, std::vector<std::unique_ptr<Element>> kept, Append append) {
  auto nextKept = kept.begin();
  auto nextDropped = saved.dropped.begin();
  for (const bool wasKept : saved.kept) {
    if (wasKept && nextKept != kept.end()) {
      append(std::move(*nextKept++));
    } else if (!wasKept && nextDropped != saved.dropped.end()) {
      append(std::move(*nextDropped++));
    }
  }
  for (; nextKept != kept.end(); ++nextKept) append(std::move(*nextKept));
  for (; nextDropped != saved.dropped.end(); ++nextDropped) append(std::move(*nextDropped));
  saved = {};
}

// The six lists of a part as PackPartsUsed found them, in their order. The
// part lists the items in use; everything else waits here for
// UnpackPartsUsed.
struct CPartsUsedLists {
  std::vector<CAttach*> attaches;  // the whole attachment list; the part keeps owning every entry
  CPackedList<CParts> children;
  CPackedList<CLamp> lamps;
  CPackedList<CMaterial> materials;
  CPackedList<CTexture> textures;
  CPackedList<CProjection> projections;
};

// Reduces the part's own lists, keeping order, to what a document needs of
// it: live attachments of its child parts and lamps, the live child parts
// and lamps they attach, and the live materials, textures and projections
// its shapes (those of its groups included) use. Child parts are left whole.
CPartsUsedLists PackPartsUsed(CParts& part);
// Gives the part back every list as it was, in its order, and leaves `saved`
// empty. The part's lists must be as PackPartsUsed left them.
void UnpackPartsUsed(CParts& part, CPartsUsedLists& saved);

// For the time of a write: packs a part whose pack flag is set, and at the
// end gives it its lists back and clears the flag, also when the write throws.
class CPartsPackScope {
 public:
  explicit CPartsPackScope(CParts& part);
  ~CPartsPackScope();
  CPartsPackScope(const CPartsPackScope&) = delete;
  CPartsPackScope& operator=(const CPartsPackScope&) = delete;

 private:
  CParts& m_part;
  std::unique_ptr<CPartsUsedLists> m_saved;
};
