#pragma once

class CModelDoc;

// Holds an index of the document's walls by place for one structure rebuild,
// so that each changed wall finds its joins among the walls near it. The
// outermost scope makes the index and drops it; nested ones use it.
class CWallIndexScope {
 public:
  explicit CWallIndexScope(CModelDoc& doc);
  ~CWallIndexScope();
  CWallIndexScope(const CWallIndexScope&) = delete;
  CWallIndexScope& operator=(const CWallIndexScope&) = delete;

 private:
  CModelDoc& m_doc;
  bool m_made = false;
};
