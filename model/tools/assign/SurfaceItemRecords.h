#pragma once

#include <memory>
#include <string>

#include "model/document/undo/UndoRec.h"

class CContainer;
class CMaterial;
class CTexture;

// A material (質感) set on a panel, which loses its pattern. The record holds
// its own copy of the material until committing hands it to the document's
// material list, or finds an equal one there that the panel takes instead.
class CMtlSetRec : public CUndoRec {
 public:
  // Shows the material on the panel at once.
  CMtlSetRec(CContainer* panel, std::unique_ptr<CMaterial> material);
  // A material the record appended and that is no longer alive leaves the
  // document's list.
  ~CMtlSetRec() override;

  void Do(CModelDoc* doc) override;
  // A record that was never committed only gives the panel its material and
  // pattern back.
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "質感の設定"; }

  int m_added = 0;
  CMaterial* m_pOldMtl;
  CTexture* m_pOldTxt;
  CMaterial* m_pNewMtl;
  CContainer* m_pPanel;

 private:
  void Show(CModelDoc* doc, bool shown);

  std::unique_ptr<CMaterial> m_owned;
};

// A pattern (模様) set on a panel. While the record is pending its copy of
// the pattern sits at the end of the document's texture list, so that it is
// drawn.
class CTxtSetRec : public CUndoRec {
 public:
  CTxtSetRec(CModelDoc* doc, CContainer* panel, std::unique_ptr<CTexture> pattern);
  ~CTxtSetRec() override;

  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "模様の設定"; }

  int m_added = 0;
  CTexture* m_pOldTxt;
  CTexture* m_pNewTxt;
  CContainer* m_pPanel;

 private:
  void Show(CModelDoc* doc, bool shown);
  // The pending copy leaves the texture list again.
  void TakeBack(CModelDoc* doc);

  std::unique_ptr<CTexture> m_owned;
};
