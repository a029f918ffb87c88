// A model document file as the host opens it: a fresh document of the
// engine reads it and rebuilds its structure. A damaged file must end in the
// archive's error, with the document closed; a file that reads is written,
// and what was written reads back and writes the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/app/ModelApp.h"
#include "model/document/doc/ModelDoc.h"
#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"
#include "testing/EngineStart.h"

namespace {

void* NewDoc() {
  std::string folder;
  std::string imageFolder;
  return COrvModelApp::New(0, folder, imageFolder);
}

// The document read from the bytes through the export, or null when the
// export refused them (and closed it).
CModelDoc* Open(const uint8_t* data, size_t size) {
  void* doc = NewDoc();
  {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    COrvModelApp::Serialize(doc, ar);
  }
  const bool failed = !COrvModelApp::TakeLastError().empty();
  CModelDoc* open = COrvModelApp::FindDocHandle(doc);
  if (failed != (open == nullptr)) std::abort();
  return open;
}

std::vector<uint8_t> Write(CModelDoc* doc) {
  CMemFile out;
  {
    CArchive ar(&out, CArchive::store);
    COrvModelApp::Serialize(doc, ar);
    ar.Close();
  }
  if (!COrvModelApp::TakeLastError().empty()) std::abort();
  return out.Detach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    engine_start::StartModel(nullptr);
    return true;
  }();
  (void)started;
  CModelDoc* doc = Open(data, size);
  if (doc != nullptr) {
    const std::vector<uint8_t> first = Write(doc);
    CModelDoc* again = Open(first.data(), first.size());
    if (again == nullptr || Write(again) != first) std::abort();
  }
  // Every document goes, read or not.
  COrvModelApp::Exit();
  return 0;
}
