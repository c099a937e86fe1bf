// fvprobe spell: words checked by the shared spell checker as the
// application checks them (no option flags), with Aspell's suggestions for
// the misspelled ones.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/scoped_free.h"
#include "core/text/istr_convert.h"
#include "edit/spell/spell_checker.h"
#include "fvprobe/commands.h"
#include "fvprobe/layout_toolkit.h"

namespace {

struct SpellArgs {
  std::string language = "en_US";
  std::string folder = trvSpellUserFolder();
  std::vector<const char*> words;
};

// Options may stand anywhere among the words and hold for all of them: "colour --lang en_GB
// centre" checks both words in en_GB. False when an option lacks its value or no word is left.
bool parseSpellArgs(int argc, char** argv, SpellArgs* args) {
  for (int i = 0; i < argc; ++i) {
    const bool language = std::strcmp(argv[i], "--lang") == 0;
    if (language || std::strcmp(argv[i], "--folder") == 0) {
      if (i + 1 == argc) return false;
      std::string& value = language ? args->language : args->folder;
      value = argv[++i];
    } else {
      args->words.push_back(argv[i]);
    }
  }
  return !args->words.empty();
}

std::string utf8(const char16_t* text) {
  ScopedFree<char> out(istrtoUTF8Alloc(text));
  return out ? out.get() : "";
}

// Prints one line for the word. A misspelled "teh" with the suggestions "the" and "ten" gives "teh
// bad: the, ten"; without suggestions the line ends at "bad:".
void printWord(TRVSpellChecker* checker, const char* word) {
  ScopedFree<char16_t> wide(utf8toistrAlloc(word));
  TRVSuggestions* suggestions = nullptr;
  if (!wide || trvSpellCheckerCheckWord(checker, wide.get(), &suggestions, nullptr, 0, 0)) {
    std::printf("%s ok\n", word);
    return;
  }
  std::string line = std::string(word) + " bad:";
  const char* separator = " ";
  while (char16_t* next = trvSpellCheckerNextSuggestion(suggestions)) {
    line += separator + utf8(next);
    // Each suggestion is handed over to this loop, which frees it once it is copied into the line.
    std::free(next);
    separator = ", ";
  }
  trvSpellCheckerFreeSuggestions(suggestions);
  std::printf("%s\n", line.c_str());
}

}  // namespace

int probeSpell(int argc, char** argv) {
  SpellArgs args;
  if (!parseSpellArgs(argc, argv, &args)) return probeUsage();
  TRVSpellChecker* checker = trvSpellCheckerCreate(args.folder.c_str(), args.language.c_str());
  if (!checker) return probeFail("spell");
  for (const char* word : args.words) printWord(checker, word);
  trvSpellCheckerRelease(checker);
  // The result tells whether the checker closed well, not how the words fared: a run that found
  // misspelled words still returns 0. The checker is released before the close.
  return trvSpellCheckerClose() == 0 ? 0 : probeFail("spell");
}
