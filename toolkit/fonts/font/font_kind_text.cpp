/*
 * Classifies a font from its dictionary entries, without parsing the font program. The Subtype
 * picks the family and the kind of an embedded FontFile3 refines it; a Type 0 font is judged by
 * its first descendant, since the descriptor is looked up there.
 */
#include "fonts/font/font_kind_text.h"

#include <cstring>

#include "core/filters/stream_record.h"
#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "fonts/font/font_file.h"

namespace {

bool is(const FPName* name, const char* text) { return name && std::strcmp(name->text, text) == 0; }

// The descendant of a Type 0 font, or the font itself.
FPDict* cidFontOf(FPDict* fontDict) {
  FPArray* descendants = fpDictFindArray(fontDict, "DescendantFonts");
  FPObj* first = fpArrayCount(descendants) > 0 ? fpArrayGetObj(descendants, 0) : nullptr;
  return first && first->type == kObjDict ? first->v.dict : fontDict;
}

// The Subtype of a FontFile3 program, or null without one.
FPName* fontFile3Kind(FPDict* font) {
  FPObj* program = fpDictFind(fpDictFindDict(font, "FontDescriptor"), "FontFile3");
  // A FontFile3 without a Subtype name also gives null, so such a font is reported like one that
  // has no FontFile3.
  return program && program->type == kObjFile ? fpDictFindName(program->v.stream->dict, "Subtype") : nullptr;
}

}  // namespace

const char* fpFontTypeText(FPDict* fontDict) {
  FPName* subtype = fpDictFindName(fontDict, "Subtype");
  if (is(subtype, "Type3")) return "Type 3";
  if (is(subtype, "Type0")) {
    FPDict* cidFont = cidFontOf(fontDict);
    FPName* program = fontFile3Kind(cidFont);
    if (is(fpDictFindName(cidFont, "Subtype"), "CIDFontType2"))
      return is(program, "OpenType") ? "CID TrueType (OT)" : "CID TrueType";
    if (!program) return "CID Type 0";
    return is(program, "OpenType") ? "CID Type 0C (OT)" : "CID Type 0C";
  }
  FPName* program = fontFile3Kind(fontDict);
  if (is(subtype, "TrueType")) return is(program, "OpenType") ? "TrueType (OT)" : "TrueType";
  // Every Subtype not handled above, a missing one included, ends here: MMType1 without a
  // FontFile3 gives "Type 1", and with one of kind Type1C "Type 1C".
  if (!program) return "Type 1";
  return is(program, "OpenType") ? "Type 1C (OT)" : "Type 1C";
}

int fpFontIsEmbedded(FPDict* fontDict) {
  return fpDictFind(fontDict, "CharProcs") || fpFontDictFindFontFile(fontDict) ? 1 : 0;
}
