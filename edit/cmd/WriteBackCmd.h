#pragma once

#include <memory>

#include "edit/doc/EditCmd.h"

class CAttach;
class CParts;

// An edited copy of a placed part written back into the document whose
// part holds it: the copy joins that part's child parts and takes the place
// of the source part in one attachment, or in every attachment that places
// the source part.
class CWriteBackCmd : public CEditCmd {
 public:
  // `attach` null applies to every attachment of the source part.
  CWriteBackCmd(CAttach* attach, CParts* source, std::unique_ptr<CParts> edited);
  ~CWriteBackCmd() override;

  int Do(CEditMng* doc) override;
  int Undo(CEditMng* doc) override;
  int Redo(CEditMng* doc) override;

 private:
  void Switch(CEditMng* doc, CParts* from, CParts* to);

  CAttach* m_attach;
  CParts* m_source;
  CParts* m_edited;                 // in the holding part's child parts once done
  std::unique_ptr<CParts> m_owned;  // the copy until Do hands it over
  CEditMng* m_holder = nullptr;
};
