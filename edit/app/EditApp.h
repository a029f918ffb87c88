#pragma once

#include <memory>
#include <string>

class CAttach;
class CParts;
struct COrvState;

// The interface of the parts editor engine: static members only. Until the
// engine is built, every member answers its failure value.
class COrvEditApp {
 public:
  // Keeps a copy of the host's settings record for the engine.
  static void SetOrvState(const COrvState* state);
  // Opens an edit document on a private copy of the part placed by the
  // attachment of a model document: its id, or -1 when none was opened.
  static int Open(void* owner, CAttach* attach, CParts* part);
  // A new part read from a part file, named after the file; null when the
  // file cannot be opened or read.
  static std::unique_ptr<CParts> LoadParts(const std::string& path);
};
