#include <cstdlib>

namespace {

// Linked into every test program. llvmpipe renders on the test's own thread
// instead of worker threads, which can crash LeakSanitizer's exit-time scan.
const bool kSingleThreadedRasteriser = setenv("LP_NUM_THREADS", "0", 0) == 0;

}  // namespace
