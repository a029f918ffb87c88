#pragma once

#include <string>
#include <vector>

class CBMP;
class CLightViewDoc;

// The viewer export of a lighting document: asks for the .kvv file, stores
// the views' cameras in the document, makes one thumbnail per camera (the
// current view's and each camera's that looks elsewhere) and has the engine
// write the file; the next timer tick of a view tells the shell its path
// once the file is written.
class CLgtCnv {
 public:
  explicit CLgtCnv(CLightViewDoc& doc) : m_doc(doc) {}

  // 1 when the file was written; 0 when cancelled, or when it could not be
  // written, which a message says.
  int Run();

 private:
  // The path chosen in the save dialog; "" when cancelled.
  std::string AskPath();
  // The icon list the engine takes over: rendered thumbnails, or with the
  // view-icon switch off a null entry for each of them.
  std::vector<CBMP*>* MakeIcons();

  CLightViewDoc& m_doc;
};
