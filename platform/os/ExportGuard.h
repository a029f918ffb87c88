#pragma once

#include <exception>
#include <string>
#include <utility>

// The boundary of an engine's exports: no exception leaves them. One caught
// here makes the export answer its failure value; its message is kept until
// the host takes it (each engine's TakeLastError).
namespace orv {

class ExportGuard {
 public:
  template <typename Result, typename Body>
  Result Run(Result failure, Body&& body) {
    try {
      return body();
    } catch (const std::exception& e) {
      Keep(e.what());
    } catch (...) {
      Keep("unknown error");
    }
    return failure;
  }

  template <typename Body>
  void RunVoid(Body&& body) {
    Run(0, [&] {
      body();
      return 0;
    });
  }

  // Keeps a message for the host; an export that refuses without throwing
  // (a busy document, a file it cannot read) says why this way.
  void Keep(const char* what) { m_error = what != nullptr ? what : ""; }
  // The kept message, emptied.
  std::string Take() { return std::exchange(m_error, {}); }

 private:
  std::string m_error;
};

// Runs a call into an engine from the host. True when it failed: it threw,
// or the engine kept an error at its boundary (take empties the kept error,
// so one left behind by an earlier call is forgotten first). The failure's
// message goes to `reason` when one is given.
template <typename Take, typename Call>
bool EngineCallFailed(Take take, Call&& call, std::string* reason = nullptr) {
  take();
  std::string error;
  try {
    call();
    error = take();
  } catch (const std::exception& e) {
    error = e.what();
    if (error.empty()) error = "unknown error";
  } catch (...) {
    error = "unknown error";
  }
  if (reason != nullptr) *reason = error;
  return !error.empty();
}

}  // namespace orv
