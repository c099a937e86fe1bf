// Font dictionaries for installed fonts.
#include "doc/fonts/system_font_dict.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "doc/fonts/cid_convert.h"
#include "doc/fonts/font_temp_file.h"
#include "doc/fonts/installed_font_parts_internal.h"
#include "doc/fonts/installed_outline_font.h"
#include "fonts/encoding/encoding.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "fonts/font/font.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/list/system_fonts.h"
#include "fonts/sfnt/tt_os2.h"
#include "fonts/sfnt/tt_reader.h"

namespace {

constexpr int32_t kSimpleFontGlyphs = 256;

// Encoding, FirstChar, LastChar and Widths of the simple font: the codes the
// program maps, each with its glyph's advance.
int fillSimpleFont(FPDoc* doc, FPFont* temp) {
  RawFont* raw = temp->rawFont;
  // Its codes are WinAnsi's from the start, so that a code the program's
  // chosen map lacks finds its glyph by its name, as the font will draw it.
  if (fpDictPutKey(temp->dict, "Encoding", fpObjName("WinAnsiEncoding")) != 0) return trvGetError();
  const int first = fpFontFirstMappedCode(temp), last = fpFontLastMappedCode(temp);
  int32_t widths[256];
  int32_t count = 0;
  for (int code = first; code <= last; ++code) {
    const int glyph = fpFontCodeToGlyphId(temp, raw, code);
    widths[count++] = glyph > 0 && glyph < raw->tt.glyphCount ? fpTruncateToInt(raw->tt.metrics[glyph].advance) : 0;
  }
  return fpInstalledFontWinAnsiWidths(doc, temp->dict, first, widths, count);
}

// The temporary record: a TrueType font dictionary over the installed
// program, which is stored on its FontFile2 stream for a simple font loaded
// from the dictionary to take over; a program no font took is released.
struct TempFont {
  FPFont* record = nullptr;
  RawFont* program = nullptr;  // owned here until stored on the stream
  FPStream* stream = nullptr;

  ~TempFont() {
    if (program && stream && fpStreamGetRawFont(stream) == program) fpStreamForgetRawFont(stream);
    fpRawFontFree(program);
    std::free(record);
  }
};

int makeTempFont(FPDoc* doc, const char* file, const char* name, TempFont* temp) {
  temp->record = static_cast<FPFont*>(trvMalloc(sizeof(FPFont), "fpGetSystemFontListDict"));
  if (!temp->record) return kErrOutOfMemory;
  std::memset(temp->record, 0, sizeof(FPFont));
  temp->record->encodingKind = kEncodingWinAnsi;
  temp->record->systemFont = 1;
  uint32_t size = 0;
  const uint8_t* bytes = fpFontFileLoad(file, doc->mainChain, &size);
  temp->program = bytes ? fpTTLoadProgramBytes(doc, bytes, size, name) : nullptr;
  if (!temp->program)
    return trvGetError() ? trvGetError() : trvSetError(kErrParsing, "Cannot parse font file '%s'", file);
  temp->record->rawFont = temp->program;
  if (int rc = ttCheckEmbedding(&temp->program->tt, name)) return rc;
  temp->stream = fontFileStream(doc, file, size);
  if (!temp->stream) return trvGetError();
  FPDict* fontDict = fpDictCreate(doc);
  FPDict* descriptor = fontDict ? fpDictCreate(doc) : nullptr;
  if (!descriptor) return trvGetError();
  temp->record->dict = fontDict;
  FPObj descriptorValue = fpObjMakeDict(descriptor);
  if (fpDictPutKey(fontDict, "Type", fpObjName("Font")) != 0 ||
      fpDictPutKey(fontDict, "Subtype", fpObjName("TrueType")) != 0 ||
      fpDictPutKey(fontDict, "BaseFont", fpObjName(name)) != 0 ||
      fpDictPutKey(fontDict, "FontDescriptor", &descriptorValue) != 0)
    return trvGetError();
  if (int rc = fpInstalledFontDescriptor(descriptor, name, "FontFile2", temp->stream)) return rc;
  return fpStreamStoreRawFont(temp->stream, temp->program);
}

// The dictionary the document keeps: the temporary one, filled as a simple
// font, or a Type 0 font made from it.
FPDict* finalDict(FPDoc* doc, TempFont* temp, int cidFlag) {
  if (temp->program->tt.glyphCount <= kSimpleFontGlyphs && !cidFlag)
    return fillSimpleFont(doc, temp->record) == 0 ? temp->record->dict : nullptr;
  FPFont* converted = fpFontConvertToCIDFont(doc, temp->record);
  if (!converted) return nullptr;
  FPDict* type0 = converted->dict;
  std::free(converted);
  return type0;
}

}  // namespace

FPFont* fpGetSystemFontListDict(FontList* list, int32_t index, FPDoc* doc, const char* path, FPFont* font,
                                int cidFlag) {
  FontList* entry = list ? &list[index] : nullptr;
  // A record made for another document is not this document's font.
  if (entry && entry->font && entry->fontDict && entry->fontDict->owner == doc) return entry->font;
  const char* file = entry ? entry->path : path;
  FPName* baseFont = !entry && font ? fpDictFindName(font->dict, "BaseFont") : nullptr;
  const char* name = entry ? entry->name : (baseFont ? baseFont->text : nullptr);
  if (!doc || !file || !name) {
    trvSetError(kErrInvalidArgument, "fpGetSystemFontListDict: no font file or name");
    return nullptr;
  }
  TempFont temp;
  FPDict* dict = nullptr;
  if (entry && entry->format != kInstalledTrueType)
    dict = fpInstalledOutlineFontDict(doc, file, name, entry->format == kInstalledCFF);
  else if (makeTempFont(doc, file, name, &temp) == 0)
    dict = finalDict(doc, &temp, cidFlag);
  if (!dict || (entry && fpDictPutKey(dict, "OffDisc", fpObjInt(1)) != 0)) return nullptr;
  FPObj value = fpObjMakeDict(dict);
  if (!dict->ownKey && !fpDocAddObj(doc, &value, nullptr)) return nullptr;
  FPFont* loaded = fpFontLoad(doc, dict);
  if (!loaded) return nullptr;
  // A simple font took over the program from its stream; it is the font's now.
  if (loaded->rawFont == temp.program) temp.program = nullptr;
  loaded->systemFont = 1;
  if (entry) {
    entry->fontDict = dict;
    entry->font = loaded;
  }
  return loaded;
}

FPFont* fpFindSystemFont(FontList* list, int32_t count, FPDoc* doc, const char* name) {
  if (!doc || !name || !*name) return nullptr;
  if (!list) list = fpGetSystemFontList(doc, nullptr, &count);
  for (int32_t k = 0; list && k < count; ++k)
    if (std::strcmp(list[k].name, name) == 0) return fpGetSystemFontListDict(list, k, doc, nullptr, nullptr, 0);
  return nullptr;
}
