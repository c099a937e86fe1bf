#pragma once
// The checker record behind the public handle.
#include <cstdint>
#include <string>
#include <vector>

struct AspellSpeller;

struct TRVSpellChecker {
  AspellSpeller* speller = nullptr;
  int32_t holders = 0;
  bool replaced = false;  // no longer the shared checker: closed with its last holder
  std::vector<std::pair<std::u16string, std::u16string>> replacements;  // Change All pairs, at most 256
  std::vector<std::u16string> ignored;                                  // Ignore All, until release
};

struct TRVSuggestions {
  std::vector<std::u16string> words;
  std::size_t next = 0;
};

// Pairs the replacement list holds at most.
constexpr std::size_t kSpellMaxReplacements = 256;
