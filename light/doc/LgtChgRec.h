#pragma once

#include <memory>

#include "light/doc/LgtStatus.h"
#include "light/doc/LgtUndoRec.h"

class CMaterial;
class CTexture;

// New values for one of the document's materials, keeping the old ones.
class CLgtMtlChgRec : public CLgtUndoRec {
 public:
  CLgtMtlChgRec(CMaterial* target, std::unique_ptr<CMaterial> values);
  ~CLgtMtlChgRec() override;
  void Do(CLightDoc* doc) override;
  int Undo(CLightDoc* doc) override;
  int Redo(CLightDoc* doc) override;

  CMaterial* target = nullptr;
  std::unique_ptr<CMaterial> oldValues;
  std::unique_ptr<CMaterial> newValues;

 private:
  void Take(CLightDoc* doc, const CMaterial& values, ChangeStep step);
};

// New values for one of the document's textures. The texture pictures move:
// the target shows the picture of the values it holds, the other copy keeps
// the other picture.
class CLgtTxtChgRec : public CLgtUndoRec {
 public:
  CLgtTxtChgRec(CTexture* target, std::unique_ptr<CTexture> values);
  ~CLgtTxtChgRec() override;
  void Do(CLightDoc* doc) override;
  int Undo(CLightDoc* doc) override;
  int Redo(CLightDoc* doc) override;

  CTexture* target = nullptr;
  std::unique_ptr<CTexture> oldValues;
  std::unique_ptr<CTexture> newValues;
  double gamma = 1.0;  // the brightness curve the new values carry

 private:
  // The target takes the values and the picture of `from`; `keeper`, the
  // other copy, keeps the picture the target showed.
  void Take(CLightDoc* doc, CTexture& from, CTexture& keeper, ChangeStep step);
};

// Both return 0, deleting the values, when they equal the target's; else
// they do a change record and return 1.
int ChangeMaterial(CLightDoc& doc, CMaterial* target, std::unique_ptr<CMaterial> values);
int ChangeTexture(CLightDoc& doc, CTexture* target, std::unique_ptr<CTexture> values);
