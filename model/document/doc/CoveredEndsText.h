#pragma once

#include <string>
#include <vector>

class CModelDoc;
class CTrmPnl;

// The end faces of live walls that stand free and wear a finish a designer
// gave them.
std::vector<const CTrmPnl*> FinishedEnds(const CModelDoc& doc);

// The walls, still standing, whose finished end faces of before an edit
// covered (another wall or a column now meets the end): the face and its
// finish come back when the end is free again, and with undo. Said after
// the tool's own text; empty when none was covered.
std::string CoveredEndsText(const std::vector<const CTrmPnl*>& before);
