#pragma once

#include <cstdint>
#include <memory>

#include "core/geometry/primitives/Vector.h"
#include "edit/doc/EditCmd.h"

class CStcBox;
class CStcBoxAry;

// A fixed area added at one coordinate of its axis.
class CStcAddCmd : public CEditCmd {
 public:
  // An area [v, v] in the set of the axis code (46, 47, 48); null (with the
  // refusal in the status text) outside the part's box or on another area.
  static std::unique_ptr<CStcAddCmd> Make(CEditMng* doc, uint8_t axisCode, double v);

  CStcAddCmd(uint8_t axisCode, double v) : m_axisCode(axisCode), m_value(v) {}
  double GetValue() const { return m_value; }
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  uint8_t m_axisCode;
  double m_value;  // the area's range is [v, v] whenever the command is done
};

// An edge of a fixed area moved along its axis.
class CStcMovCmd : public CEditCmd {
 public:
  static constexpr int32_t kStartEdge = 0;
  static constexpr int32_t kEndEdge = 1;

  // The area's edge moved to v (kept inside the box); null (with the
  // refusal in the status text) when it would pass the other edge or meet
  // another area.
  static std::unique_ptr<CStcMovCmd> Make(CEditMng* doc, CStcBox* area, int32_t edge, double v);

  CStcMovCmd(uint8_t axisCode, int32_t edge, int32_t index, double oldValue, double newValue)
      : m_axisCode(axisCode), m_edge(edge), m_index(index), m_oldValue(oldValue), m_newValue(newValue) {}
  bool Changes() const;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  void Apply(CEditMng* doc, double value, const char* text);

  uint8_t m_axisCode;
  int32_t m_edge;
  int32_t m_index;  // of the area in its set
  double m_oldValue;
  double m_newValue;
};

// A fixed area deleted; undoing adds an area of its range again.
class CStcDelCmd : public CEditCmd {
 public:
  // Removes the area at once.
  CStcDelCmd(CEditMng* doc, CStcBox* area);
  int Do(CEditMng* doc) override;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  uint8_t m_axisCode;
  CVector2D m_range;
};

namespace edt {

// Status headers of adding and moving a fixed area along the axis code.
const char* FixedAddHeader(uint8_t axisCode);
const char* FixedMoveHeader(uint8_t axisCode);
inline constexpr char kInfoFixedAddRefused[] = "固定領域を追加できない位置です";
inline constexpr char kInfoFixedMoveRefused[] = "固定領域を移動できない位置です";
// Takes the area dead out of its set and the part's ranges.
void RemoveFixedArea(CEditMng* doc, CStcBox* area);

}  // namespace edt
