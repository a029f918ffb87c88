#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace gl_test {

// True when the CI variable is set (CI runs with CI=true): its machines have
// off-screen GL, so a test that cannot make a context fails there.
inline bool GlRequired() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0' && std::string_view(ci) != "false" && std::string_view(ci) != "0";
}

}  // namespace gl_test

// For a test that cannot make an off-screen GL context: skips it, or fails
// it under CI.
#define ORV_SKIP_WITHOUT_GL(reason)                                                         \
  do {                                                                                      \
    if (gl_test::GlRequired()) FAIL() << "no off-screen GL context under CI: " << (reason); \
    GTEST_SKIP() << (reason);                                                               \
  } while (0)
