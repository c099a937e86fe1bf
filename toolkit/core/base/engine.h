#pragma once
// The toolkit engine: a reference-counted process-wide start and stop of the
// operator table, the name arena, the engine settings and the tables of
// core/engine_parts.h.

// The first start builds the operator table, the name arena and the engine
// parts and sets the settings to their defaults; later starts only count. 0,
// or the error code of the part that failed (4 for memory), the count then
// left as it was so the next start tries again.
int fpEngineStart();

// Undoes one start; the last stop frees names, operators, the engine parts,
// the hyphenation dictionary and every setting. Names and operators must not
// be used after it. A stop without a start does nothing.
void fpEngineStop();

// The number of starts not yet stopped.
int fpEngineStartCount();
