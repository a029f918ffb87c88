#pragma once

// The open view documents as the module's start and end treat them. The
// documents' list (views/doc/DocList.cpp) implements this and installs itself
// when it is first used; until then there are no documents to treat.
class CModuleDocuments {
 public:
  // The documents' list once installed, else null.
  static CModuleDocuments*& Installed() {
    static CModuleDocuments* installed = nullptr;
    return installed;
  }

  // No active document and no element tree control.
  virtual void Reset() = 0;
  // Destroys every document still open.
  virtual void DestroyAll() = 0;

 protected:
  ~CModuleDocuments() = default;
};
