/*
 * Maps value slots to view properties and points, and tracks which toolbar tool fills each slot.
 * Focus moves are looked up in ordered tables against the tools bound at that moment, so the same
 * tables serve pages with different fields. Apart from the bindings, each point has one optional
 * context string: NoteTypedPoint sets or clears it, CarryTyped renames it and KeepsTyped compares
 * against it.
 */
#include "shell/modelling/ValueSlots.h"

#include <algorithm>

namespace {

using S = ValueSlot;

// The point (0 start, 1 end) the slot is a coordinate of.
std::optional<std::size_t> PointOf(ValueSlot slot) {
  const std::span<const ValueSlot> point = PointSlotsOf(slot);
  // Must come before front(), which is undefined on an empty span.
  if (point.empty()) return std::nullopt;
  return point.front() == S::ValueX0 ? 0 : 1;
}

}  // namespace

const char* SlotProperty(ValueSlot slot) {
  switch (slot) {
    case S::Value:
      return "Value";
    case S::ValueX0:
      return "ValueX0";
    case S::ValueY0:
      return "ValueY0";
    case S::ValueZ0:
      return "ValueZ0";
    case S::ValueX1:
      return "ValueX1";
    case S::ValueY1:
      return "ValueY1";
    case S::ValueZ1:
      return "ValueZ1";
    case S::ValueMsr:
      return "ValueMsr";
    case S::ValueAgl:
      return "ValueAgl";
    default:
      return nullptr;
  }
}

std::span<const ValueSlot> PointSlotsOf(ValueSlot slot) {
  // Static, because the returned span points into these arrays after the call ends.
  static constexpr std::array<ValueSlot, 3> kStart = {S::ValueX0, S::ValueY0, S::ValueZ0};
  static constexpr std::array<ValueSlot, 3> kEnd = {S::ValueX1, S::ValueY1, S::ValueZ1};
  for (const auto& point : {std::span<const ValueSlot>(kStart), std::span<const ValueSlot>(kEnd)}) {
    if (std::find(point.begin(), point.end(), slot) != point.end()) return point;
  }
  return {};
}

// Leaves m_typedIn alone, so a point's kept typing outlasts the rebinding of its fields.
void CValueSlots::ClearPageSlots() {
  for (ValueSlot slot : {S::Value, S::Ent, S::ValueX0, S::ValueY0, S::ValueZ0, S::ValueX1, S::ValueY1, S::ValueZ1}) {
    Bind(slot, nullptr);
  }
}

template <std::size_t N>
CBarTool* CValueSlots::FirstMove(const CBarTool* tool, const std::array<Move, N>& moves) const {
  // Unbound slots hold null too, so a null tool would otherwise match one of them.
  if (tool == nullptr) return nullptr;
  for (const Move& move : moves) {
    if (Tool(move.from) == tool && Bound(move.to)) return Tool(move.to);
  }
  return nullptr;
}

CBarTool* CValueSlots::NextOf(const CBarTool* tool) const {
  // Order is priority among rules with the same `from`. From ValueY0 the focus goes to ValueX1 if
  // bound, else ValueZ0, else back to ValueX0; four bound wall fields thus cycle X0, Y0, X1, Y1,
  // X0.
  static constexpr std::array<Move, 7> kNext = {{{S::ValueX0, S::ValueY0},
                                                 {S::ValueY0, S::ValueX1},
                                                 {S::ValueY0, S::ValueZ0},
                                                 {S::ValueY0, S::ValueX0},
                                                 {S::ValueX1, S::ValueY1},
                                                 {S::ValueY1, S::ValueX0},
                                                 {S::ValueZ0, S::ValueX0}}};
  return FirstMove(tool, kNext);
}

CBarTool* CValueSlots::PreviousOf(const CBarTool* tool) const {
  // From ValueX0 the last bound coordinate is wanted, so ValueZ0 and ValueY1 are tried before
  // ValueY0.
  static constexpr std::array<Move, 7> kPrevious = {{{S::ValueX0, S::ValueZ0},
                                                     {S::ValueX0, S::ValueY1},
                                                     {S::ValueX0, S::ValueY0},
                                                     {S::ValueY0, S::ValueX0},
                                                     {S::ValueX1, S::ValueY0},
                                                     {S::ValueY1, S::ValueX1},
                                                     {S::ValueZ0, S::ValueY0}}};
  return FirstMove(tool, kPrevious);
}

void CValueSlots::NoteTypedPoint(ValueSlot slot, bool waiting, const std::string& context) {
  const std::optional<std::size_t> point = PointOf(slot);
  if (!point) return;
  // One context covers the whole point: a call with `waiting` false clears it whichever coordinate
  // set it.
  m_typedIn[*point] = waiting ? std::optional<std::string>(context) : std::nullopt;
}

void CValueSlots::CarryTyped(const std::string& from, const std::string& to) {
  for (std::optional<std::string>& context : m_typedIn) {
    // A point with no context equals no string, not even an empty `from`, so it stays clear.
    if (context == from) context = to;
  }
}

bool CValueSlots::KeepsTyped(ValueSlot slot, const std::string& context) const {
  const std::optional<std::size_t> point = PointOf(slot);
  return point && m_typedIn[*point] == context;
}
