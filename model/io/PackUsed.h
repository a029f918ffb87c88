#pragma once

#include "core/scene/parts/PartsPack.h"
#include "core/scene/surface/Material.h"
#include "core/scene/surface/Texture.h"

class CModelDoc;

// The document's parts, materials and textures as CPackUsedScope found
// them: the positions still listed and the items set aside meanwhile.
struct CModelUsedLists {
  CPackedList<CParts> parts;
  CPackedList<CMaterial> materials;
  CPackedList<CTexture> textures;
};

// Reduces the document's lists to the items in use for its lifetime, and
// gives every item back at the end, also when the work in between throws.
class CPackUsedScope {
 public:
  explicit CPackUsedScope(CModelDoc& doc);
  ~CPackUsedScope();
  CPackUsedScope(const CPackUsedScope&) = delete;
  CPackUsedScope& operator=(const CPackUsedScope&) = delete;

 private:
  CModelDoc& m_doc;
  CModelUsedLists m_saved;
};
