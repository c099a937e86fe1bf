// Taking a font's program out of the document, and putting it back.
#include <cstring>

#include "core/base/chain.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/filters/stream_record.h"
#include "core/objects/document_record.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "doc/content/vis_obj.h"
#include "doc/page/page.h"
#include "doc/page/page_record.h"
#include "edit/fonts/font_program_internal.h"
#include "edit/fonts/font_repair.h"
#include "edit/fonts/font_repair_internal.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/text_undo_switch.h"
#include "fonts/encoding/encoding.h"
#include "fonts/font/font.h"
#include "fonts/font/font_raw.h"
#include "fonts/font/text_widths.h"
#include "fonts/list/font_list.h"

namespace {

// Descriptor Flags that change when the program goes: Symbolic alone
// becomes Nonsymbolic, Serif and Symbolic become Serif and Nonsymbolic.
constexpr int32_t kSymbolicFlags = kFontFlagSymbolic;
constexpr int32_t kSerifSymbolicFlags = kFontFlagSerif | kFontFlagSymbolic;

int flagsWithoutProgram(FPDict* descriptor) {
  const int32_t flags = fpDictIntOr(descriptor, "Flags", -1);
  if (flags == kSymbolicFlags) return fpDictPutKey(descriptor, "Flags", fpObjInt(kFontFlagNonsymbolic));
  if (flags == kSerifSymbolicFlags)
    return fpDictPutKey(descriptor, "Flags", fpObjInt(kFontFlagSerif | kFontFlagNonsymbolic));
  return 0;
}

bool namesOwnGlyphs(const FPFont* font) {
  return font->encodingKind == kEncodingSymbol || font->encodingKind == kEncodingZapfDingbats ||
         font->encodingKind == kEncodingOwnNames;
}

// The standard widths of the font's name with the font's own widths laid
// over them code by code, as a 256-entry table; null when the name has no
// standard table.
FPWidthEntry* standardWidths(FPDoc* doc, FPFont* font) {
  char name[256] = {};
  fpFontGetName(font, name, sizeof name);
  const FPWidthEntry* standard = fpEncodingGetTable(fpFontSkipSubsetPrefix(name));
  if (!standard) return nullptr;
  auto* table = static_cast<FPWidthEntry*>(trvChainAllocr(doc->mainChain, sizeof(FPWidthEntry) * kFontCodes));
  if (!table) return nullptr;
  for (int code = 0; code < kFontCodes; ++code) table[code] = {code, 0, 0};
  for (const FPWidthEntry* e = standard; e->code != 0; ++e)
    if (e->code > 0 && e->code < kFontCodes) table[e->code] = *e;
  for (int code = 0; code < kFontCodes; ++code) {
    if (code < font->firstChar || code > font->lastChar) continue;
    const float own = fpFontCharWidthOrDefault(font, code);
    if (own > 0) table[code].width = own;
  }
  return table;
}

bool pageShows(FPPage* page, const FPFont* font) {
  for (VisObj* node = page->listHead.next; node; node = node->next)
    if (node->kind == kVisText && fpVisText(node)->font == font) return true;
  return false;
}

// The loaded page whose undo redraws the font's text: the first showing
// it, else the first loaded; -1 when none is loaded.
int32_t undoPageFor(FPDoc* doc, const FPFont* font) {
  int32_t loaded = -1;
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    FPPage* page = fpDocPeekPage(doc, i);
    if (!page || !page->listHead.next) continue;
    if (pageShows(page, font)) return i;
    if (loaded < 0) loaded = i;
  }
  return loaded;
}

// While the document records text edits, undo embeds the font again.
int recordUnembed(FPDoc* doc, FPFont* font) {
  if (!doc->select || !fpDocTextUndoOn(doc)) return 0;
  const int32_t page = undoPageFor(doc, font);
  return page < 0 ? 0 : fpTLUndoSaveFontUnEmbed(doc->select, font, page);
}

}  // namespace

int saveAndStandardiseEncoding(FPDoc* doc, FPFont* font) {
  FPFontSaved& saved = font->saved;
  saved.kind = font->kind;
  saved.encodingKind = font->encodingKind;
  std::memcpy(saved.names, font->names, sizeof saved.names);
  if (namesOwnGlyphs(font)) saved.toUnicode = font->toUnicode;
  frSaveWidths(font);
  if (!font->rawFont && !fpFontLoadRawFont(font, fpGetBuiltInFontDir())) trvClearError();
  FPWidthEntry* table = standardWidths(doc, font);
  if (!table) return trvGetError() == kErrOutOfMemory ? kErrOutOfMemory : 0;
  font->kind |= kFontBuiltInMetrics;
  return frPutWidths(doc, font, table);
}

int fpFontUnembed(FPFont* font) {
  if (!font) return 0;
  if (font->saved.unembedded)
    return trvSetError(kErrNotAvailable, "Some of the characters in the text selection\ndo not exist in the chosen font.");
  FPDict* descriptor = frDescriptor(font);
  const char* subtype = frSubtype(font, descriptor);
  if (int rc = frCheckRepairable(font, subtype, "Cannot substitute this (CID) font")) return rc;
  FPDoc* doc = font->dict->owner;
  if (int rc = recordUnembed(doc, font)) return rc;
  const char* key = frProgramKey(subtype);
  const FPObj* program = descriptor && key ? fpDictFindStored(descriptor, key) : nullptr;
  font->saved.fontFile = program ? *program : *fpObjNull();
  font->saved.subtype = *fpObjName(subtype);
  if (program) {
    // Released while the descriptor still leads to the program's stream,
    // so that the stream forgets the program it kept.
    fpFontReleaseRawFont(doc, doc->fonts, font);
    if (int rc = fpDictPutKey(descriptor, key, fpObjNull())) return rc;
  }
  font->saved.unembedded = 1;
  if (descriptor) {
    frSaveFlags(font, descriptor);
    if (int rc = flagsWithoutProgram(descriptor)) return rc;
  }
  if (int rc = saveAndStandardiseEncoding(doc, font)) return rc;
  frClearCaches(font);
  return 0;
}

int fpFontReembed(FPDoc* doc, FPFont* font) {
  if (!font || !font->saved.unembedded) return 0;
  FPFontSaved& saved = font->saved;
  FPDict* descriptor = frDescriptor(font);
  const char* key = frProgramKey(saved.subtype.type == kObjName ? saved.subtype.v.name->text : nullptr);
  if (descriptor && key) {
    // A substitute went in as FontFile2: it goes, whatever the program's key.
    if (std::strcmp(key, "FontFile2") != 0)
      if (FPName* substitute = fpNameFind("FontFile2")) fpDictRemoveKey(descriptor, substitute);
    if (saved.fontFile.type != kObjNull)
      if (int rc = fpDictPutKey(descriptor, key, &saved.fontFile)) return rc;
  }
  if (descriptor)
    if (int rc = frRestoreFlags(font, descriptor)) return rc;
  font->kind = saved.kind;
  font->encodingKind = saved.encodingKind;
  if (saved.toUnicode) font->toUnicode = saved.toUnicode;
  std::memcpy(font->names, saved.names, sizeof font->names);
  if (int rc = frRestoreWidths(font)) return rc;
  fpFontReleaseRawFont(doc, doc ? doc->fonts : nullptr, font);
  frClearCaches(font);
  saved.unembedded = 0;
  return 0;
}

int fpDocReembedFonts(FPDoc* doc) {
  if (!doc) return 0;
  for (FPFont* font = doc->fonts; font; font = font->next)
    if (int rc = fpFontReembed(doc, font)) return rc;
  return 0;
}
