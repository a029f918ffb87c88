#pragma once

#include <memory>

#include "model/props/PrpRec.h"
#include "platform/os/GlobalMemory.h"

class CTexture;

// 【模様の設定変更】: a document texture takes the values and pictures of an
// edited copy, as materials do (CMtlPrpRec). Each of the three textures owns
// its own pictures: the edited copy's pictures already carry its colour
// correction, so undo and redo only hand pictures over and never correct
// them again. Every panel showing the texture rebuilds its mesh.
class CTxtPrpRec : public CPrpRec {
 public:
  CTxtPrpRec(CTexture* target, std::unique_ptr<CTexture> newValues);
  ~CTxtPrpRec() override;

  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;

  CTexture* m_pTarget;  // a texture of the document; not owned
  std::unique_ptr<CTexture> m_saved;
  std::unique_ptr<CTexture> m_new;
  double m_gamma = 1.0;  // the colour correction the new pictures carry

 private:
  // The target takes the values and copies of both pictures.
  void Take(const CTexture& values);
  void RebuildPanels(CModelDoc* doc) const;
};

// The texture takes the edited values as one undoable record; 0, the edited
// copy deleted, when it looks the same (a copy with a colour correction
// never does).
int ChangeTexture(CModelDoc* doc, CTexture* texture, std::unique_ptr<CTexture> edited);
// The property command of a texture edited by the host's dialog: 0 without
// an edited copy; else the copy, with its gamma, goes to ChangeTexture.
int OpenTexturePrp(CModelDoc* doc, CTexture* texture, std::unique_ptr<CTexture> edited);
// Pastes clipboard texture data into the texture: 0 without data or target;
// 1 in the query mode (5); otherwise ChangeTexture with the data. Damaged
// data throws the archive's exception and changes nothing.
int PasteTexture(CModelDoc* doc, CTexture* texture, const HGLOBAL& data, int mode);
