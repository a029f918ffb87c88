#pragma once

class CElement;
class CModelDoc;
class COleDataObject;
class CPC;

// Pastes what the data object (null: the clipboard) offers onto the target
// (null: the first selected element; a selected surface plane stands for
// its surface). A wall, beam, floor or ceiling surface takes a part, else a
// material, else a pattern; a material, pattern or camera of the lists
// takes the copied one's values. Mode 5 only answers whether a paste is
// possible. A block that does not read throws the archive's exception
// before anything changes.
int PasteOnElement(CModelDoc* doc, COleDataObject* data, CElement* target, CPC* pc, int mode);
