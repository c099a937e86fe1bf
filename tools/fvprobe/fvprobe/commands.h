#pragma once
// The probe's sub-commands: each takes the arguments after its name and
// returns the process exit code.

struct ProbeCommand {
  const char* name;
  const char* usage;
  int (*run)(int argc, char** argv);
};

// The table of commands, ended by an entry with a null name.
const ProbeCommand* probeCommands();

// Prints the usage of every command to standard error; returns 2.
int probeUsage();

// Prints "fvprobe: <toolkit error text>: <message>" to standard error; returns 1.
int probeFail(const char* what);
