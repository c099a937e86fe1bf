#pragma once
// The two sections of a TeX hyphenation file, merged over its inputs, and
// the parsing of their texts into dictionary entries.
#include <string>
#include <vector>

#include "edit/hyphen/hyphen_dict.h"

struct HyphenSections {
  std::string patterns;
  std::string exceptions;
};

// Reads `path` into `sections`: 0 or the error code.
int loadMergeRemoveComments(const char* path, HyphenSections* sections);

// The tokens of a section text, split at spaces, newlines, returns and tabs.
std::vector<std::string> hyphenTokens(const std::string& text);
// One pattern token into `entry`: false when it is empty or too long.
bool parsePatternToken(std::string token, HyphenEntry* entry);
// One exception token into `entry`: false when it holds no letter or is too long.
bool parseExceptionToken(const std::string& token, HyphenEntry* entry);
// Orders by letters (16-bit comparison).
int compareHyphenLetters(const char16_t* a, const char16_t* b);
