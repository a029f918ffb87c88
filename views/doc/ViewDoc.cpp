#include "views/doc/ViewDoc.h"

#include "views/module/DocList.h"

CViewDoc::CViewDoc(int kind, std::string name, int id) : m_name(std::move(name)), m_id(id), m_kind(kind) {
  AddDocument(this);
}

CViewDoc::~CViewDoc() { RemoveDocument(this); }
