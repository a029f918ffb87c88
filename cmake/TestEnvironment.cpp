#include <cstdlib>

namespace {

// Linked into every test program. llvmpipe renders on the test's own thread
// instead of worker threads, which can crash LeakSanitizer's exit-time scan.
const bool kSingleThreadedRasteriser = setenv("LP_NUM_THREADS", "0", 0) == 0;

}  // namespace

// The sanitizer runtime of GCC 12 takes some dynamic TLS blocks of
// dlopen'ed libraries (Mesa's drivers, Qt) for pre-2.25 glibc blocks and its
// leak scan then reads a bogus address and crashes; without its
// __tls_get_addr interception the scan sees no such block.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
