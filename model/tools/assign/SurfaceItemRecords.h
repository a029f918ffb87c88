#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/document/undo/UndoRec.h"

class CContainer;
class CMaterial;
class CParts;
class CPolygon;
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

// A material (質感) set on every face of a surface shape (加工面: its plate
// and frames), which stands before its panel and covers the panel there.
// The shape keeps the material in its own list, as its faces' materials are
// kept and saved with it; the panel behind is left as it is.
class CShpMtlRec : public CUndoRec {
 public:
  // Shows the material on the shape's faces at once.
  CShpMtlRec(CParts* shape, std::unique_ptr<CMaterial> material);
  ~CShpMtlRec() override;

  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;
  std::string GetOperationName() const override { return "質感の設定"; }

  CParts* m_pShape;
  CMaterial* m_pNewMtl;
  std::vector<CPolygon*> m_faces;
  std::vector<CMaterial*> m_oldMtls;  // by face

 private:
  void Show(bool shown);

  std::unique_ptr<CMaterial> m_owned;  // until the shape's list takes it, and while undone
  int m_added = 0;                     // the shape's list took it, no equal one being there
};
