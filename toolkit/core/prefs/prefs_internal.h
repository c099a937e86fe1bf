#pragma once
// Pieces of the preferences store shared by its reader and writer.
#include <cstddef>

#include "core/prefs/prefs.h"

// The `length` bytes at `bytes` widened one to one into a new istr (tag
// "Prefs value"); null with error 4.
char16_t* prefsBytesToIstr(const char* bytes, std::size_t length);

// Makes the store's section `name` (of `length` bytes) when it is missing: 0 or 4.
int prefsEnsureSection(Prefs* prefs, const char* name, std::size_t length);

// The store's section named exactly `name`, or null.
PrefsSection* prefsFindSection(const Prefs* prefs, const char* name);
