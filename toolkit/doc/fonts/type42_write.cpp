// The Type 42 font dictionary around the sfnts array.
#include "doc/fonts/type42_write.h"

#include <cstring>
#include <new>

#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "doc/fonts/ps_font_text.h"
#include "fonts/font/font_glyphs.h"

namespace {

// Null slots of the names table read as .notdef here, so Encoding and CharStrings see the same
// name for a code.
const char* codeName(const FPFont* font, int code) { return font->names[code] ? font->names[code] : ".notdef"; }

void t42WriteEncoding(const FPFont* font, std::string* text) {
  *text += "  /Encoding [\n";
  for (int code = 0; code < 256; ++code) {
    *text += "    ";
    psAppendName(text, codeName(font, code));
    *text += " \n";
  }
  *text += "  ]\n";
}

// The .notdef entry is written up front with glyph 0. Codes that read as .notdef, unnamed ones
// included, are then skipped, so it appears once.
void t42WriteCharStrings(FPFont* font, RawFont* raw, std::string* text) {
  *text += "  /CharStrings\n  <<\n    /.notdef 0\n";
  for (int code = 0; code < 256; ++code) {
    const char* name = codeName(font, code);
    if (std::strcmp(name, ".notdef") == 0) continue;
    *text += "    ";
    psAppendName(text, name);
    *text += ' ';
    psAppendInt(text, fpFontCodeToGlyphId(font, raw, code));
    *text += '\n';
  }
  *text += "  >>\n";
}

void appendBox(const TTTables& tt, std::string* text) {
  *text += "  /FontBBox [ ";
  for (float value : {tt.xMin, tt.yMin, tt.xMax, tt.yMax}) {
    psAppendFixed(text, value, 4);
    *text += ' ';
  }
  *text += "]\n";
}

int t42WriteSfnts(const RawFont* raw, std::string* text) {
  *text += "  /sfnts [\n";
  // Returning here leaves the array unclosed in the text, which does no harm because the caller
  // discards the text on any error.
  if (int rc = t42WriteTables(raw, text)) return rc;
  *text += "  ]\n";
  return 0;
}

// BaseFont is tried first and Name is the fallback. A null descriptor is reported like one without
// FontFile2, and the tests stop at the first failure.
int checkArguments(FPFont* font, FPDict* descriptor, RawFont* raw, FPName** name) {
  *name = fpDictFindName(font->dict, "BaseFont");
  if (!*name) *name = fpDictFindName(font->dict, "Name");
  if (!*name) return trvSetError(kErrMissingKey, "/BaseFont missing from font dictionary");
  if (!descriptor || !fpDictFind(descriptor, "FontFile2"))
    return trvSetError(kErrMissingKey, "/FontFile2 missing from font descriptor");
  if (raw->kind != kRawFontTrueType || !raw->programBytes)
    return trvSetError(kErrUnexpectedFormat, "Type 42 fonts are written from simple TrueType programs");
  return 0;
}

}  // namespace

// The whole font is built in a local string and reaches `out` only through psFinish, so a failure
// never leaves half a font in the buffer. On every error path `out` is freed, and the caller must
// not use it again.
TRVBuffer* fpFontWriteType42(FPFont* font, FPDict* descriptor, RawFont* raw, TRVBuffer* out) {
  FPName* name = nullptr;
  int rc = checkArguments(font, descriptor, raw, &name);
  std::string text;
  try {
    if (rc == 0) {
      text = "%!PS-TrueType font\n<<\n  /FontType 42\n  /FontMatrix [ 1.0 0.0 0.0 1.0 0.0 0.0 ]\n  /FontName ";
      psAppendName(&text, name->text);
      text += '\n';
      t42WriteEncoding(font, &text);
      appendBox(raw->tt, &text);
      t42WriteCharStrings(font, raw, &text);
      rc = t42WriteSfnts(raw, &text);
      text += "  /PaintType 0\n  >> begin FontName currentdict end definefont pop\n";
    }
  } catch (const std::bad_alloc&) {
    // The writers let a failed string or vector allocation propagate. t42WriteTables frees its
    // table list before passing the exception on, and it becomes an error code here.
    rc = trvSetError(kErrOutOfMemory, "%s", "fpFontWriteType42");
  }
  if (rc != 0) {
    trvBufferFree(out);
    return nullptr;
  }
  return psFinish(text, out);
}
