// kvvinfo FILE: prints what a viewer file holds, or the reader's message.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "player/core/reader/KvvReader.h"
#include "player/core/reader/KvvSummary.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kvvinfo FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  // A file that did not open gives an empty vector, which still goes through the reader.
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  kvv::CKvvScene scene;
  const kvv::KvvLoad load = kvv::ReadKvvScene(bytes, scene);
  // The buffer iterators leave the stream's state alone, so !in means a failed open and not the
  // end of the file.
  if (!in || load.result == kvv::KvvLoadResult::kRefused || load.result == kvv::KvvLoadResult::kDamaged) {
    std::fprintf(stderr, "%s\n", load.message.empty() ? kvv::kKvvMessageUnreadable : load.message.c_str());
    return 1;
  }
  std::fputs(kvv::SummaryText(scene).c_str(), stdout);
  return 0;
}
