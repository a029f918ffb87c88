#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/os/DocHandles.h"

class CEditCmd;
class CEditMng;

// The engine's open documents: the current one, and the command an
// interactive tool is building in it.
struct CEditRegistry {
  CEditRegistry();
  ~CEditRegistry();
  CEditRegistry(const CEditRegistry&) = delete;
  CEditRegistry& operator=(const CEditRegistry&) = delete;

  // Makes the listed document current, parking the pending command of the
  // one current before and taking up the document's own.
  void MakeCurrent(CEditMng* doc);

  std::vector<std::unique_ptr<CEditMng>> docs;  // open documents, in order of creation
  CEditMng* current = nullptr;
  int32_t nextId = 0;
  std::unique_ptr<CEditCmd> pending;  // the command an interactive tool is building
};

CEditRegistry& EditRegistry();

// The open documents as the handles find them.
orv::DocHandles<CEditMng, CEditCmd> EditDocs();
