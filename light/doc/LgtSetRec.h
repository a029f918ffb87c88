#pragma once

#include <cstdint>

#include "light/doc/LgtUndoRec.h"

class CLgtPanel;
class CLightDoc;
class CMaterial;
class CTexture;

// Gives the panel a texture and a material. A lit panel's mesh then
// reflects by them when they differ in value from those it had, and the
// mirror groups follow a panel that became or stopped being a mirror.
void SetPanelLook(CLightDoc& doc, CLgtPanel& panel, CMaterial* material, CTexture* texture);

// A material put on a panel (dropped or pasted). Until it is done the record
// is a preview: newMaterial is the caller's material shown on the panel.
// Done, newMaterial is the document's own: an equal one already held, or a
// copy appended to the document's materials (added).
class CLgtMtlSetRec : public CLgtUndoRec {
 public:
  CLgtMtlSetRec(CLgtPanel* panel, CMaterial* material);
  ~CLgtMtlSetRec() override;
  void Do(CLightDoc* doc) override;
  int Undo(CLightDoc* doc) override;
  int Redo(CLightDoc* doc) override;
  // Shows the new material on the panel without texture.
  void Show(CLightDoc& doc);
  // Gives the panel its old texture and material back.
  void Revert(CLightDoc& doc);

  int32_t added = 0;
  CMaterial* oldMaterial = nullptr;
  CTexture* oldTexture = nullptr;
  CMaterial* newMaterial = nullptr;
  CLgtPanel* panel = nullptr;

 private:
  CLightDoc* m_document = nullptr;  // set once done
};

// A texture put on a panel, as the material record; the panel's material stays.
class CLgtTxtSetRec : public CLgtUndoRec {
 public:
  CLgtTxtSetRec(CLgtPanel* panel, CTexture* texture);
  ~CLgtTxtSetRec() override;
  void Do(CLightDoc* doc) override;
  int Undo(CLightDoc* doc) override;
  int Redo(CLightDoc* doc) override;

  int32_t added = 0;
  CTexture* oldTexture = nullptr;
  CTexture* newTexture = nullptr;
  CLgtPanel* panel = nullptr;

 private:
  CLightDoc* m_document = nullptr;
};
