// fvprobe: a command-line probe over the toolkit for tests, benchmarks and
// scripts. Output is plain and line-oriented; failures exit non-zero with the
// toolkit's error text on standard error.
#include <cstdio>
#include <cstring>

#include "edit/engine/edit_engine.h"
#include "fvprobe/commands.h"

int main(int argc, char** argv) {
  // The probe reads whole documents: every library joins the engine.
  if (fpEditAddEngineParts() != 0) return 1;
  if (argc < 2) return probeUsage();
  const char* name = argv[1];
  for (const ProbeCommand* command = probeCommands(); command->name; ++command)
    if (std::strcmp(command->name, name) == 0) return command->run(argc - 2, argv + 2);
  std::fprintf(stderr, "fvprobe: unknown command '%s'\n", name);
  return probeUsage();
}
