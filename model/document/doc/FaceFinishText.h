#pragma once

#include <string>
#include <vector>

class CModelDoc;
class CTrmPnl;
class CUndoRec;

// What the status bar says of wall and column faces whose finishes a
// committed edit took away, after the tool's own text; each is empty when
// no finish went, and undo brings every one back.

// The walls and columns on whose sides the edit joined panels that wore
// finishes of their own apart (a junction went with a wall): one panel
// wears one finish, so the others' are gone; and those whose finished piece
// no panel of its side stands on any longer (another wall's body covers it)
// or that a removed room held and no room holds now.
std::string JoinedFacesText(const CUndoRec& rec);

// The end faces of live walls that stand free and wear a finish a designer
// gave them.
std::vector<const CTrmPnl*> FinishedEnds(const CModelDoc& doc);

// The walls, still standing, whose finished end faces of before the edit it
// covered (another wall or a column now meets the end): the face and its
// finish come back when the end is free again.
std::string CoveredEndsText(const std::vector<const CTrmPnl*>& before);
