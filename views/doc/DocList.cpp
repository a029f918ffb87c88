#include "views/doc/DocList.h"

#include <algorithm>
#include <utility>

#include "views/doc/ViewDoc.h"
#include "views/module/ModuleDocuments.h"

namespace {

// The module's start and end reach the list through this.
class ModuleDocuments final : public CModuleDocuments {
 public:
  void Reset() override { ResetDocumentGlobals(); }
  void DestroyAll() override { DestroyAllDocuments(); }
};

}  // namespace

DocumentGlobals& Documents() {
  static ModuleDocuments module;
  static DocumentGlobals globals = [] {
    CModuleDocuments::Installed() = &module;
    return DocumentGlobals{};
  }();
  return globals;
}

void AddDocument(CViewDoc* document) { Documents().documents.push_back(document); }

void RemoveDocument(CViewDoc* document) {
  DocumentGlobals& globals = Documents();
  std::erase(globals.documents, document);
  // A pointer to a destroyed document must not be handed out again.
  if (globals.active == document) {
    globals.active = nullptr;
  }
}

CViewDoc* FindDocument(const std::string& name, int kind, int id) {
  for (CViewDoc* document : Documents().documents) {
    if (document->GetKind() == kind && document->m_id == id && document->m_name == name) {
      return document;
    }
  }
  return nullptr;
}

int ResetDocumentGlobals() {
  Documents().active = nullptr;
  Documents().elementTree = nullptr;
  return 1;
}

CViewDoc* TakeActiveDocument() { return std::exchange(Documents().active, nullptr); }

int DestroyAllDocuments() {
  std::vector<CViewDoc*>& documents = Documents().documents;
  while (!documents.empty()) {
    CViewDoc* document = documents.front();
    delete document;
    // The destructor leaves the list; make sure, so the loop ends.
    std::erase(documents, document);
  }
  return 1;
}
