// kvvpage TEMPLATE VIEWERFILE WEBFOLDER: writes the page for a viewer file
// from a template, with the page control's files beside it.
#include <cstdio>

#include "player/desktop/page/PageWriter.h"

int main(int argc, char** argv) {
  constexpr int kArguments = 4;
  if (argc != kArguments) {
    std::fprintf(stderr, "usage: kvvpage TEMPLATE VIEWERFILE WEBFOLDER\n");
    return 2;
  }
  kvv::PageSettings settings;
  settings.templatePath = argv[1];
  if (!kvv::WritePage(settings, argv[2], false, {}, argv[3])) {
    std::fprintf(stderr, "kvvpage: the page could not be written\n");
    return 1;
  }
  return 0;
}
