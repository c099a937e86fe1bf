// Sub-command glyphs: the glyphs of one font as the toolkit's own outlines
// draw them.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "fonts/cff/cff_program.h"
#include "core/objects/dict_find.h"
#include "fonts/font/font.h"
#include "fonts/font/font_glyphs.h"
#include "fonts/font/font_raw.h"
#include "fonts/outline/glyph_build.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"

namespace {

struct GlyphPrinter {
  FPDoc* doc;
  FPFont* font;
  RawFont* raw;
  GlyphOutline outline;
  float scaleX, scaleY;  // glyph space to 1/1000 em
  int failures;
};

// The program's FontMatrix turns glyph space into text space; TrueType
// outlines are already in a 1000-unit em.
void setScale(GlyphPrinter* p) {
  p->scaleX = p->scaleY = 1;
  FPArray* matrix = p->raw->programDict ? fpDictFindArray(p->raw->programDict, "FontMatrix") : nullptr;
  if (!matrix || fpArrayCount(matrix) < 4) return;
  p->scaleX = fpObjToFloat(fpArrayGetObj(matrix, 0)) * 1000;
  p->scaleY = fpObjToFloat(fpArrayGetObj(matrix, 3)) * 1000;
}

// The line of one glyph: `code`, `label` and what the outline `build` made
// gives (or its error).
template <typename Build>
void printOutline(GlyphPrinter* p, int code, const char* label, Build build) {
  fpGlyphPathReset(&p->outline);
  GlyphOutline* o = &p->outline;
  o->advanceX = o->advanceY = 0;
  trvClearError();
  if (build(o) != 0) {
    std::printf("%d %s error: %s\n", code, label, trvGetErrorMsg());
    ++p->failures;
    return;
  }
  FPRect box = {};
  std::printf("%d %s adv=%g", code, label, std::round(o->advanceX * p->scaleX * 100) / 100);
  if (glyphOutlineControlBox(o, &box))
    std::printf(" bbox=[%g %g %g %g]\n", std::round(box.left * p->scaleX), std::round(box.bottom * p->scaleY),
                std::round(box.right * p->scaleX), std::round(box.top * p->scaleY));
  else
    std::printf(" bbox=[0 0 0 0]\n");
}

// The glyph the font shows for `code`.
void printGlyph(GlyphPrinter* p, int code, const char* label) {
  printOutline(p, code, label, [p, code](GlyphOutline* o) {
    return fpGlyphOutlineBuild(p->doc, p->font, p->raw, o, code, p->font->encodingKind);
  });
}

void printSimple(GlyphPrinter* p) {
  for (int code = 0; code < 256; ++code) {
    char label[32];
    if (p->raw->kind == kRawFontTrueType) {
      const int glyph = fpFontCodeToGlyphId(p->font, p->raw, code);
      if (glyph <= 0) continue;
      std::snprintf(label, sizeof label, "%d", glyph);
      printGlyph(p, code, label);
    } else {
      const char* name = p->font->names[code];
      if (!name || std::strcmp(name, ".notdef") == 0 || !p->raw->charStrings ||
          !fpDictFind(p->raw->charStrings, name))
        continue;
      printGlyph(p, code, name);
    }
  }
}

int nameGlyph(const char* name, FPObj* value, void* user) {
  auto* names = static_cast<std::vector<const char*>*>(user);
  if (value->type == kObjInt && value->v.integer >= 0 && static_cast<std::size_t>(value->v.integer) < names->size())
    (*names)[static_cast<std::size_t>(value->v.integer)] = name;
  return 0;
}

// The name of each glyph of a CFF program, by index (from its CharStrings).
std::vector<const char*> glyphNames(RawFont* raw) {
  std::vector<const char*> names(static_cast<std::size_t>(raw->cff->charStrings.count), nullptr);
  if (raw->charStrings) fpDictForEach(raw->charStrings, nameGlyph, &names);
  return names;
}

// Fonts with CIDs: every CID of the program, codes being CIDs.
void printCIDs(GlyphPrinter* p) {
  char label[32];
  if (p->raw->kind == kRawFontCIDTrueType) {
    for (int cid = 0; cid < 65536; ++cid) {
      const int glyph = ttCodeToGlyphId(&p->raw->tt, p->font, cid);
      if (glyph <= 0) continue;
      std::snprintf(label, sizeof label, "%d", glyph);
      printGlyph(p, cid, label);
    }
    return;
  }
  // Each glyph of the program is drawn by its index: the font's CMap may
  // give its CID another code, or none. A program that is not CID-keyed
  // numbers its glyphs as CIDs and names them.
  const CFFProgram* cff = p->raw->cff;
  const std::vector<const char*> names = cff && !cff->cidKeyed ? glyphNames(p->raw) : std::vector<const char*>();
  for (int32_t glyph = 0; cff && glyph < cff->charStrings.count; ++glyph) {
    const int cid = cff->cidKeyed && glyph > 0 ? cff->charset[glyph] : glyph;
    std::snprintf(label, sizeof label, "%d", cid);
    const char* name = cff->cidKeyed ? label : names[static_cast<std::size_t>(glyph)];
    printOutline(p, cid, name ? name : label,
                 [p, glyph](GlyphOutline* o) { return fpGlyphOutlineOfCFFGlyph(p->doc, p->raw, o, glyph); });
  }
}

bool parseNumber(const char* text, long* number) {
  auto parsed = std::from_chars(text, text + std::strlen(text), *number);
  return parsed.ec == std::errc() && !*parsed.ptr;
}

}  // namespace

int probeGlyphs(int argc, char** argv) {
  DocArgs args;
  long number = -1;
  if (!parseDocArgs(argc, argv, &args) || args.rest.size() != 1 || !parseNumber(args.rest[0], &number))
    return probeUsage();
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  const FPObjKey key = keyOfNumber(doc.get(), number);
  FPObj* object = key ? fpDocGetObj(doc.get(), key) : nullptr;
  if (!object || object->type != kObjDict) {
    trvSetError(kErrDoesNotExist, "Object %ld is no font dictionary", number);
    return probeFail(args.rest[0]);
  }
  FPFont* font = fpFontLoad(doc.get(), object->v.dict);
  RawFont* raw = font ? fpFontLoadRawFont(font, nullptr) : nullptr;
  if (font && !raw) raw = font->rawFont;
  if (!raw) {
    if (!trvGetError()) trvSetError(kErrDoesNotExist, "Font %ld has no program", number);
    return probeFail(args.rest[0]);
  }
  GlyphPrinter printer = {doc.get(), font, raw, {}, 1, 1, 0};
  printer.outline.chain = trvChainCreate(1 << 14);
  if (!printer.outline.chain) return probeFail(args.rest[0]);
  setScale(&printer);
  if (raw->kind == kRawFontCIDTrueType || raw->kind == kRawFontCIDCFF) printCIDs(&printer);
  else printSimple(&printer);
  trvChainFree(printer.outline.chain);
  return 0;
}
