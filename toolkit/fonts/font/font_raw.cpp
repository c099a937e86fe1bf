// The program of a font record: loading, sharing, the face and release.
#include "fonts/font/font_raw.h"

#include <cstring>
#include <initializer_list>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "fonts/encoding/encoding.h"
#include "fonts/match/cjk_substitute.h"
#include "fonts/match/font_dir.h"
#include "fonts/match/font_substitute.h"
#include "fonts/match/named_cid_substitute.h"
#include "fonts/font/font_file.h"
#include "fonts/font/kept_error_status.h"
#include "fonts/sfnt/tt_reader.h"
#include "fonts/type1/type1_program.h"
#include "fonts/raster/unifont.h"

namespace {

// Keeps the document's current chain on its main chain for a program load
// and puts the caller's back on every exit.
class MainChainScope {
 public:
  explicit MainChainScope(FPDoc* doc) : doc_(doc), saved_(doc->currentChain) { doc->currentChain = doc->mainChain; }
  ~MainChainScope() { doc_->currentChain = saved_; }
  MainChainScope(const MainChainScope&) = delete;
  MainChainScope& operator=(const MainChainScope&) = delete;

 private:
  FPDoc* doc_;
  TRVChain* saved_;
};

// The dictionary whose FontDescriptor holds a CID-keyed font's program: the
// one descendant, else the font's own dictionary.
FPDict* cidFontDict(FPDict* fontDict) {
  FPArray* descendants = fpDictFindArray(fontDict, "DescendantFonts");
  if (!descendants) return fontDict;
  FPObj* first = fpArrayCount(descendants) == 1 ? fpArrayGetObj(descendants, 0) : nullptr;
  return first && first->type == kObjDict ? first->v.dict : nullptr;
}

// The stream FreeType reads for the raw font's kind.
FPStream* faceStream(FPFont* font, const RawFont* raw) {
  bool cid = raw->kind == kRawFontCIDCFF || raw->kind == kRawFontCIDTrueType;
  FPDict* descriptor = fpDictFindDict(cid ? cidFontDict(font->dict) : font->dict, "FontDescriptor");
  for (const char* key : {"FontFile2", "FontFile3", "FontFile"}) {
    if (cid && key[8] == '\0') break;  // CID-keyed programs are never in FontFile
    if (FPStream* stream = fpDictFindStream(descriptor, key)) return stream;
  }
  return nullptr;
}

// The program bytes FreeType reads, loaded once per raw font.
bool loadProgramBytes(FPDoc* doc, FPFont* font, RawFont* raw) {
  if (raw->programBytes) return true;
  if (raw->kind == kRawFontType3 || raw->kind == kRawFontUniFont) return false;
  if (font->substitutePath) {
    raw->programBytes = fpFontFileLoad(font->substitutePath, doc->mainChain, &raw->programLength);
  } else if (FPStream* stream = faceStream(font, raw)) {
    raw->programBytes = fpFontStreamLoad(stream, doc->mainChain, &raw->programLength);
  }
  return raw->programBytes != nullptr;
}

// A TrueType program whose character map is the symbol map (3,0) names its
// glyphs itself.
void noteSymbolMap(FPFont* font, const RawFont* raw) {
  if (raw->tt.platform == 3 && raw->tt.encoding == 0 && raw->tt.subtableCount > 0)
    font->encodingKind = kEncodingOwnNames;
}

// Another font of the list, a built-in substitute entry or the document's
// fallback holds the program: it stays for them.
bool sharedByAnother(FPDoc* doc, FPFont* fonts, FPFont* font) {
  for (FPFont* other = fonts; other; other = other->next)
    if (other != font && other->rawFont == font->rawFont) return true;
  for (int32_t k = 0; doc->builtInFonts && k < doc->builtInFonts->count; ++k)
    if (doc->builtInFonts->entries[k].rawFont == font->rawFont) return true;
  return doc->fallbackSystemFont == font->rawFont;
}

bool isSubtype(FPFont* font, const char* subtype) {
  FPName* name = fpDictFindName(font->dict, "Subtype");
  return name && std::strcmp(name->text, subtype) == 0;
}

// A Type 1 font whose program is missing or unreadable, and a TrueType font
// without FontFile2 (or whose program reads as none without an error), draw
// with a substitute; a program in FontFile3 is never replaced. A CID-keyed
// font without a program draws with an installed font: of its script for a
// Chinese, Japanese or Korean collection, else the one its name matches.
RawFont* substituteFor(FPDoc* doc, FPFont* font, const char* fontsFolder) {
  if ((font->kind & kFontCIDKeyed) && !fpFontDictFindFontFile(font->dict)) {
    RawFont* raw = fpFontLoadCJKSubstitute(doc, font);
    return raw ? raw : fpFontLoadNamedCIDSubstitute(doc, font);
  }
  FPDict* descriptor = fpDictFindDict(font->dict, "FontDescriptor");
  if (fpDictFindStream(descriptor, "FontFile3")) return nullptr;
  if (isSubtype(font, "Type1") || isSubtype(font, "MMType1"))
    return fpFontLoadSubstitute(doc, font, descriptor, fontsFolder);
  if (isSubtype(font, "TrueType") && trvGetError() == 0) return fpFontLoadSubstitute(doc, font, nullptr, fontsFolder);
  return nullptr;
}

// Reads the font's embedded program (one that could not be read is not
// read again for every glyph that asks for it), or else takes a substitute
// from `fontsFolder`, into the font record.
RawFont* loadIntoFont(FPDoc* doc, FPFont* font, const char* fontsFolder) {
  RawFont* raw = nullptr;
  if (font->programError) {
    trvSetError(font->programError, "Font program could not be read");
  } else {
    trvClearError();
    raw = fpFontLoadEmbeddedProgram(doc, font);
    if (!raw) font->programError = trvGetError();
  }
  if (raw && raw->kind == kRawFontTrueType) noteSymbolMap(font, raw);
  if (raw && raw->kind == kRawFontCIDTrueType) loadCidToGidMap(font, cidFontDict(font->dict));
  if (!raw && fontsFolder) raw = substituteFor(doc, font, fontsFolder);
  if (raw) font->rawFont = raw;
  return raw;
}

// Opens the face of a program loaded without one, as its load would have
// opened it: one that cannot be opened leaves the caller's error status
// alone, the program staying the font's.
void openDeferredFace(FPFont* font) {
  if (!font->faceDeferred || font->faceDeferred != font->rawFont) return;
  font->faceDeferred = nullptr;
  FPDoc* doc = font->dict->owner;
  MainChainScope scope(doc);
  fpKeepingErrorStatus([doc, font] { return fpFontGetFace(doc, font); });
}

}  // namespace

