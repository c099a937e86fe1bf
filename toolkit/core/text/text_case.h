#pragma once
// Case changes of 8-bit texts, byte by byte through toUpperChar / toLowerChar
// (so bytes are read as Latin-1).

// Lower-cases or upper-cases every byte in place.
void strLower(char* text);
void strUpper(char* text);

// Case modes of strChangeCase and istrChangeCase.
enum CaseMode { kCaseUpper = 1, kCaseLower = 2, kCaseTitle = 3 };

// Writes `src` into `dst` (which may be `src`) upper-cased (mode 1),
// lower-cased (2) or in title case (3): each letter that starts a word is
// upper-cased and the rest of the word, up to one of " !&,.:;?", lower-cased.
// Other modes leave `dst` untouched.
void strChangeCase(char* dst, const char* src, int mode);
