#pragma once

class CAttach;
class CModelDoc;

// Places a placement again on the panel that carries it: the panel's outline
// normal (the placement stands plumb for a part that hangs from a ceiling or
// reaches up to one) at the placement point, along the outline on a beam
// face; the attached element sets itself up on it, the panels it cuts
// rebuild and the rooms are refreshed. 1 when the element accepted the placement; 0, nothing changed,
// for a placement without element or without a panel carrier.
int PlaceOnPanel(CModelDoc* doc, CAttach* attach);
