// fvprobe batch LIST: several commands in one process, for callers that
// read one file many ways (each run of a checked build pays its start and
// its leak scan at exit once).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/engine_settings.h"
#include "fvprobe/commands.h"

namespace {

std::vector<std::string> splitAtTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

const ProbeCommand* findCommand(const std::string& name) {
  for (const ProbeCommand* command = probeCommands(); command->name; ++command)
    if (name == command->name) return command;
  return nullptr;
}

// Runs `command` with `args`, its standard output going to `out`; its exit
// code, or -1 when `out` cannot be written.
int runInto(const ProbeCommand& command, std::vector<std::string> args, const std::string& out) {
  const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return -1;
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  ::dup2(file, STDOUT_FILENO);
  ::close(file);
  // Nothing of one command's document reaches the next.
  fpSetOpenPassword(nullptr, 0);
  fpSetOpenOwnerPassword(nullptr, 0);
  trvClearError();
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int code = command.run(static_cast<int>(args.size()), argv.data());
  std::fflush(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  return code;
}

}  // namespace

int probeBatch(int argc, char** argv) {
  if (argc != 1) return probeUsage();
  std::ifstream list(argv[0]);
  if (!list) {
    std::fprintf(stderr, "fvprobe: cannot read %s\n", argv[0]);
    return 1;
  }
  for (std::string line; std::getline(list, line);) {
    const std::vector<std::string> fields = splitAtTabs(line);
    if (fields.empty() || fields[0].empty()) continue;
    const ProbeCommand* command = fields.size() < 2 ? nullptr : findCommand(fields[1]);
    if (!command || command->run == probeBatch) {
      std::fprintf(stderr, "fvprobe: batch: no command in '%s'\n", line.c_str());
      return 2;
    }
    const int code = runInto(*command, {fields.begin() + 2, fields.end()}, fields[0]);
    if (code < 0) {
      std::fprintf(stderr, "fvprobe: cannot write %s\n", fields[0].c_str());
      return 1;
    }
    std::printf("%d\t%s\n", code, fields[0].c_str());
  }
  return 0;
}
