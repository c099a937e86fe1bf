// The fonts of an EPS file. Each font of the document is handled once per
// file: its program is written (a Type 1 program copied once its cleartext
// header is checked, a CFF program converted to Type 1, a TrueType program
// as Type 42 (eps_truetype42.cpp), a Type 3 font rebuilt from its glyph
// procedures), or, for a
// font without one, the interpreter's font of its substitute's name is
// used. The font is then copied under a numbered name with the document's
// encoding, so that two fonts of one name never replace each other. Fonts
// with no program the PostScript can use (CID-keyed fonts, the fallback
// font) have their glyphs drawn as outlines.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/filters/stream.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "doc/fonts/ps_font_text.h"
#include "doc/fonts/type1_write.h"
#include "fonts/font/font_raw.h"
#include "fonts/font/font_record.h"
#include "render/eps/eps_internal.h"

namespace {

// Numbers the fonts defined, for the whole life of the process.
int gReencodeCounter = 0;
// A font program larger than this is not copied (its glyphs are outlines).
constexpr std::size_t kMaxProgramBytes = 64u << 20;
constexpr std::size_t kCopyPiece = 60000;

const char* fontDictName(FPDict* dict) {
  FPName* name = fpDictFindName(dict, "BaseFont");
  if (!name) name = fpDictFindName(dict, "Name");
  trvClearError();
  return name && name->text[0] ? name->text : nullptr;
}

std::string escapedName(const char* text) {
  std::string out;
  psAppendName(&out, text);
  return out;
}


bool readProgram(FPStream* stream, std::vector<uint8_t>* bytes) {
  if (!stream || fpStreamReset(stream) != 0) return false;
  uint8_t piece[8192];
  long got;
  while ((got = fpStreamRead(stream, piece, sizeof piece)) > 0) {
    bytes->insert(bytes->end(), piece, piece + got);
    if (bytes->size() > kMaxProgramBytes) break;
  }
  fpStreamClose(stream);
  return !bytes->empty() && bytes->size() <= kMaxProgramBytes;
}

// A PFB wrapper (segments of cleartext and binary) taken off.
bool unwrapSegments(std::vector<uint8_t>* bytes) {
  std::vector<uint8_t> plain;
  std::size_t at = 0;
  while (at + 2 <= bytes->size() && (*bytes)[at] == 0x80) {
    const int type = (*bytes)[at + 1];
    if (type == 3) break;
    if (at + 6 > bytes->size()) return false;
    const uint32_t length = uint32_t((*bytes)[at + 2]) | uint32_t((*bytes)[at + 3]) << 8 |
                            uint32_t((*bytes)[at + 4]) << 16 | uint32_t((*bytes)[at + 5]) << 24;
    at += 6;
    if (length > bytes->size() - at) return false;
    plain.insert(plain.end(), bytes->begin() + long(at), bytes->begin() + long(at + length));
    at += length;
  }
  bytes->swap(plain);
  return !bytes->empty();
}

bool startsWith(const std::vector<uint8_t>& bytes, const char* text) {
  const std::size_t n = std::strlen(text);
  return bytes.size() >= n && std::memcmp(bytes.data(), text, n) == 0;
}

bool contains(const std::vector<uint8_t>& bytes, std::size_t from, const char* text) {
  const std::size_t n = std::strlen(text);
  return std::search(bytes.begin() + long(from), bytes.end(), text, text + n) != bytes.end();
}

// A Type 1 program whose cleartext header says so; one without the
// trailer that ends its encrypted part gets it.
bool checkType1Program(std::vector<uint8_t>* bytes) {
  if (!bytes->empty() && (*bytes)[0] == 0x80 && !unwrapSegments(bytes)) return false;
  if (!startsWith(*bytes, "%!PS-AdobeFont") && !startsWith(*bytes, "%!FontType1")) return false;
  if (!contains(*bytes, 0, "eexec")) return false;
  const std::size_t tail = bytes->size() > 2048 ? bytes->size() - 2048 : 0;
  if (!contains(*bytes, tail, "cleartomark")) {
    const std::string trailer = "\n" + std::string(8, '\n') + std::string(512, '0') + "\ncleartomark\n";
    bytes->insert(bytes->end(), trailer.begin(), trailer.end());
  }
  return true;
}

void putBytes(EpsContext* eps, const uint8_t* bytes, std::size_t length) {
  for (std::size_t at = 0; at < length && !eps->writeFailed; at += kCopyPiece)
    epsPut(eps, std::string(reinterpret_cast<const char*>(bytes) + at, std::min(kCopyPiece, length - at)));
  epsPut(eps, "\n");
}

void putBuffer(EpsContext* eps, TRVBuffer* buffer) {
  putBytes(eps, reinterpret_cast<const uint8_t*>(buffer->data), buffer->length);
  trvBufferFree(buffer);
}

// The name a font program defines itself under.
const char* programFontName(const RawFont* raw, FPFont* font) {
  FPName* name = raw->programDict ? fpDictFindName(raw->programDict, "FontName") : nullptr;
  trvClearError();
  return name && name->text[0] ? name->text : fontDictName(font->dict);
}

// Writes the embedded program; false when the font has none the
// PostScript can use. `*defined` is the name it defines.
bool writeProgram(EpsContext* eps, FPFont* font, std::string* defined) {
  RawFont* raw = fpFontLoadRawFont(font, nullptr);
  if (!raw) raw = font->rawFont;
  trvClearError();
  if (!raw || raw->substitute) return false;
  const char* name = programFontName(raw, font);
  if (!name) return false;
  FPDict* descriptor = fpDictFindDict(font->dict, "FontDescriptor");
  trvClearError();
  TRVBuffer* buffer = nullptr;
  if (raw->kind == kRawFontType1) {
    std::vector<uint8_t> bytes;
    if (!descriptor || !readProgram(fpDictFindStream(descriptor, "FontFile"), &bytes) || !checkType1Program(&bytes)) {
      trvClearError();
      trvTrace("EPS: font %s has no usable Type 1 program\n", name);
      return false;
    }
    putBytes(eps, bytes.data(), bytes.size());
  } else if (raw->kind == kRawFontCFF && (buffer = trvBufferCreate())) {
    buffer = fpFontWriteType1(eps->page->doc, font, raw, buffer);
    if (!buffer) return trvClearError(), false;
    putBuffer(eps, buffer);
  } else {
    return false;
  }
  *defined = escapedName(name);
  return true;
}

// The names the document's encoding gives codes 0 to 255.
std::string encodingArray(FPFont* font) {
  std::string text = "/Encoding [\n";
  for (int code = 0; code < 256; ++code) {
    const char* name = font->names[code];
    text += escapedName(name && name[0] ? name : ".notdef");
    text += (code % 8 == 7) ? "\n" : " ";
  }
  return text + "] def\n";
}

}  // namespace

