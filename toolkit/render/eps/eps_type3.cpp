// Type 3 fonts rebuilt in PostScript: the font's matrix at full precision,
// its box as reals, the document's encoding, and one procedure per glyph
// name the encoding uses, written from the glyph procedure's display list.
// Glyphs take the colour of the text that shows them (no colour is set
// inside a procedure) and are placed by their text, so each is given no
// advance of its own; setcharwidth leaves them unclipped by a box that
// may be wrong.
#include <set>
#include <string>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/objects/dict_find.h"
#include "core/objects/object_access.h"
#include "doc/content/text_type3.h"
#include "doc/fonts/ps_font_text.h"
#include "fonts/font/font_record.h"
#include "render/eps/eps_internal.h"

namespace {

constexpr std::size_t kGlyphChainBlock = 16 * 1024;

// The array's first `count` numbers written with `decimals` digits; false
// when it is shorter or holds something else.
bool numbers(FPDict* dict, const char* key, int count, int decimals, std::string* out) {
  FPArray* array = fpDictFindArray(dict, key);
  if (!array || array->count < count) return false;
  *out += "/" + std::string(key) + " [";
  for (int i = 0; i < count; ++i) {
    float v = 0;
    if (fpObjToReal(&array->elements[i], &v) != 0) return false;
    epsAppendNumber(out, v, decimals);
    *out += ' ';
  }
  *out += "] def\n";
  return true;
}

std::string escaped(const char* name) {
  std::string out;
  psAppendName(&out, name);
  return out;
}

// The procedure's display list in glyph space.
int writeGlyph(EpsContext* eps, FPFont* font, const FPObj* procedure) {
  const FPMatrix& base = eps->page->baseMatrix;
  FPMatrix initial = base.a == 0 && base.b == 0 && base.c == 0 && base.d == 0 ? FPMatrix{1, 0, 0, 1, 0, 0} : base;
  FPMatrix inverse;
  if (calcInverseMatrix(&inverse, &initial)) return 0;
  TRVChain* chain = trvChainCreate(kGlyphChainBlock);
  if (!chain) return trvGetError();
  VisObj* list = fpFontParseType3Glyph(eps->page, font->dict, procedure, chain, nullptr, &inverse);
  trvClearError();
  int rc = list ? epsWriteDisplayList(eps, list, 1) : 0;
  trvChainFree(chain);
  return rc;
}

}  // namespace

int epsWriteType3Font(EpsContext* eps, FPFont* font, EpsFont* info) {
  FPDict* procedures = fpDictFindDict(font->dict, "CharProcs");
  std::string text = "10 dict begin\n/FontType 3 def\n";
  bool ok = procedures && numbers(font->dict, "FontMatrix", 6, 9, &text);
  if (ok && !numbers(font->dict, "FontBBox", 4, 4, &text)) text += "/FontBBox [0 0 0 0] def\n";
  trvClearError();
  if (!ok) return 0;
  text += "/LanguageLevel 2 def\n/Encoding 256 array def\n0 1 255 {Encoding exch /.notdef put} for\n";
  std::set<std::string> names;
  for (int code = 0; code < 256; ++code) {
    const char* name = font->names[code];
    if (!name || !name[0]) continue;
    text += "Encoding " + std::to_string(code) + " " + escaped(name) + " put\n";
    names.insert(name);
  }
  text += "/CharProcs " + std::to_string(names.size() + 1) + " dict def\nCharProcs begin\n/.notdef {} def\n";
  epsPut(eps, text);
  for (const std::string& name : names) {
    const FPObj* procedure = fpDictFind(procedures, name.c_str(), kObjFile);
    trvClearError();
    epsPut(eps, escaped(name.c_str()) + " {\n");
    if (procedure) {
      if (int rc = writeGlyph(eps, font, procedure)) return rc;
    }
    epsPut(eps, "} bind def\n");
  }
  FPName* own = fpDictFindName(font->dict, "Name");
  trvClearError();
  info->name = epsNumberedName(own ? own->text : "Type3Font");
  epsPut(eps, "end\n/BuildGlyph {\n0 0 setcharwidth\nexch /CharProcs get exch\n2 copy known not {pop /.notdef} if\n"
              "get exec\n} bind def\n/BuildChar {\n1 index /Encoding get exch get\n1 index /BuildGlyph get exec\n"
              "} bind def\ncurrentdict\nend\n" + info->name + " exch definefont pop\n");
  return epsFlushError(eps);
}
