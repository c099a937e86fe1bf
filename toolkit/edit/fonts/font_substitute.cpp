// Embedding an installed TrueType file whole in place of a font's program.
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/filters/stream_record.h"
#include "core/objects/document_record.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "doc/fonts/font_temp_file.h"
#include "edit/fonts/font_program_internal.h"
#include "edit/fonts/font_repair.h"
#include "edit/fonts/font_repair_internal.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/font_raw.h"

namespace {

// The advance of each code's glyph in the new program, as a 256-entry table.
FPWidthEntry* programWidths(FPDoc* doc, FPFont* font) {
  // Reads the program that the descriptor now leads to, so the installed file must already be its
  // FontFile2 and the former program must have been released.
  RawFont* raw = fpFontLoadRawFont(font, nullptr);
  if (!raw || !raw->tt.metrics) {
    // The caller returns trvGetError() when it gets null, so an error is set here if the loader
    // left none; otherwise the failure would look like success.
    if (!trvGetError()) trvSetError(kErrParsing, "The installed font cannot be read");
    return nullptr;
  }
  auto* table = static_cast<FPWidthEntry*>(trvChainAllocr(doc->mainChain, sizeof(FPWidthEntry) * kFontCodes));
  if (!table) return nullptr;
  for (int code = 0; code < kFontCodes; ++code) {
    const int glyph = fpFontCodeToGlyphId(font, raw, code);
    // Glyph 0 is the missing glyph, and the upper bound keeps the index inside the metrics: with
    // 200 glyphs the last usable one is 199. Other codes get width 0 and glyph 0, which
    // frPutWidths writes to the Widths array as 250.
    const bool known = glyph > 0 && glyph < raw->tt.glyphCount;
    table[code] = {code, known ? raw->tt.metrics[glyph].advance : 0, known ? glyph : 0};
  }
  return table;
}

}  // namespace

// The order of the steps matters. The checks and the new stream come first, so a failure there
// leaves the font as it was. Then the old program's entry is saved and removed, the new one put
// in, and the widths and encoding state saved before new widths replace them.
int replaceFontProgram(FontMatchRecord* record, FPDoc* doc, FPFont* font) {
  std::error_code error;
  const auto size = std::filesystem::file_size(record->path, error);
  // The stream's length is passed on as 32 bits, so a larger file is refused here instead of
  // having its size cut short by the cast.
  if (error || size > UINT32_MAX) return trvSetError(kErrOpenFailed, "'%s' cannot be read", record->path);
  FPDict* descriptor = frDescriptor(font);
  if (!descriptor) return trvSetError(kErrNoSuchObject, "/FontDescriptor missing from font dictionary");
  const char* subtype = frSubtype(font, descriptor);
  if (int rc = frCheckRepairable(font, subtype, "Cannot substitute this (CID) font")) return rc;
  FPStream* stream = fontFileStream(doc, record->path, static_cast<uint32_t>(size));
  if (!stream) return trvGetError();
  const char* key = frProgramKey(subtype);
  const FPObj* program = key ? fpDictFindStored(descriptor, key) : nullptr;
  font->saved.fontFile = program ? *program : *fpObjNull();
  // fpFontReembed works out from this Subtype which descriptor key the saved program goes back
  // under.
  font->saved.subtype = *fpObjName(subtype);
  // Done while the descriptor still leads to the old program; after the next step the way to its
  // stream is gone.
  fpFontReleaseRawFont(doc, doc->fonts, font);
  // A Type1C font loses FontFile3 here and gains FontFile2 below. For a TrueType font both are the
  // same key.
  if (program)
    if (FPName* name = fpNameFind(key)) fpDictRemoveKey(descriptor, name);
  // From here on fpFontReembed will act on the font, and a further substitution does nothing.
  font->saved.unembedded = 1;
  frSaveFlags(font, descriptor);
  const FPObj ref = fpObjMakeRef(stream->dict->ownKey);
  if (int rc = fpDictPutKey(descriptor, "FontFile2", &ref)) return rc;
  frSaveWidths(font);
  font->saved.kind = font->kind;
  font->saved.encodingKind = font->encodingKind;
  std::memcpy(font->saved.names, font->names, sizeof font->saved.names);
  FPWidthEntry* table = programWidths(doc, font);
  if (!table) return trvGetError();
  return frPutWidths(doc, font, table);
}

int fpFontSubstituteSystem(FPDoc* doc, FPFont* font, FontMatchRecord* record) {
  // Tested before the record, so a font already repaired gives 0 even when no match is passed.
  if (!font || font->saved.unembedded) return 0;
  if (!record || !record->found || !record->path) return trvSetError(kErrNotAvailable, "No matching system font");
  return replaceFontProgram(record, doc, font);
}
