/*
 * Ties names to fuzz functions in one constant table, which can be searched by name or walked from
 * end to end by its exported count.
 */
#include <cstring>

#include "fuzz_targets.h"

// Names must be distinct: the search by name stops at the first match, so a later entry of the
// same name would be out of its reach.
const FuzzTarget kFuzzTargets[] = {
    {"scanner", fuzzScanner},
    {"interp_document", fuzzInterpDocument},
    {"interp_object", fuzzInterpObject},
    {"interp_content", fuzzInterpContent},
    {"interp_cmap", fuzzInterpCMap},
    {"interp_type1", fuzzInterpType1},
    {"interp_calculator", fuzzInterpCalculator},
    {"ahx", fuzzAHx},
    {"a85", fuzzA85},
    {"lzw", fuzzLZW},
    {"flate", fuzzFlate},
    {"runlength", fuzzRunLength},
    {"eexec", fuzzEexec},
    {"ccitt", fuzzCCITT},
    {"page_content", fuzzPageContent},
    {"document", fuzzDocument},
    {"xref_streams", fuzzXrefStreams},
    {"cmap", fuzzCMap},
    {"truetype", fuzzTrueType},
    {"type1", fuzzType1},
    {"dct", fuzzDCT},
    {"jpx", fuzzJPX},
    {"jbig2", fuzzJBIG2},
    {"resources", fuzzResources},
    {"navigation", fuzzNavigation},
    {"type1_charstring", fuzzType1CharString},
    {"truetype_glyphs", fuzzTrueTypeGlyphs},
    {"cff_program", fuzzCFFProgram},
    {"cff_subset", fuzzCFFSubset},
    {"type2_charstring", fuzzType2CharString},
    {"page_range", fuzzPageRange},
    {"render_content", fuzzRenderContent},
    {"fonts_dir", fuzzFontsDir},
    {"truetype_subset", fuzzTrueTypeSubset},
    {"type1_writer", fuzzType1Writer},
    {"tiff2pdf", fuzzTiff2Pdf},
    {"image_file", fuzzImageFile},
    {"layout_export", fuzzLayoutExport},
    {"edit_typing", fuzzEditTyping},
    {"find_replace", fuzzFindReplace},
    {"eps_picture", fuzzEpsPicture},
    {"macro", fuzzMacro},
    {"page_ops", fuzzPageOps},
};
// Taken from the table's own size, so an added entry is counted without a change here.
const size_t kFuzzTargetCount = sizeof kFuzzTargets / sizeof kFuzzTargets[0];

// Compares whole names, case included: "cmap" finds fuzzCMap, "CMap" gives null. The name must not
// be null, since strcmp reads it.
const FuzzTarget* fuzzTargetFind(const char* name) {
  for (const FuzzTarget& target : kFuzzTargets)
    if (std::strcmp(target.name, name) == 0) return &target;
  return nullptr;
}
