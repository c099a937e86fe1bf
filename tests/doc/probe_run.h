#pragma once
// Running the fvprobe program of this build from tests.
#include <gtest/gtest.h>

#include <string>

#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {

// fvprobe with `arguments` (already quoted for the shell): its exit status
// and standard output.
inline CommandResult runProbe(const std::string& arguments, int seconds = 60) {
  return runCommand(shellQuote(probeProgram().string()) + " " + arguments, seconds, false);
}

// A shell pipeline run whole (runCommand bounds and quiets its first command only).
inline CommandResult runPipeline(const std::string& pipeline, int seconds = 60) {
  return runCommand("sh -c " + shellQuote(pipeline), seconds);
}

}  // namespace folvo::test
