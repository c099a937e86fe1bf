// Loading built-in substitute programs.
#include "fonts/match/font_substitute.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/stream_record.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "fonts/edit/best_guess_font.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "fonts/font/substitute_path.h"
#include "fonts/match/font_match.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/sfnt/tt_reader.h"
#include "fonts/type1/type1_program.h"

namespace {

// eexec decrypts this much: past the end of any font file.
constexpr int32_t kWholeFileLength2 = 2000000;
constexpr unsigned char kPfbMarker = 0x80;
constexpr long kPfbHeaderSize = 6;

// Where the program text starts: after a PFB segment header, which must be
// followed by "%!" as the program itself must start. -1 when it does not.
long programStart(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return -1;
  unsigned char head[kPfbHeaderSize + 2] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  const long start = got > 1 && head[0] == kPfbMarker && head[1] == 1 ? kPfbHeaderSize : 0;
  if (got < static_cast<std::size_t>(start) + 2) return -1;
  return head[start] == '%' && head[start + 1] == '!' ? start : -1;
}

BuiltInFonts* documentIndex(FPDoc* doc, const char* folder) {
  if (doc->builtInFonts) return doc->builtInFonts;
  auto* fonts = static_cast<BuiltInFonts*>(trvMalloc(sizeof(BuiltInFonts), "built in fonts"));
  if (!fonts) return nullptr;
  *fonts = BuiltInFonts{};
  if (fpReadFontsDir(fonts, folder) != 0) {
    std::free(fonts);
    return nullptr;
  }
  doc->builtInFonts = fonts;
  return fonts;
}

// FreeType must open the file before the interpreter reads it: a truncated
// file or one of another kind is refused here, quickly and with an error
// (its bytes given back to the chain). The file is read straight into the
// document's chain, and the face opened here is kept for the first font
// the program serves: the program is neither copied nor opened twice.
const uint8_t* checkedProgram(FPDoc* doc, const char* path, uint32_t* size, FT_Face* face) {
  uint8_t* bytes = fpFontFileLoad(path, doc->mainChain, size);
  if (!bytes) return nullptr;
  RawFont probe = {};
  probe.kind = kRawFontType1;
  probe.programBytes = bytes;
  probe.programLength = *size;
  if (fpFTOpenProgram(fpFTLibrary(), &probe, face) == 0) return bytes;
  trvChainMark(doc->mainChain, bytes);
  return nullptr;
}

// The entry's program, read on the first substitution it serves.
RawFont* entryProgram(FPDoc* doc, BuiltInFont* entry, const std::string& path, int byDescriptor, int32_t fontFlags) {
  if (entry->rawFont) return entry->rawFont;
  uint32_t size = 0;
  FT_Face checked = nullptr;
  const uint8_t* bytes = checkedProgram(doc, path.c_str(), &size, &checked);
  std::unique_ptr<FT_FaceRec_, decltype(&fpFTCloseFace)> face(checked, &fpFTCloseFace);
  if (!bytes || parseExternalFont(doc, path.c_str()) != 0) return nullptr;
  if (!doc->lastFontDict) {
    trvSetError(kErrMissingKey, "Font program defined no font");
    return nullptr;
  }
  RawFont* raw = fpRawFontFromProgram(doc->lastFontDict);
  if (!raw) return nullptr;
  raw->checkedFace = face.release();
  raw->programBytes = bytes;
  raw->programLength = size;
  raw->substitute = 1;
  fontSubstituteName(entry, byDescriptor, fontFlags, raw->substituteName);
  entry->rawFont = raw;
  return raw;
}

const char* baseFontOf(FPFont* font) {
  FPName* name = fpDictFindName(font->dict, "BaseFont");
  return name ? name->text : nullptr;
}

bool isTrueTypeFont(FPFont* font) {
  FPName* subtype = fpDictFindName(font->dict, "Subtype");
  return subtype && std::strcmp(subtype->text, "TrueType") == 0;
}

}  // namespace

int parseExternalFont(FPDoc* doc, const char* path) {
  const long start = programStart(path);
  if (start < 0) return trvSetError(kErrParsing, "Not a Type 1 font file '%s'", path);
  auto* stream = static_cast<FPStream*>(trvChainAllocr(doc->mainChain, sizeof(FPStream)));
  FPDict* dict = stream ? fpDictCreate(doc) : nullptr;
  if (!dict) return trvGetError();
  if (int rc = fpDictPutKey(dict, "Length2", fpObjInt(kWholeFileLength2))) return rc;
  // The record lives with the document: a program may keep its file object.
  *stream = FPStream{};
  stream->owner = doc;
  stream->dict = dict;
  stream->topFeed = fpFileFeedCreate(path, start, -1);
  if (!stream->topFeed) return trvGetError();
  const int rc = fpFontParseType1Stream(doc, stream);
  fpStreamFreeFeeds(stream);
  return rc;
}

RawFont* loadSubstituteFont(FPDoc* doc, FPFont* font, const char* folder) {
  if (!folder || !*folder) return nullptr;
  BuiltInFonts* fonts = documentIndex(doc, folder);
  const char* baseFont = fonts ? baseFontOf(font) : nullptr;
  const int index = baseFont ? fontMatchByName(fonts, baseFont, font->descriptor.flags) : -1;
  if (index < 0) return nullptr;
  BuiltInFont* entry = &fonts->entries[index];
  const std::string path = std::string(folder) + "/" + entry->file;
  RawFont* raw = entryProgram(doc, entry, path, 0, font->descriptor.flags);
  if (!raw || fpFontSetSubstitutePath(doc, font, path.c_str()) != 0) return nullptr;
  font->rawFont = raw;
  return raw;
}

RawFont* loadSubstituteFontByDescriptor(FPDoc* doc, FPFont* font, FPDict* descriptor, const char* folder) {
  if (!folder || !*folder) return nullptr;
  BuiltInFonts* fonts = documentIndex(doc, folder);
  const char* baseFont = fonts ? baseFontOf(font) : nullptr;
  const int index = baseFont ? fontMatchByDescriptor(fonts, baseFont, font->descriptor.flags, descriptor) : -1;
  if (index < 0) return nullptr;
  BuiltInFont* entry = &fonts->entries[index];
  const std::string path = std::string(folder) + "/" + entry->file;
  if (fpFontSetSubstitutePath(doc, font, path.c_str()) != 0) return nullptr;
  return entryProgram(doc, entry, path, 1, font->descriptor.flags);
}

RawFont* fpFontLoadSubstitute(FPDoc* doc, FPFont* font, FPDict* descriptor, const char* folder) {
  if (RawFont* raw = loadSubstituteFont(doc, font, folder)) return raw;
  if (RawFont* raw = loadBestGuessFont(doc, font, baseFontOf(font))) return raw;
  // A TrueType font none of our fonts names draws as the system draws that
  // name: with the installed font fontconfig matches for it.
  if (isTrueTypeFont(font))
    if (RawFont* raw = loadMatchedInstalledFont(doc, font, baseFontOf(font))) return raw;
  RawFont* raw = loadSubstituteFontByDescriptor(doc, font, descriptor, folder);
  if (raw) font->rawFont = raw;
  return raw;
}
