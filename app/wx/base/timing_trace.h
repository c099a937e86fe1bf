#pragma once
// Where the time goes from the program's start to its first page, and from
// a key to the screen: with FOLVO_TIMING set in the environment, each mark
// prints its milliseconds since the first mark (the start of `main`) on
// standard error; without it a mark costs one test.
#include <chrono>
#include <cstdio>
#include <cstdlib>

inline void timingMark(const char* what) {
  static const bool on = std::getenv("FOLVO_TIMING") != nullptr;
  if (!on) return;
  static const std::chrono::steady_clock::time_point first = std::chrono::steady_clock::now();
  std::fprintf(stderr, "timing %9.3f ms %s\n",
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count(), what);
}
