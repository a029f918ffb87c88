#pragma once

#include <string>

class CModelDoc;
class CUndoRec;

// What a committed edit did to the rooms that the user must be told, said
// after the tool's own text: the rooms it joined into one; the rooms it
// dropped (no new room took their place) that held anything the user gave
// them (a name, a finish, a section or settings of its own, parts), each
// with the parts taken out of it; the floors and ceilings of rooms formed
// anew whose finishes no room of their name wears any more, because a wall
// left them in a room of their own or no new surface took them; and the
// parts that no new floor or ceiling took. Empty when there is nothing to
// tell; undo brings back all of it.
std::string RoomChangeText(const CModelDoc& doc, const CUndoRec& rec);
