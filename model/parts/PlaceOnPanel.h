#pragma once

class CAttach;
class CModelDoc;

// Places a placement again on the panel that carries it: the panel's outline
// normal (turned up or down for a part that hangs or reaches the ceiling)
// at the placement point, along the outline on a beam face; the attached
// element sets itself up on it, the panels it cuts rebuild and the rooms are
// refreshed. 1 when the element accepted the placement; 0, nothing changed,
// for a placement without element or without a panel carrier.
int PlaceOnPanel(CModelDoc* doc, CAttach* attach);
