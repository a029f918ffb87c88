#pragma once

#include <memory>

#include "model/props/PrpRec.h"
#include "platform/os/GlobalMemory.h"

class CMaterial;

// 【質感の設定変更】: a document material takes the values of an edited copy.
// The record keeps the target's values before the change (saved) and the
// values applied (new); each of the three owns its own sample picture.
// Discarding the record leaves the target as it is: after an undo it holds
// the saved values already, and what changed it since (the defaults dialogs)
// must stay.
class CMtlPrpRec : public CPrpRec {
 public:
  // Saved becomes a copy of the target; the new material takes the target's
  // document.
  CMtlPrpRec(CMaterial* target, std::unique_ptr<CMaterial> newValues);
  ~CMtlPrpRec() override;

  void Do(CModelDoc* doc) override;
  int Undo(CModelDoc* doc) override;
  int Redo(CModelDoc* doc) override;

  CMaterial* m_pTarget;  // a material of the document; not owned
  std::unique_ptr<CMaterial> m_saved;
  std::unique_ptr<CMaterial> m_new;

 private:
  // The target takes the values and a copy of the sample picture.
  void Take(const CMaterial& values);
};

// The material takes the edited values as one undoable record and is queued
// for a tree update; 0, the edited copy deleted, when it looks the same.
int ChangeMaterial(CModelDoc* doc, CMaterial* material, std::unique_ptr<CMaterial> edited);
// The property command of a material edited by the host's dialog: 0 without
// an edited copy, else ChangeMaterial.
int OpenMaterialPrp(CModelDoc* doc, CMaterial* material, std::unique_ptr<CMaterial> edited);
// Pastes clipboard material data into the material: 0 without data or
// target; 1 in the query mode (5); otherwise ChangeMaterial with the data.
// Damaged data throws the archive's exception and changes nothing.
int PasteMaterial(CModelDoc* doc, CMaterial* material, const HGLOBAL& data, int mode);

inline constexpr int kPasteQuery = 5;
