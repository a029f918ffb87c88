#pragma once

class CAttach;
class CParts;

// The interface of the parts editor engine: static members only. Until the
// engine is built, every member answers its failure value.
class COrvEditApp {
 public:
  // Opens an edit document on a private copy of the part placed by the
  // attachment of a model document: its id, or -1 when none was opened.
  static int Open(void* owner, CAttach* attach, CParts* part);
};
