#pragma once

#include <cstdint>

#include "core/scene/element/ElementType.h"

class CTreeInfo;

// Values of the alive byte. A dead element (deleted, undone or not yet valid)
// is absent everywhere: drawing, picking, tree updates and gathering skip it.
inline constexpr uint8_t kElementDead = 0;
inline constexpr uint8_t kElementAlive = 1;

// Root of every scene element: the category, type, sub-kind and alive bytes.
// Each concrete constructor sets them as its kind requires.
class CElement {
 public:
  CElement() = default;
  CElement(const CElement&) = default;
  // Copies the four bytes.
  CElement& operator=(const CElement&) = default;
  virtual ~CElement() = default;

  // The element's tree entry; null for an element that has none.
  virtual CTreeInfo* GetTreeInfo() { return nullptr; }
  virtual const CTreeInfo* GetTreeInfo() const { return nullptr; }

  // The element itself when type is 0 or its own type code, otherwise null.
  CElement* CheckType(int type);
  const CElement* CheckType(int type) const;

  bool IsAlive() const { return m_alive != kElementDead; }
  void SetAlive(bool alive) { m_alive = alive ? kElementAlive : kElementDead; }

  int8_t m_category = kCategoryUnk;
  int8_t m_type = kTypeUnk;
  uint8_t m_subKind = 0;  // meaning defined by each element kind
  uint8_t m_alive = kElementDead;
};
