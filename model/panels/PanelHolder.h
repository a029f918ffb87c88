#pragma once

class CContainer;
class CTreeElm;

// The element a panel belongs to: the room whose loop holds a wall, column or
// room-side panel, the room of a floor or ceiling surface, the beam of a beam
// face; null for a panel that no room or beam holds.
CTreeElm* PanelHolder(const CContainer& panel);
