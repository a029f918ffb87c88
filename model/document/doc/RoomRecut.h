#pragma once

#include <string>
#include <vector>

class CModelDoc;
class CRoom;
class CSlp;
class CTreeElm;

// The rooms cut their floor and ceiling surfaces from their sections again
// (their own, or the common ones where they have none): the surfaces they
// drop go to removed, the new ones, which take their finishes and what they
// carry, to added. Then the walls and columns take their heights from the
// sections, and the parts on the rooms' faces move up or down with the
// floor under them; those that no longer fit their faces go to removed too,
// a beam among them whole. Returns the text that tells of the parts no new
// surface takes (also shown at once), or "".
// Given sections, only the floors and ceilings that follow one are cut.
std::string RecutRooms(CModelDoc* doc, const std::vector<CRoom*>& rooms, std::vector<CTreeElm*>& removed,
                       std::vector<CTreeElm*>& added, const std::vector<const CSlp*>* sections = nullptr);
