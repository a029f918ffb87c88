#pragma once

namespace orv {

// While one lives, the message pump yields to the browser until its next
// frame, so that the page shows what the call drew so far and its input
// arrives meanwhile. Only a call the page made asynchronously (ccall with
// async) may open one; a pump inside a call made while another waits never
// yields, as the module holds one waiting call at a time.
class PageYield {
 public:
  PageYield();
  ~PageYield();
  PageYield(const PageYield&) = delete;
  PageYield& operator=(const PageYield&) = delete;
};

}  // namespace orv
