// The Type 1 font program of a CFF program: its dictionaries as PostScript
// definitions, its Encoding, the fixed Private entries, and the converted
// charstrings.
#include "doc/fonts/type1_write.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "doc/fonts/ps_font_text.h"
#include "doc/fonts/type1_write_internal.h"
#include "doc/write/writer.h"
#include "fonts/cff/cff_program.h"

namespace {

// Entries the writer makes itself, and CFF entries that mean nothing to a
// Type 1 interpreter or would contradict what is written (CharStringType 2
// would ask for Type 2 charstrings, lenIV for other lenIV bytes).
const char* const kProgramSkipped[] = {"Encoding", "Private", "CharStrings", "Bias", "CharStringType", "GSubrs",
                                       "FontType", nullptr};
const char* const kPrivateSkipped[] = {"Bias", "Subrs", "lenIV", "defaultWidthX", "nominalWidthX", nullptr};
const char* const kNoneSkipped[] = {nullptr};

// Values nest at most this deep (FontInfo inside the program dictionary).
constexpr int kMaxDepth = 8;

struct DictWrite {
  Type1WriteContext* ctx;
  const char* const* skipped;
  int depth;
};

bool isSkipped(const char* key, const char* const* skipped) {
  for (; *skipped; ++skipped)
    if (std::strcmp(key, *skipped) == 0) return true;
  return false;
}

// Values a definition may hold: numbers, booleans, names, strings and
// arrays or dictionaries of them. Anything else (a reference, an operator)
// would run as PostScript and is left out.
bool isPlainValue(const FPObj& value, int depth) {
  if (depth > kMaxDepth) return false;
  switch (value.type) {
    case kObjNull: case kObjBool: case kObjInt: case kObjReal: case kObjName: case kObjString:
      return true;
    case kObjArray: case kObjProc:
      for (int32_t k = 0; value.v.array && k < value.v.array->count; ++k)
        if (!isPlainValue(value.v.array->elements[k], depth + 1)) return false;
      return true;
    default:
      return false;
  }
}

int appendSerialised(Type1WriteContext* ctx, const FPObj* value, std::string* text) {
  std::size_t length = 0;
  char* serialised = fpObjSerialise(ctx->doc, value, 0, &length);
  if (!serialised) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfMemory, "temp string");
  text->append(serialised, length);
  std::free(serialised);
  return 0;
}

int t1WriteDictEntry(const char* key, FPObj* value, void* user);

int writeDict(Type1WriteContext* ctx, FPDict* dict, const char* const* skipped, int depth) {
  DictWrite walk = {ctx, skipped, depth};
  return fpDictForEach(dict, t1WriteDictEntry, &walk);
}

int t1WriteDictEntry(const char* key, FPObj* value, void* user) {
  auto* walk = static_cast<DictWrite*>(user);
  if (isSkipped(key, walk->skipped)) return 0;
  const bool nested = value->type == kObjDict && walk->depth < kMaxDepth;
  if (!nested && !isPlainValue(*value, walk->depth)) return 0;
  Type1WriteContext* ctx = walk->ctx;
  std::string& out = *ctx->out;
  psAppendName(&out, key);
  out += ' ';
  switch (value->type) {
    case kObjDict:
      psAppendInt(&out, value->v.dict->count);
      out += " dict dup begin\n";
      if (int rc = writeDict(ctx, value->v.dict, kNoneSkipped, walk->depth + 1)) return rc;
      out += "end readonly def\n";
      return 0;
    case kObjName: psAppendName(&out, value->v.name->text); break;
    case kObjBool: out += value->v.boolean ? "true" : "false"; break;
    case kObjInt: psAppendInt(&out, value->v.integer); break;
    case kObjReal: psAppendFixed(&out, value->v.real, 4); break;
    case kObjString: {
      std::string text;
      if (int rc = appendSerialised(ctx, value, &text)) return rc;
      // A multiple-master weight names no weight a Type 1 font has.
      out += std::strcmp(key, "Weight") == 0 && text.find("MM") != std::string::npos ? "(Medium)" : text;
      break;
    }
    default:
      if (int rc = appendSerialised(ctx, value, &out)) return rc;
      break;
  }
  out += " def\n";
  return 0;
}

// A name of 2 to 4 characters, G, g, C or c and a number that could be a
// code: decimal below 256, hexadecimal (with a letter) below 256, or
// decimal digits whose hexadecimal reading is the element's position.
bool isNumberedCodeName(const char* name, int position) {
  const std::size_t length = std::strlen(name);
  if (length < 2 || length > 4 || !std::strchr("GgCc", name[0])) return false;
  bool decimal = true, hex = true, letter = false;
  for (const char* c = name + 1; *c; ++c) {
    decimal = decimal && std::isdigit(static_cast<unsigned char>(*c));
    hex = hex && std::isxdigit(static_cast<unsigned char>(*c));
    letter = letter || std::isalpha(static_cast<unsigned char>(*c));
  }
  const long asDecimal = decimal ? std::strtol(name + 1, nullptr, 10) : -1;
  const long asHex = hex ? std::strtol(name + 1, nullptr, 16) : -1;
  return (decimal && (asDecimal < 256 || asHex == position)) || (hex && letter && asHex < 256);
}

const char* encodingName(const FPArray* encoding, int code) {
  if (!encoding || code >= encoding->count || encoding->elements[code].type != kObjName) return ".notdef";
  return encoding->elements[code].v.name->text;
}