int fpFontHasType1Program(FPFont* font) {
  return fpKeepingErrorStatus([font] {
    FPDict* descriptor = fpDictFindDict(font->dict, "FontDescriptor");
    return (isSubtype(font, "Type1") || isSubtype(font, "MMType1")) && fpDictFindStream(descriptor, "FontFile") &&
                   !fpDictFindStream(descriptor, "FontFile2") && !fpDictFindStream(descriptor, "FontFile3")
               ? 1
               : 0;
  });
}

FPStream* fpFontFindFontFile(FPDoc*, FPFont* font) { return font ? fpFontDictFindFontFile(font->dict) : nullptr; }

int fpFontStoreRawFont(FPFont* font, FPDoc* doc, RawFont* raw) {
  FPStream* stream = fpFontFindFontFile(doc, font);
  return stream ? fpStreamStoreRawFont(stream, raw) : 0;
}

RawFont* fpFontGetStoredRawFont(FPFont* font, FPDoc* doc) {
  FPStream* stream = fpFontFindFontFile(doc, font);
  return stream ? fpStreamGetRawFont(stream) : nullptr;
}

void fpFontForgetRawFont(FPFont* font, FPDoc* doc) {
  if (FPStream* stream = fpFontFindFontFile(doc, font)) fpStreamForgetRawFont(stream);
}