std::string epsNumberedName(const char* base) {
  ++gReencodeCounter;
  return escapedName((std::string(base ? base : "Font") + std::to_string(gReencodeCounter)).c_str());
}

int epsReencodeFont(EpsContext* eps, FPFont* font, const std::string& source, bool withEncoding, EpsFont* info) {
  info->name = epsNumberedName(fontDictName(font->dict));
  std::string text = source + " findfont\ndup length dict begin\n{1 index /FID ne {def} {pop pop} ifelse} forall\n";
  if (withEncoding) text += encodingArray(font);
  text += "currentdict\nend\n" + info->name + " exch definefont pop\n";
  epsPut(eps, text);
  return 0;
}

int epsEmbedFont(EpsContext* eps, FPFont* font, EpsFont* info) {
  if (font->kind & kFontType3) {
    info->type3 = 1;
    return epsWriteType3Font(eps, font, info);
  }
  if (epsWriteTrueTypeGlyphs(eps, font, info)) return epsFlushError(eps);
  if (font->kind & kFontCIDKeyed) {
    info->outlines = 1;
    return 0;
  }
  std::string defined;
  if (writeProgram(eps, font, &defined)) {
    RawFont* raw = font->rawFont;
    const bool type1 = raw && (raw->kind == kRawFontType1 || raw->kind == kRawFontCFF) && raw->numbering == 0;
    if (!type1) epsMapGlyphCodes(font, raw, info);
    return epsReencodeFont(eps, font, defined, type1, info);
  }
  RawFont* raw = fpFontLoadRawFont(font, eps->fontsFolder);
  trvClearError();
  if (!raw || !raw->substitute || raw->kind != kRawFontType1) {
    info->outlines = 1;
    return 0;
  }
  // The interpreter's font of the substitute's name, in the document's encoding.
  const char* name = raw->substituteName[0] ? raw->substituteName : fontDictName(font->dict);
  if (!name) {
    info->outlines = 1;
    return 0;
  }
  return epsReencodeFont(eps, font, escapedName(name), true, info);
}

int epsPrepareFont(EpsContext* eps, FPFont* font, EpsFont** out) {
  EpsFont& info = eps->fonts[font];
  *out = &info;
  // Inside a glyph procedure or a pattern cell a font program would be
  // written into the procedure: text of a font not yet written is left out
  // there, and so is text of the font being written.
  if (info.tried || eps->nesting > 0) return 0;
  info.tried = 1;
  const int rc = epsEmbedFont(eps, font, &info);
  info.usable = rc == 0 && (info.outlines || !info.name.empty());
  return rc;
}

int epsWriteDocumentFonts(FPDoc* doc, std::string* out) {
  std::string names;
  for (FPFont* font = doc->fonts; font; font = font->next) {
    const char* name = fontDictName(font->dict);
    if (!name) continue;
    names += names.empty() ? " " : "\n%%+ ";
    names += escapedName(name).substr(1);
  }
  if (!names.empty()) *out += "%%DocumentFonts:" + names + "\n";
  return 0;
}
