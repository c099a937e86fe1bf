// fvprobe hyphenate: where words may be broken under the British or
// American English patterns of the data folder.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/app_services.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/hyphenation.h"
#include "core/base/scoped_free.h"
#include "core/text/istr_convert.h"
#include "edit/hyphen/hyphen_dict.h"
#include "fvprobe/commands.h"
#include "fvprobe/layout_toolkit.h"
#include "fvprobe/probe_engine.h"

namespace {

// The word with a '-' at every place the justifier may break it.
std::string markedWord(const HyphenationDict* dict, const char* utf8) {
  // The patterns work on UTF-16 units, so the word is converted first; when that gives nothing, it
  // is handed back unmarked.
  ScopedFree<char16_t> word(utf8toistrAlloc(utf8));
  if (!word) return utf8;
  int32_t values[kHyphenMaxLetters];
  // The values array starts uninitialised, so the loop consults it only after a non-zero result;
  // otherwise the letters are copied without marks.
  const bool any = hyphenateWord(dict, word.get(), values) != 0;
  std::u16string out;
  const auto length = static_cast<int32_t>(std::char_traits<char16_t>::length(word.get()));
  for (int32_t i = 0; i < length; ++i) {
    out += word.get()[i];
    // The mark follows unit i: a break allowed at i = 2 puts the '-' after the third unit.
    if (any && hyphenBreakAllowed(values, i, length)) out += u'-';
  }
  ScopedFree<char> text(istrtoUTF8Alloc(out.c_str()));
  return text ? text.get() : utf8;
}

}  // namespace

// Returns 0 or an error code. Anything but "en-us" loads the British file, so a caller has to
// check the language first.
int probeHyphenationSetUp(const char* language) {
  char data[4096];
  if (getDataFolder(data, sizeof data) != 0) return trvGetError();
  const char* file = std::strcmp(language, "en-us") == 0 ? "ushyphen.tex" : "ukhyphen.tex";
  return fpSetHyphenationDict((std::string(data) + "/" + file).c_str());
}

int probeHyphenate(int argc, char** argv) {
  const char* language = "en-gb";
  std::vector<const char*> words;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lang") == 0) {
      // The index moves on to the value before it is tested, and the end test comes first so that
      // argv[argc] is never compared.
      if (++i == argc || (std::strcmp(argv[i], "en-gb") != 0 && std::strcmp(argv[i], "en-us") != 0))
        return probeUsage();
      language = argv[i];
    } else {
      words.push_back(argv[i]);
    }
  }
  if (words.empty()) return probeUsage();
  // The engine has to be up before the dictionary is loaded, and it lives until the last word is
  // printed.
  ProbeEngine engine;
  if (engine.code() != 0) return probeFail("engine");
  if (probeHyphenationSetUp(language) != 0) return probeFail("hyphenate");
  for (const char* word : words) std::printf("%s\n", markedWord(fpCurrentHyphenationDict(), word).c_str());
  return 0;
}
