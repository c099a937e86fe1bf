#pragma once
// Running other programs (the oracles: qpdf, poppler's tools, mutool) from
// tests, bounded in time and memory so a tool that loops on a damaged file
// cannot stall the run.
#include <filesystem>
#include <string>

namespace folvo::test {

struct CommandResult {
  int status = -1;     // the exit status; -1 when it did not run or was killed
  std::string output;  // what it wrote on standard output
};

// `text` quoted for the shell.
std::string shellQuote(const std::string& text);

// Runs `command` through the shell with standard error discarded, at most
// `seconds` of time and, with `limitMemory`, 2 GB of memory (a program built
// with AddressSanitizer reserves more address space than that: run our own
// programs without the limit).
CommandResult runCommand(const std::string& command, int seconds = 60, bool limitMemory = true);

// True when `program` is on the PATH.
bool programAvailable(const std::string& program);

}  // namespace folvo::test
