// Defaults of the sanitizers for every test program, so a test binary or
// ctest run directly behaves as the test script runs it: failed allocations
// come back as null (the failure paths are tested), leaks are reported.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:detect_leaks=1:abort_on_error=1";
}

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
