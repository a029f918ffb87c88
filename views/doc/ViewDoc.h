#pragma once

#include <string>

// The control module's document: one per open engine document, found by
// name in the module's document list, which it joins when constructed and
// leaves when destroyed. View documents are made with new; the module
// destroys those still open when it shuts down.
class CViewDoc {
 public:
  // Kinds.
  static constexpr int kModel = 1;
  static constexpr int kEdit = 2;
  static constexpr int kLight = 3;
  // The id of documents opened by name.
  static constexpr int kNoId = -1;

  CViewDoc(int kind, std::string name, int id = kNoId);
  CViewDoc(const CViewDoc&) = delete;
  CViewDoc& operator=(const CViewDoc&) = delete;
  virtual ~CViewDoc();

  int GetKind() const { return m_kind; }

  // The document's path once saved or opened, else its caption name.
  std::string m_name;
  // A parts-editor document of a placed part carries the engine's edit id.
  int m_id;

 private:
  int m_kind;
};
