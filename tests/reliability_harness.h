// The sizes of the reliability sweeps, small by default and larger on
// demand through $ZOL_RELIABILITY_SCALE. (The programs they run, live or
// whole, are started through tests/process.h.)
#ifndef ZOL_TESTS_RELIABILITY_HARNESS_H_
#define ZOL_TESTS_RELIABILITY_HARNESS_H_

#include <cstdlib>

#include "tests/testing.h"

namespace zol {
namespace testing {

// How many times larger than the CI size a sweep runs ($ZOL_RELIABILITY_SCALE,
// 1 when unset).
inline int SweepScale() {
  const char* text = std::getenv("ZOL_RELIABILITY_SCALE");
  int scale = text ? std::atoi(text) : 1;
  return scale < 1 ? 1 : scale;
}

}  // namespace testing
}  // namespace zol

#endif  // ZOL_TESTS_RELIABILITY_HARNESS_H_
