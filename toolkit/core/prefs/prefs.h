#pragma once
// The preferences store: named sections of keys with 16-bit text values, read
// from and written to a small text file of its own (Folvo.cfg):
//
//   TARVEL PREFS
//   OWNER:<owner>
//   VERSION:<decimal>
//
//   [<section>]
//   <key> =<escaped value>;
//   [-- END --]
//
// Values escape '\' and ';', write units of 256 and above as \x and four hex
// digits and other bytes outside printable ASCII as three octal digits, and
// wrap after 77 characters with a backslash. A line "#include <file>" pulls
// in another preferences file before the file's own sections. Every line ends
// in CR LF. Texts of any length; nothing is cut.
#include <cstdint>

struct PrefsSectionEntry {
  char* key;                // owned; compared without regard to case
  char16_t* value;          // owned istr
  PrefsSectionEntry* next;  // entries in the order they were set
};

struct PrefsSection {
  char* name;  // owned; compared exactly
  PrefsSectionEntry* entries;
  PrefsSection* next;  // the newest section first
};

struct Prefs {
  int32_t version;
  char* owner;        // owned
  char* sourcePath;   // the file it was loaded from (owned; empty when created)
  PrefsSection* sections;
};

// A new empty store owned by the caller (prefsFree). Null with error 4
// "Prefs structure".
Prefs* prefsCreate(const char* owner, int version);

// Frees the store with all its sections, entries and values; null is ignored.
void prefsFree(Prefs* prefs);

// Sets `key` of `section` (made when missing) to a copy of the value. In a
// section whose name begins with "FILT" every set adds a further entry (a
// lookup finds the first); elsewhere the entry with that key goes first, so
// the last set wins. 0, or 4 with error 4 when memory runs out (the store
// then holds the old value). A null value changes nothing and returns 0.
int prefsSetString(Prefs* prefs, const char* section, const char* key, const char* value);  // bytes one to one
int prefsSetIstr(Prefs* prefs, const char* section, const char* key, const char16_t* value);
int prefsSetInt(Prefs* prefs, const char* section, const char* key, int value);     // decimal
int prefsSetBool(Prefs* prefs, const char* section, const char* key, int value);    // "true" / "false"

// The common step of the setters: finds or makes `section`, then, when `key`
// is not null, stores `value` (taken over by the store, also on failure) under it.
// 0 or 4.
int prefsSectionPut(const char* section, Prefs* prefs, const char* key, char16_t* value);

// The stored value (the store's own; valid until it changes), or null.
const char16_t* prefsGetIstr(const Prefs* prefs, const char* section, const char* key);

// A new 8-bit copy of the value for the caller to free (istrtocAlloc), or null.
char* prefsGetString(const Prefs* prefs, const char* section, const char* key);

// The value read as a decimal integer after leading spaces and tabs ("09" is
// 9); 0 when the key is missing or the value does not begin with a number.
int prefsGetInt(const Prefs* prefs, const char* section, const char* key);

// After leading spaces and tabs: a value starting with a digit gives its
// integer; "true" (any case) gives 1; anything else, or no key, 0.
int prefsGetBool(const Prefs* prefs, const char* section, const char* key);

// Reads the preferences file at `path` into a new store for the caller. On
// success `*out` holds it and, when given, `*owner` a heap copy of the owner
// (the caller frees it) and `*version` the version. On failure `*out` (and
// `*owner`) is null, nothing is left allocated and the code is returned:
// 5 "Cannot read prefs file '<path>': <system text>", 11 "load prefs buffer",
// 14 "Bad configuration file", 12 "Missing '=' in config", an include's 5
// "Cannot open include file ...", 28 for includes nested too deep or
// including themselves, or 4.
int prefsLoad(Prefs** out, const char* path, char** owner, int* version);

// Writes the store to `path` through a temporary file in its folder that
// replaces the file only when complete, so a failed save leaves the old file
// as it was. An empty path writes to the standard output. 0, or 5 with the
// reason when the file cannot be written.
int prefsSave(const Prefs* prefs, const char* path);
