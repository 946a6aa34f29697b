#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <exception>
#include <functional>

namespace touchline::testing {

// Whether the build runs under ASan or TSan, whose shadow memory takes terabytes of address
// space: a limit on it cannot be set there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool SanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool SanitizedBuild = true;
#else
inline constexpr bool SanitizedBuild = false;
#endif
#else
inline constexpr bool SanitizedBuild = false;
#endif

struct BoundedOutcome {
  // 0 when `work` returned true; 1 when false; 2 when it threw (an allocation over the limit);
  // 128 + the signal when it was killed.
  int exitCode = -1;
  // The child's peak resident memory, in kB.
  long peakResidentKb = 0;
};

// Runs `work` in a child process that may map at most `addressSpaceBytes`, so that a fault that
// makes it allocate without bound ends the child, never the machine. Not for sanitized builds.
inline BoundedOutcome RunInBoundedChild(const std::function<bool()>& work,
                                        std::size_t addressSpaceBytes) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{addressSpaceBytes, addressSpaceBytes};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
    int code = 2;
    try {
      code = work() ? 0 : 1;
    } catch (const std::exception&) {
      code = 2;
    }
    ::_exit(code);
  }
  BoundedOutcome outcome;
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return outcome;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.peakResidentKb = usage.ru_maxrss;
  return outcome;
}

}  // namespace touchline::testing
