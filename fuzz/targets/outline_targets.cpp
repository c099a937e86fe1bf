// Glyph outline builders over arbitrary programs: a Type 1 charstring with
// its subroutines, and every glyph of a TrueType program.
#include <cstdlib>

#include "core/objects/object_make.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_raii.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/text/pdf_string.h"
#include "fonts/font/raw_font.h"
#include "fonts/outline/glyph_build.h"
#include "fonts/sfnt/tt_glyph.h"
#include "fonts/sfnt/tt_reader.h"
#include "fuzz_input.h"
#include "fuzz_outline.h"
#include "fuzz_targets.h"

using folvo::fuzz::InputBytes;
using folvo::fuzz::OutlineScope;

namespace {

// The glyphs of a program the TrueType target builds at most.
constexpr int32_t kMaxGlyphs = 512;

FPObj stringObject(FPDoc* doc, const uint8_t* bytes, uint32_t length) {
  FPObj value = fpObjMakeString(fpStringCreate(doc->mainChain, bytes, length));
  return value;
}

void put(FPDict* dict, const char* key, const FPObj* value) { fpDictPut(dict, fpNameIntern(key), value); }

}  // namespace

// Input: a count of subroutines (low 4 bits), then each subroutine as a
// length byte and its bytes, then the glyph's charstring; none encrypted.
int fuzzType1CharString(const uint8_t* data, size_t size) {
  if (!folvo::fuzz::engineReady()) return 0;
  folvo::DocPtr doc(fpDocAllocate());
  if (!doc) return 0;
  InputBytes in(data, size);
  const int subrCount = in.byte() & 0x0F;
  FPArray* subrs = fpArrayCreate(doc.get(), 0);
  for (int k = 0; subrs && k < subrCount; ++k) {
    uint32_t length = in.byte();
    if (length > in.restSize()) length = static_cast<uint32_t>(in.restSize());
    FPObj subr = stringObject(doc.get(), in.rest(), length);
    for (uint32_t skip = 0; skip < length; ++skip) in.byte();
    if (subr.v.string) fpArrayAppend(subrs, &subr);
  }
  RawFont raw = {};
  raw.kind = kRawFontType1;
  raw.privateDict = fpDictCreate(doc.get());
  raw.charStrings = fpDictCreate(doc.get());
  FPObj glyph = stringObject(doc.get(), in.rest(), static_cast<uint32_t>(in.restSize()));
  if (!subrs || !raw.privateDict || !raw.charStrings || !glyph.v.string) return 0;
  FPObj subrArray = fpObjMakeArray(subrs);
  put(raw.privateDict, "Subrs", &subrArray);
  put(raw.privateDict, "lenIV", fpObjInt(-1));
  put(raw.charStrings, "g", &glyph);
  OutlineScope outline;
  trvClearError();
  fpGlyphOutlineNamed(doc.get(), &raw, outline.fresh(), "g");
  return 0;
}

// Input: a TrueType program; its tables are read and its first glyphs built.
int fuzzTrueTypeGlyphs(const uint8_t* data, size_t size) {
  if (!folvo::fuzz::engineReady()) return 0;
  folvo::DocPtr doc(fpDocAllocate());
  if (!doc) return 0;
  FPFeed* feed = folvo::fuzz::memFeedOver(data, size);
  if (!feed) return 0;
  FPStream stream = {};
  stream.owner = doc.get();
  stream.topFeed = feed;
  trvClearError();
  RawFont* raw = fpTTLoadProgram(doc.get(), &stream, "F");
  fpFeedFree(feed);
  if (!raw) return 0;
  OutlineScope outline;
  for (int32_t glyph = 0; glyph < raw->tt.glyphCount && glyph < kMaxGlyphs; ++glyph) {
    trvClearError();
    ttGlyphOutline(&raw->tt, glyph, outline.fresh());
  }
  fpRawFontFree(raw);
  return 0;
}
