#pragma once

#include <chrono>

namespace tessar::testing {

// How long a loop waiting on the code under test goes on before it calls the wait a hang. A
// guard, never a measure of speed: the sanitizer build on a busy machine runs many times slower
// than a release build.
inline constexpr std::chrono::seconds kHangGuard{180};

}  // namespace tessar::testing
