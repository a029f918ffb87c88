#pragma once

#include <array>
#include <cstdint>

#include "core/scene/element/TreeElm.h"

class CModelContext;

// Base of walls, columns and rooms: four status bytes, an element number and
// the owning model document. The building elements give them their meaning.
class CStructElm : public CTreeElm {
 public:
  static constexpr int kStatusCount = 4;
  // Status byte that withdraws a wall or column: it stays alive in memory but
  // takes no part in the structure while an undo record keeps it.
  static constexpr int kStatusWithdrawn = 2;
  static constexpr int32_t kNoNumber = -1;

  CStructElm() = default;
  CStructElm(const CStructElm&) = default;
  CStructElm& operator=(const CStructElm&) = default;
  ~CStructElm() override = default;

  bool IsWithdrawn() const { return m_status[kStatusWithdrawn] != 0; }
  void SetWithdrawn(bool withdrawn) { m_status[kStatusWithdrawn] = withdrawn ? 1 : 0; }

  std::array<uint8_t, kStatusCount> m_status{};
  int32_t m_number = kNoNumber;
  CModelContext* m_pDoc = nullptr;  // the document, set by the element's creator; not owned
};
