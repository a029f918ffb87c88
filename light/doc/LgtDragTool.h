#pragma once

#include <memory>

class CLgtPanel;
class CLgtUndoRec;
class CLightDoc;
class CMaterial;
class CTexture;

// Event codes of the material and texture drag tools.
inline constexpr int kDragStart = 1;
inline constexpr int kDragOver = 4;  // the element under the pointer changed
inline constexpr int kDragDrop = 8;
inline constexpr int kDragEnd = 99;  // the tool ends or is cancelled

// One event of the material or texture drag tool. `pending` holds the
// preview shown on the panel under the pointer; a drop does it onto the
// stack. 1 when a preview was made, committed or reverted, else 0.
int DragMaterial(CLightDoc& doc, std::unique_ptr<CLgtUndoRec>& pending, CMaterial* material, int code);
int DragTexture(CLightDoc& doc, std::unique_ptr<CLgtUndoRec>& pending, CTexture* texture, int code);

// A pasted material or texture onto a panel: 0 when the panel already shows
// it (status text and nothing else), else a done set record and 1.
int PasteMaterial(CLightDoc& doc, CLgtPanel* panel, std::unique_ptr<CMaterial> material);
int PasteTexture(CLightDoc& doc, CLgtPanel* panel, std::unique_ptr<CTexture> texture);
