#pragma once
// The toolkit engine: a reference-counted process-wide start and stop of the
// operator table, the name arena, the engine settings and the engine parts
// that the libraries above core added (core/base/engine_parts.h).

// The first start sets the settings to their defaults, builds the operator
// table and the name arena and starts the engine parts; later starts only
// count. 0, or the error code of the step that failed (4 for memory), the
// count then left as it was so the next start tries again.
int fpEngineStart();

// Undoes one start; the last stop frees names, operators, the engine parts,
// the hyphenation dictionary and every setting. Names and operators must not
// be used after it. A stop without a start does nothing.
void fpEngineStop();

// The number of starts not yet stopped.
int fpEngineStartCount();
