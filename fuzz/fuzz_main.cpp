// The libFuzzer program of one target, named by FOLVO_FUZZ_NAME.
#include <cstdio>
#include <cstdlib>

#include "fuzz_targets.h"

namespace {
const FuzzTarget* gTarget = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gTarget = fuzzTargetFind(FOLVO_FUZZ_NAME);
  if (!gTarget) {
    std::fprintf(stderr, "no fuzz target '%s'\n", FOLVO_FUZZ_NAME);
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return gTarget->run(data, size); }
