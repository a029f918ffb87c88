#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry/primitives/Quad.h"
#include "edit/doc/EditCmd.h"

class CAtcPnl;

// An attach surface moved along its normal to a new offset.
class CAtcPnlMovCmd : public CEditCmd {
 public:
  // The marker moved to v, clamped to its limits: an extra surface stays
  // between its depth and 0, and one linked to another surface may go
  // deeper by that surface's offset less a step.
  static std::unique_ptr<CAtcPnlMovCmd> Make(CEditMng* doc, CAtcPnl* marker, double v);

  CAtcPnlMovCmd(CAtcPnl* marker, double oldOffset, double newOffset)
      : m_marker(marker), m_oldOffset(oldOffset), m_newOffset(newOffset) {}
  bool Changes() const;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  void Apply(CEditMng* doc, double offset, const char* text);

  CAtcPnl* m_marker;
  double m_oldOffset;
  double m_newOffset;
};

// The part's attach-area mode (0 automatic, 1 fixed, 2 maximum) changed;
// leaving the fixed mode keeps the main surface's fixed panel for undo.
class CAtcModeCmd : public CEditCmd {
 public:
  CAtcModeCmd(CEditMng* doc, uint8_t newMode);
  int Do(CEditMng* doc) override;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  void Apply(CEditMng* doc, uint8_t mode, const char* text);

  uint8_t m_oldMode;
  uint8_t m_newMode;
  CQuad3D m_savedQuad;
};

namespace edt {

inline constexpr char kInfoSurfaceMove[] = "【設置面の移動】 ";
inline constexpr uint8_t kAttachModeFixed = 1;
inline constexpr uint8_t kAttachModeCount = 3;

}  // namespace edt
