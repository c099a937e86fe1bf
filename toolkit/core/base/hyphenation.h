#pragma once
// The process-wide hyphenation dictionary that text layout uses, shared and
// reference-counted. The editing engine brings the loader of pattern files.

struct HyphenationDict;

// How a dictionary is read from a pattern file and freed again; the editing
// engine registers its own at start (null: none, every load fails).
struct HyphenationLoader {
  HyphenationDict* (*load)(const char* path);  // null with the error status set
  void (*free)(HyphenationDict* dict);
};
void fpSetHyphenationLoader(const HyphenationLoader* loader);

// The dictionary of the pattern file at `path`: when one is loaded from an
// equal path its count goes up and it is returned; otherwise the file is
// loaded and, once it has loaded, takes the place of the loaded one (count
// 1). Null with the error status set when it cannot be loaded, the loaded
// one kept (error 26 "Hyphenation for '%s' is not available" without a
// loader).
HyphenationDict* HyphenDict(const char* path);

// Drops one reference of the loaded dictionary (nothing is freed).
void hyphenationDictRelease();

// Frees the loaded dictionary (the engine's last stop).
void hyphenationDictFree();

// The loaded dictionary, or null; its reference count, 0 when none.
HyphenationDict* fpCurrentHyphenationDict();
int fpHyphenationDictReferences();
