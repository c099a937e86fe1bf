/*
 * Runs shell commands for the tests and collects their output and exit status. Callers quote their
 * arguments with shellQuote first, since runCommand passes its text to the shell unchanged.
 */
#include "support/shell.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace folvo::test {

std::string shellQuote(const std::string& text) {
  std::string quoted = "'";
  // A single quote closes the string, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

CommandResult runCommand(const std::string& command, int seconds, bool limitMemory) {
  CommandResult result;
  std::string bounded = std::string(limitMemory ? "ulimit -v 2000000; " : "") + "timeout " +
                        std::to_string(seconds) + " " + command + " 2>/dev/null";
  FILE* pipe = popen(bounded.c_str(), "r");
  if (!pipe) return result;
  char buffer[65536];
  // Reading to the end before pclose keeps the command from blocking on a full pipe.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
  int status = pclose(pipe);
  result.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool programAvailable(const std::string& program) {
  return std::system(("command -v " + shellQuote(program) + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace folvo::test
