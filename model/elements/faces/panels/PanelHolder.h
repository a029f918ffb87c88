#pragma once

#include <cstddef>
#include <vector>

class CContainer;
class CSlp;
class CTreeElm;
class CVector3D;

// What a panel asks of the element that holds it: a room (the side panels of
// its loops), a room's floor or ceiling plate (its surfaces) or a beam (its
// faces). The panels stand below the elements that hold them and reach them
// only through this.
class CPanelHolder {
 public:
  virtual ~CPanelHolder() = default;

  // The element the model tree shows as the holder: a plate names its room
  // (null while it has none).
  virtual CTreeElm* GetHolderElement() = 0;
  // The panels the holder stands for when a panel's data is handed over: a
  // room's faces and surfaces.
  virtual void GetHeldPanels(std::vector<CContainer*>& /*panels*/) const {}
  // Takes the panel off the holder's list without deleting it.
  virtual void RemovePanel(const CContainer* /*panel*/) {}
  // The surface across the room from the panel (a floor's ceiling, a
  // ceiling's floor) whose outline, seen on the plan, holds the point; null
  // when there is none.
  virtual CContainer* FindFacingPanel(const CContainer& /*panel*/, const CVector3D& /*point*/) { return nullptr; }

  // A room: the floor and ceiling sections its side panels stand between,
  // whether it is the outer room, and the note that a side panel's mesh
  // changed (its mouldings are rebuilt).
  virtual const CSlp* GetFloorSection() const { return nullptr; }
  virtual const CSlp* GetCeilingSection() const { return nullptr; }
  virtual bool IsOuter() const { return false; }
  virtual void OnPanelMeshBuilt() {}
};

// A panel's pointer to its holder, typed as the holder's own class for the
// code above the panels (where that class is complete) and as the interface
// for the panels themselves (Get).
template <typename Holder>
class CHolderPtr {
 public:
  CHolderPtr() = default;
  CHolderPtr(std::nullptr_t) {}
  CHolderPtr(CPanelHolder* holder) : m_pHolder(holder) {}

  operator Holder*() const { return static_cast<Holder*>(m_pHolder); }
  Holder* operator->() const { return static_cast<Holder*>(m_pHolder); }
  Holder& operator*() const { return *static_cast<Holder*>(m_pHolder); }
  CPanelHolder* Get() const { return m_pHolder; }

 private:
  CPanelHolder* m_pHolder = nullptr;
};

// The element a panel belongs to: the room whose loop holds a wall, column or
// room-side panel, the room of a floor or ceiling surface, the beam of a beam
// face; null for a panel that no room or beam holds.
CTreeElm* PanelHolder(const CContainer& panel);
