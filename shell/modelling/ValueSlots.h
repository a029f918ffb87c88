#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

class CBarTool;

// The value slots of the modelling window: nine toolbar fields each bound to
// one value property of the views (named like the slot), three Enter buttons.
enum class ValueSlot : std::size_t {
  Value,
  ValueX0,
  ValueY0,
  ValueZ0,
  ValueX1,
  ValueY1,
  ValueZ1,
  ValueMsr,
  ValueAgl,
  Ent,
  EntMsr,
  EntAgl,
};

inline constexpr std::size_t kValueSlots = 12;

// The view property a value slot feeds (the slot's name); null for Enter slots.
const char* SlotProperty(ValueSlot slot);
// The x, y and z slots of the point (start or end) that the slot is a
// coordinate of; empty for the other slots.
std::span<const ValueSlot> PointSlotsOf(ValueSlot slot);

class CValueSlots {
 public:
  CBarTool* Tool(ValueSlot slot) const { return m_tools[static_cast<std::size_t>(slot)]; }
  void Bind(ValueSlot slot, CBarTool* tool) { m_tools[static_cast<std::size_t>(slot)] = tool; }
  bool Bound(ValueSlot slot) const { return Tool(slot) != nullptr; }
  // Empties the slots a band refresh binds anew (all but the measure slots).
  void ClearPageSlots();
  // Where Tab (forwards) or Shift+Tab moves the focus from the tool: the
  // bound tool of the next or previous coordinate; null when it stays.
  CBarTool* NextOf(const CBarTool* tool) const;
  CBarTool* PreviousOf(const CBarTool* tool) const;
  // Notes that the fields of the slot's point were typed into, one of them
  // holding no number (refused or still empty) when `waiting`: the views
  // then show none of the point's coordinates, and its fields keep what was
  // typed while the tool and selection they were typed for (`context`) stay.
  // Nothing for a slot that is no coordinate.
  void NoteTypedPoint(ValueSlot slot, bool waiting, const std::string& context);
  // Whether the fields of the slot's point keep what was typed in the context.
  bool KeepsTyped(ValueSlot slot, const std::string& context) const;
  // Moves the points kept for `from` to `to`: a value entry begun in a field
  // goes on with the typing it follows.
  void CarryTyped(const std::string& from, const std::string& to);

 private:
  // The first rule whose `from` slot holds the tool and whose `to` slot is bound.
  struct Move {
    ValueSlot from;
    ValueSlot to;
  };
  template <std::size_t N>
  CBarTool* FirstMove(const CBarTool* tool, const std::array<Move, N>& moves) const;

  std::array<CBarTool*, kValueSlots> m_tools{};
  // Per point (start, end): the context its fields keep their typing in.
  std::array<std::optional<std::string>, 2> m_typedIn;
};
