#pragma once
// The temporary files of atomic writes (core/base/atomic_file.h) that have
// a name: "tarvel", six letters or digits and ".part", in the target's
// folder, each locked (flock) by the process writing it. Atomic writes use
// nameless files where the file system has them, named only for the moment
// before their rename; a process that crashes or is killed can leave a
// named one behind, which the first atomic write into that folder of any
// process started later removes once no process holds it.
#include <cstddef>

// Bytes of such a name, its terminating zero included.
constexpr std::size_t kTempLeftoverNameSize = sizeof "tarvelXXXXXX.part";

// Writes "<folder>/tarvelXXXXXX.part" into `buffer` (of the folder's length
// + 1 + kTempLeftoverNameSize bytes).
void trvTempLeftoverTemplate(char* buffer, const char* folder);

// Replaces the six characters of the name in `path` (a template's) by
// random letters and digits.
void trvTempLeftoverName(char* path);

// Creates a new file of a fresh name from the template in `path` (which
// receives the name), mode 0600, locked for this process; its descriptor,
// or -1 with errno set.
int trvTempLeftoverCreate(char* path);

// Removes the files of such names in `folder` that were last written before
// this process started and that no process holds: at the first call for a
// folder in this process only. Errors are passed over.
void trvRemoveTempLeftovers(const char* folder);