// The font's own names by code stand in for the program's Encoding when
// both number their glyphs and the Encoding holds no numbered code name.
bool usesFontNames(const FPFont* font, const RawFont* raw) {
  if (!font || font->numberedStyle == 0 || raw->numbering == 0) return false;
  for (int32_t code = 0; raw->encoding && code < raw->encoding->count; ++code)
    if (isNumberedCodeName(encodingName(raw->encoding, code), code)) return false;
  return true;
}

void t1WriteEncoding(const FPFont* font, const RawFont* raw, std::string* out) {
  *out += "/Encoding [\n";
  const bool fontNames = usesFontNames(font, raw);
  const int32_t count = fontNames ? 256 : (raw->encoding ? raw->encoding->count : 0);
  for (int32_t code = 0; code < count; ++code) {
    const char* name = fontNames ? font->names[code] : encodingName(raw->encoding, code);
    psAppendName(out, name ? name : ".notdef");
    *out += " \n";
  }
  *out += "] def\n";
}

int t1WriteCharStringEntry(const char* key, FPObj* value, void* user) {
  auto* ctx = static_cast<Type1WriteContext*>(user);
  const CFFSubrIndex& glyphs = ctx->raw->cff->charStrings;
  if (value->type != kObjInt || value->v.integer < 0 || value->v.integer >= glyphs.count)
    return trvSetError(kErrUnexpectedFormat, "Invalid Charstring");
  const CFFSubrLocation& at = glyphs.items[value->v.integer];
  psAppendName(ctx->out, key);
  *ctx->out += ' ';
  t1GlyphStart(ctx);
  // A damaged glyph program (a number cut short, a missing subroutine, a
  // loop) is written as an empty glyph: the font's other glyphs still draw.
  if (int rc = t2ConvertCharString(ctx, ctx->raw->cff->data + at.offset, static_cast<int32_t>(at.length))) {
    if (rc == kErrOutOfMemory) return rc;
    t1GlyphEmpty(ctx);
    trvClearError();
  }
  t1WriteCharString(ctx);
  return 0;
}

// A program that names no font (the CFF keeps a simple font's name outside
// its dictionaries) takes the font's BaseFont, else its Name, for definefont.
int writeFontName(Type1WriteContext* ctx) {
  if (fpDictFind(ctx->raw->programDict, "FontName")) return 0;
  FPName* name = ctx->font ? fpDictFindName(ctx->font->dict, "BaseFont") : nullptr;
  if (!name && ctx->font) name = fpDictFindName(ctx->font->dict, "Name");
  if (!name) return trvSetError(kErrMissingKey, "/FontName missing from font program");
  *ctx->out += "/FontName ";
  psAppendName(ctx->out, name->text);
  *ctx->out += " def\n";
  return 0;
}

int writeProgram(Type1WriteContext* ctx) {
  RawFont* raw = ctx->raw;
  std::string& out = *ctx->out;
  out += "%!FontType1-1.0\n";
  psAppendInt(&out, raw->programDict->count + 3);
  out += " dict begin\n/FontType 1 def\n";
  if (int rc = writeFontName(ctx)) return rc;
  if (int rc = writeDict(ctx, raw->programDict, kProgramSkipped, 0)) return rc;
  t1WriteEncoding(ctx->font, raw, &out);
  out += "currentdict end\ndup /Private ";
  psAppendInt(&out, raw->privateDict->count + 5);
  out += " dict dup begin\n";
  if (int rc = writeDict(ctx, raw->privateDict, kPrivateSkipped, 0)) return rc;
  out += "/RD {string currentfile exch readhexstring pop} executeonly def\n"
         "/ND {noaccess def} executeonly def\n"
         "/NP {noaccess put} executeonly def\n"
         "/MinFeature {16 16} def\n/password 5839 def\n"
         "2 index /CharStrings ";
  psAppendInt(&out, raw->charStrings->count);
  out += " dict dup begin\n";
  if (int rc = fpDictForEach(raw->charStrings, t1WriteCharStringEntry, ctx)) return rc;
  out += "end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\n";
  return 0;
}

}  // namespace

TRVBuffer* fpFontWriteType1(FPDoc* doc, FPFont* font, RawFont* raw, TRVBuffer* out) {
  int rc = 0;
  std::string text;
  if (!raw || raw->kind != kRawFontCFF || !raw->cff || raw->cff->cidKeyed || !raw->programDict || !raw->privateDict ||
      !raw->charStrings) {
    rc = trvSetError(kErrUnexpectedFormat, "Type 1 fonts are written from simple CFF programs");
  } else {
    try {
      Type1WriteContext ctx = {};
      ctx.doc = doc;
      ctx.font = font;
      ctx.raw = raw;
      ctx.out = &text;
      ctx.localSubrs = &raw->cff->localSubrs;
      ctx.defaultWidth = fpDictNumberOr(raw->privateDict, "defaultWidthX", 0);
      ctx.nominalWidth = fpDictNumberOr(raw->privateDict, "nominalWidthX", 0);
      rc = writeProgram(&ctx);
    } catch (const std::bad_alloc&) {
      rc = trvSetError(kErrOutOfMemory, "%s", "fpFontWriteType1");
    }
  }
  if (rc != 0) {
    trvBufferFree(out);
    return nullptr;
  }
  return psFinish(text, out);
}