int fpFontParseType1(FPDoc* doc, FPFont* font) {
  FPDict* descriptor = fpDictFindDict(font->dict, "FontDescriptor");
  FPStream* stream = fpDictFindStream(descriptor, "FontFile");
  if (!stream) return trvGetError() ? trvGetError() : trvSetError(kErrMissingKey, "/FontFile missing from dictionary");
  MainChainScope scope(doc);
  return fpFontParseType1Stream(doc, stream);
}

RawFont* fpFontLoadTrueType(FPDoc* doc, FPFont* font, FPDict* descriptor) {
  FPStream* stream = fpDictFindStream(descriptor, "FontFile2");
  if (!stream) {
    trvSetError(kErrMissingKey, "/FontFile2 missing from dictionary");
    return nullptr;
  }
  // A CID-keyed font's program is named by its descendant, which holds it.
  FPDict* owner = cidFontDict(font->dict);
  char name[kProgramNameSize];
  FPName* baseFont = fpDictFindName(owner ? owner : font->dict, "BaseFont");
  fpFontProgramName(baseFont ? baseFont->text : nullptr, name);
  return fpTTLoadProgram(doc, stream, name[0] ? name : nullptr);
}

RawFont* fpFontLoadRawFont(FPFont* font, const char* fontsFolder) {
  if (!font || (font->kind & kFontControl)) return nullptr;
  // A program the names did not need is read now as they would have read it.
  if (!font->rawFont && font->programUnread) fpKeepingErrorStatus([font] { return fpFontLoadProgram(font); });
  if (font->rawFont) {
    openDeferredFace(font);
    return font->rawFont;
  }
  FPDoc* doc = font->dict->owner;
  MainChainScope scope(doc);
  RawFont* raw = loadIntoFont(doc, font, fontsFolder);
  if (!raw || raw->kind == kRawFontType3) return raw;
  return fpFontGetFace(doc, font) ? raw : nullptr;
}

RawFont* fpFontLoadProgram(FPFont* font) {
  if (!font || (font->kind & kFontControl)) return nullptr;
  if (font->rawFont) return font->rawFont;
  font->programUnread = 0;
  FPDoc* doc = font->dict->owner;
  MainChainScope scope(doc);
  RawFont* raw = loadIntoFont(doc, font, nullptr);
  if (!raw || raw->kind == kRawFontType3) return raw;
  if (raw->kind == kRawFontType1) {
    font->faceDeferred = raw;
    return raw;
  }
  return fpFontGetFace(doc, font) ? raw : nullptr;
}

FT_Face fpFontGetFace(FPDoc* doc, FPFont* font) {
  if (font->face) return static_cast<FT_Face>(font->face);
  RawFont* raw = font->rawFont;
  if (!raw || !loadProgramBytes(doc, font, raw)) return nullptr;
  // A substitute's face opened by its check serves the first font drawn with it.
  FT_Face face = static_cast<FT_Face>(raw->checkedFace);
  raw->checkedFace = nullptr;
  const int hasToUnicode = font->toUnicode != nullptr;
  const int rc = face ? fpFTChooseCharmap(&face, raw->kind, hasToUnicode)
                      : fpFTOpenFace(fpFTLibrary(), raw, hasToUnicode, &face);
  if (rc != 0) return nullptr;
  font->face = face;
  return face;
}

int fpFTFaceHasCharmap(FPFont* font) {
  return font && font->face && static_cast<FT_Face>(font->face)->charmap ? 1 : 0;
}

void fpFontReleaseRawFont(FPDoc* doc, FPFont* fonts, FPFont* font) {
  fpFTCloseFace(static_cast<FT_Face>(font->face));
  font->face = nullptr;
  font->faceDeferred = nullptr;
  font->programUnread = 0;
  fpFontFreeCidToGidMap(font);
  RawFont* raw = font->rawFont;
  if (!raw) return;
  const UniFont* fallback = fpUniFontRecord();
  if (!sharedByAnother(doc, fonts, font) && !(fallback && fallback->raw == raw)) {
    if (fpFontGetStoredRawFont(font, doc) == raw) fpFontForgetRawFont(font, doc);
    fpRawFontFree(raw);
  }
  font->rawFont = nullptr;
}
