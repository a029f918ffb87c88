#pragma once

#include "platform/os/GlobalMemory.h"

class CAttach;
class CContainer;
class CMaterial;
class CModelDoc;
class CParts;
class CTexture;

// Dragging a material (質感) or a pattern (模様) over the model, driven by the
// events 1 begin, 4 the item moves over the pointer target (the host's
// pre-selection), 8 drop and 99 end. The panel under the pointer shows the
// item while it is dragged; dropping commits it. A material over a surface
// shape (a placement of one under the pointer) goes on the shape's faces. The item stays the host's:
// the document keeps its own copy, or an equal item it already has.
int AttachMaterialTool(CModelDoc* doc, const CMaterial* material, int event);
int AttachTextureTool(CModelDoc* doc, const CTexture* pattern, int event);

// Pastes a material or pattern from a clipboard block onto a panel as one
// undoable step; 1 when it was set. Mode 5 only answers that the data is
// there. A block that does not read throws the archive's exception before
// anything changes.
int PasteMaterialOnPanel(CModelDoc* doc, CContainer* panel, const HGLOBAL& data, int mode);
int PasteTextureOnPanel(CModelDoc* doc, CContainer* panel, const HGLOBAL& data, int mode);

// The surface shape (加工面) that the placement places, or null.
CParts* ShapeOf(const CAttach& placement);
// Pastes a material from a clipboard block onto every face of a surface
// shape as one undoable step, as PasteMaterialOnPanel does on a panel.
int PasteMaterialOnShape(CModelDoc* doc, CParts* shape, const HGLOBAL& data, int mode);
