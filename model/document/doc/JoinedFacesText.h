#pragma once

#include <string>

class CUndoRec;

// The walls and columns on whose sides a committed edit joined panels that
// wore finishes of their own apart (a junction went with a wall): one panel
// wears one finish, so the others' are gone until undo cuts the side again.
// Said after the tool's own text; empty when no finish went.
std::string JoinedFacesText(const CUndoRec& rec);
