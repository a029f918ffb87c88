#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/primitives/Matrix.h"
#include "player/core/scene/KvvAnimation.h"
#include "player/core/scene/KvvDisplayStyle.h"
#include "player/core/scene/KvvElement.h"
#include "player/core/scene/KvvMaterial.h"
#include "player/core/scene/KvvTexture.h"

namespace kvv {

// A shape group of a part: its local transform, pivot frame and child groups,
// numbered with the part node that holds it.
class CShapeGroup : public CKvvTreeElm {
 public:
  CShapeGroup() : CKvvTreeElm(kCategoryPrt, kTypeGrp) {}

  // Numbers this group `first` and its children after it, depth first; returns the next free number.
  int32_t Number(int32_t first);
  // Null below this group's number, this group when equal, else the first
  // hit among the children searched from the last.
  CShapeGroup* Find(int32_t number);
  // The local transform times the parents' while they are shape groups.
  CMatrix3D GetWorldMatrix() const;
  // Whether other is this group or an ancestor up to and with the first that is no shape group.
  bool IsInChain(const CElement* other) const;
  // The first ancestor that is no shape group; null at a root.
  CShapeGroup* GetNonGroupParent() const;
  // Appends a child read for this group and makes this group its parent.
  CShapeGroup& AddChild();

  CMatrix3D local;  // placement in the parent's frame
  CMatrix3D pivot;
  std::vector<std::unique_ptr<CShapeGroup>> children;
  CShapeGroup* parent = nullptr;  // the group or part node holding this one; not owned
  int32_t number = -1;

 protected:
  CShapeGroup(uint8_t kindByte, uint8_t classByte) : CKvvTreeElm(kindByte, classByte) {}
};

// The first hit of Find over root groups in order, or null.
CShapeGroup* FindInList(const std::vector<std::unique_ptr<CShapeGroup>>& list, int32_t number);

struct CParts;

// A part placed with its own transform; part is null when the number named no
// part. Its display mode and transparency byte hide or fade it.
struct CPartsRef : CKvvTreeElm {
  static constexpr uint8_t kShown = kDisplayShown;
  static constexpr uint8_t kHidden = kDisplayHidden;
  CPartsRef() : CKvvTreeElm(kCategoryAnm, 0) {}
  int32_t number = 0;
  int32_t partNumber = 0;
  CMatrix3D placement;
  bool animated = false;
  const CParts* part = nullptr;
};

// A part node: a shape group whose children are the part's root groups, with
// its materials, textures, sub-parts, references, animation and display style.
struct CParts : CShapeGroup {
  CParts() : CShapeGroup(kCategoryAnm, kTypePrt) {}
  int32_t partNumber = 0;
  std::vector<std::unique_ptr<CMaterial>> materials;
  std::vector<std::unique_ptr<CTexture>> textures;
  std::vector<std::unique_ptr<CParts>> parts;
  std::vector<CPartsRef> references;
  std::unique_ptr<CAnimSet> animations;
  uint8_t styleByte = 0;
  bool hasStyle = false;
  COpenGLInfo style;
};

// Gives every alive part the next number, with its sub-parts right after it
// when recursive; returns the next free number.
int32_t NumberParts(std::vector<std::unique_ptr<CParts>>& parts, int32_t first, bool recursive);
// The alive part of a number, searched from the last entry, within sub-parts when recursive; null when none.
CParts* FindPart(const std::vector<std::unique_ptr<CParts>>& parts, int32_t number, bool recursive);
// Merges the animations of every part and sub-part into the set, camera
// flights only with withCamera; true when any animation was merged.
bool BindAnimations(const std::vector<std::unique_ptr<CParts>>& parts, CAnimSet& set, bool withCamera);

}  // namespace kvv
