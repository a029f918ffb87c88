#pragma once

#include <memory>

#include "platform/os/GlobalMemory.h"

class CContainer;
class CModelDoc;
class CPC;
class CParts;
class CPrtAtcRec;

// Dragging a library part over the model, driven by the events 1 begin, 4
// the part moves over the pointer target (the host's pre-selection and
// cursor point), 8 drop and 99 end. The part is shown attached to the wall,
// floor, ceiling or beam surface under the pointer; dropping commits it.
int AttachPartTool(CModelDoc* doc, CParts* part, int event);
// The placement of the part under the pointer in place of the pending one,
// applied: at the cursor on the surface pre-selected, or where the pointer
// met the face of the placed part pre-selected; null with the failure text
// where the part cannot go.
std::unique_ptr<CPrtAtcRec> BuildPartAttachRecord(CModelDoc* doc, CParts* part);

// Pastes a part from a clipboard block onto the panel as one undoable step:
// at the pointer's point on the panel's plane, or without a pick context at
// the middle of its outline. Mode 5 only answers that the data is there. A
// block that does not read throws the archive's exception before anything
// changes.
int PastePartOnPanel(CModelDoc* doc, CContainer* panel, const HGLOBAL& data, CPC* pc, int mode);
