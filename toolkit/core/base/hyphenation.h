#pragma once
// The process-wide hyphenation dictionary that text layout uses, shared and
// reference-counted. Its patterns come with the editing engine.

struct HyphenationDict;

// The dictionary for `language`: when one is loaded for an equal name its
// count goes up and it is returned; otherwise the loaded one is freed and the
// named one loaded (count 1). Null with the error status set when it cannot
// be loaded (error 26 "Hyphenation for '%s' is not available" until the
// editing engine provides the patterns).
HyphenationDict* HyphenDict(const char* language);

// Drops one reference of the loaded dictionary (nothing is freed).
void hyphenationDictRelease();

// Frees the loaded dictionary (the engine's last stop).
void hyphenationDictFree();
