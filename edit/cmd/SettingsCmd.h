#pragma once

#include <memory>

#include "edit/doc/EditCmd.h"

class CElement;
class CLamp;
class CMaterial;
class CTexture;

// A material, texture or lamp of the part given new settings. The command
// holds an element of the same class with the settings that the target does
// not have at the moment: Do, Undo and Redo exchange them, pictures
// included, so the target keeps its identity (the shapes and the tree refer
// to it) and destroying the command frees only that element, never what the
// target uses, whether the command was done or not.
class CSettingsCmd : public CEditCmd {
 public:
  enum Kind { kMaterial, kTexture, kLamp };

  CSettingsCmd(Kind kind, CElement* target, std::unique_ptr<CElement> other);
  ~CSettingsCmd() override;

  int Do(CEditMng* doc) override;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  void Exchange(CEditMng* doc, int step);

  Kind m_kind;
  CElement* m_target;                 // of the part's arrays
  std::unique_ptr<CElement> m_other;  // the settings the target does not hold now
};

// Settings changes of a part's element to the given element, which the
// engine takes over in every case; 0 (and the element freed) when it equals
// the target.
namespace edt {

int ChangeMtl(CEditMng* doc, CMaterial* target, std::unique_ptr<CMaterial> material);
int ChangeTxt(CEditMng* doc, CTexture* target, std::unique_ptr<CTexture> texture);
int ChangeLmp(CEditMng* doc, CLamp* target, std::unique_ptr<CLamp> lamp);

}  // namespace edt
