#pragma once

#include <string>
#include <vector>

class CViewDoc;

// Hears when the module's active document changes: the element tree control,
// which then shows the tree of the new active document.
class CActiveDocListener {
 public:
  virtual void ActiveDocumentChanged() = 0;

 protected:
  ~CActiveDocListener() = default;
};

// The module's view documents in the order they were made, the document
// activated last and the element tree control that hears of activations.
struct DocumentGlobals {
  std::vector<CViewDoc*> documents;
  CViewDoc* active = nullptr;
  CActiveDocListener* elementTree = nullptr;
};
DocumentGlobals& Documents();

// Called by the documents themselves on construction and destruction; a
// document that leaves the list stops being the active one.
void AddDocument(CViewDoc* document);
void RemoveDocument(CViewDoc* document);

// The first document of this kind and id whose name is exactly `name`;
// null when there is none.
CViewDoc* FindDocument(const std::string& name, int kind, int id);
// No active document and no element tree control. Returns 1.
int ResetDocumentGlobals();
// The active document, which stops being active.
CViewDoc* TakeActiveDocument();
// Destroys every document in the list, each once, leaving it empty. Returns 1.
int DestroyAllDocuments();
