#include <cstring>

#include "fuzz_targets.h"

const FuzzTarget kFuzzTargets[] = {
    {"scanner", fuzzScanner},
    {"interp_document", fuzzInterpDocument},
    {"interp_content", fuzzInterpContent},
    {"ahx", fuzzAHx},
    {"a85", fuzzA85},
    {"lzw", fuzzLZW},
    {"flate", fuzzFlate},
    {"runlength", fuzzRunLength},
    {"eexec", fuzzEexec},
    {"ccitt", fuzzCCITT},
    {"page_content", fuzzPageContent},
    {"document", fuzzDocument},
    {"navigation", fuzzNavigation},
    {"type1_charstring", fuzzType1CharString},
    {"truetype_glyphs", fuzzTrueTypeGlyphs},
    {"cff_program", fuzzCFFProgram},
    {"type2_charstring", fuzzType2CharString},
    {"page_range", fuzzPageRange},
    {"fonts_dir", fuzzFontsDir},
};
const size_t kFuzzTargetCount = sizeof kFuzzTargets / sizeof kFuzzTargets[0];

const FuzzTarget* fuzzTargetFind(const char* name) {
  for (const FuzzTarget& target : kFuzzTargets)
    if (std::strcmp(target.name, name) == 0) return &target;
  return nullptr;
}
