// The browser build's C library knows code page 932 by its base name only.
#include <iconv.h>

#include <cstring>

extern "C" iconv_t __real_iconv_open(const char* to, const char* from);

namespace {

const char* CodePageName(const char* name) { return std::strcmp(name, "CP932") == 0 ? "SHIFT_JIS" : name; }

}  // namespace

// Linked in place of iconv_open (--wrap=iconv_open).
extern "C" iconv_t __wrap_iconv_open(const char* to, const char* from) {
  return __real_iconv_open(CodePageName(to), CodePageName(from));
}
