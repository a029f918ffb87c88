#pragma once

class CPrjAry;

// The projection arrays through which texture layers find their projections
// while polygons are copied, written and read: the source part's array and
// the target part's. The part sets them before it handles its polygons; they
// stay set until the next call.
struct CMultiTxtCopyContext {
  CPrjAry* source = nullptr;
  CPrjAry* target = nullptr;
};

// Stores both arrays; 1.
int SetMultiTxtCopyContext(CPrjAry* source, CPrjAry* target);
const CMultiTxtCopyContext& GetMultiTxtCopyContext();

// Sets the context for its lifetime and puts the previous one back, so that
// no array is left named after it is gone.
class CMultiTxtCopyScope {
 public:
  CMultiTxtCopyScope(CPrjAry* source, CPrjAry* target);
  ~CMultiTxtCopyScope();
  CMultiTxtCopyScope(const CMultiTxtCopyScope&) = delete;
  CMultiTxtCopyScope& operator=(const CMultiTxtCopyScope&) = delete;

 private:
  CMultiTxtCopyContext m_previous;
};
