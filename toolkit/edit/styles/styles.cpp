/*
 * Reads, writes, finds and creates paragraph styles, which are dictionaries that may have a
 * "Parent" style. The typed getters go through styleLookup and treat a value of another type as
 * missing, while code that must know what a style itself holds asks fpDictFindStored. Root styles
 * are listed by name in the document's style dictionary, where they can be found again by font and
 * size. Derived styles and paragraph clones are built with ParaStyle and are not listed here. The
 * last two functions translate between alignment names and letters.
 */
#include "edit/styles/styles.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "core/text/istr_convert.h"
#include "doc/model/document_styles.h"

namespace {

// The types must agree exactly: an integer 12 under a key read as a real counts as missing, so
// styleGetReal gives 0.
FPObj* typed(FPDict* style, const char* key, uint8_t type) {
  FPObj* value = style ? styleLookup(style, key) : nullptr;
  return value && value->type == type ? value : nullptr;
}

// The "Name" of the style itself, else of its direct parent.
FPName* nameOfSelfOrParent(FPDict* style) {
  // Looks one level up at most. A "Name" of the wrong type in the style itself gives null and does
  // not fall back to the parent.
  if (!style) return nullptr;
  FPObj* own = fpDictFindStored(style, "Name");
  if (!own) {
    FPDict* parent = styleGetParent(style);
    own = parent ? fpDictFindStored(parent, "Name") : nullptr;
  }
  return own && own->type == kObjName ? own->v.name : nullptr;
}

int putName(FPDict* style, const char* key, const char* text) {
  FPName* name = fpNameIntern(text);
  if (!name) return trvGetError();
  FPObj value = fpObjMakeName(name);
  return styleSetKey(style, key, &value);
}

}  // namespace

// 0 stands for a missing value as well as for a stored zero; a caller that must tell them apart
// has to look the key up itself.
float styleGetReal(FPDict* style, const char* key) {
  FPObj* value = typed(style, key, kObjReal);
  return value ? value->v.real : 0;
}

int32_t styleGetInt(FPDict* style, const char* key) {
  FPObj* value = typed(style, key, kObjInt);
  return value ? value->v.integer : 0;
}

FPName* styleGetName(FPDict* style, const char* key) {
  FPObj* value = typed(style, key, kObjName);
  return value ? value->v.name : nullptr;
}

FPFont* styleGetFontObj(FPDict* style, const char* key) {
  FPObj* value = typed(style, key, kObjFontRecord);
  return value ? static_cast<FPFont*>(value->v.ptr) : nullptr;
}

FPFont* styleGetFont(FPDict* style) { return styleGetFontObj(style, "Font"); }

FPDict* styleGetParent(FPDict* style) { return style ? fpDictFindDict(style, "Parent") : nullptr; }

// Reads the style's own entry, unlike styleGetName, which goes through styleLookup.
FPName* styleGetType(FPDict* style) {
  FPObj* value = style ? fpDictFindStored(style, "Type") : nullptr;
  return value && value->type == kObjName ? value->v.name : nullptr;
}

int styleSetReal(FPDict* style, const char* key, float value) {
  FPObj real = fpObjMakeReal(value);
  return styleSetKey(style, key, &real);
}

int styleSetFont(FPDict* style, const char* key, FPFont* font) {
  // The value is tagged by hand and carries the font pointer itself, not a copy of the font.
  FPObj value = fpObjMakeBare(static_cast<FPObjType>(kObjFontRecord));
  value.v.ptr = font;
  return styleSetKey(style, key, &value);
}

// A style with its own name shows it unchanged; one that gets "Body" by lookup shows "Body*". With
// no name at all, or a null style, the text is "char style".
char16_t* styleGetDisplayName(FPDict* style) {
  FPObj* own = style ? fpDictFindStored(style, "Name") : nullptr;
  if (own && own->type == kObjName) return utf8toistrAlloc(own->v.name->text);
  FPObj* inherited = style ? styleLookup(style, "Name") : nullptr;
  if (inherited && inherited->type != kObjName) return nullptr;
  if (!inherited) return utf8toistrAlloc("char style");
  return utf8toistrAlloc((std::string(inherited->v.name->text) + "*").c_str());
}

// Names are interned, so comparing pointers compares the text. A derived style without a name
// equals its parent, but styles without a usable name are never equal, not even one to itself.
int stylesEqual(FPDict* a, FPDict* b) {
  FPName* x = nameOfSelfOrParent(a);
  return x && x == nameOfSelfOrParent(b) ? 1 : 0;
}

namespace {

// The font and size go in with the walk, and the match comes out in `found`.
struct StyleMatch {
  FPFont* font;
  float size;
  FPDict* found;
};

int matchStyle(const char*, FPObj* value, void* user) {
  auto* match = static_cast<StyleMatch*>(user);
  // Derived styles are passed over, so a search cannot return a paragraph's local variation. Once
  // something is found, the remaining entries fall through here and the first match stands.
  if (match->found || value->type != kObjDict || styleHasParent(value->v.dict)) return 0;
  FPDict* style = value->v.dict;
  FPObj* size = fpDictFindStored(style, "FontSize");
  // The size must be the style's own real value. The tolerance absorbs rounding: 12.00005 matches
  // 12, but 12.001 does not.
  if (styleGetFont(style) == match->font && size && size->type == kObjReal &&
      std::fabs(size->v.real - match->size) <= 0.0001f)
    match->found = style;
  return 0;
}

// Each step runs only while `rc` is 0, so the first error is the one returned and nothing is
// written after it.
int putDefaults(FPDict* style, const char* name, FPFont* font, float size) {
  int rc = putName(style, "Type", "ParaStyle");
  if (rc == 0) rc = putName(style, "Name", name);
  if (rc == 0) rc = styleSetReal(style, "FontSize", size);
  if (rc == 0) rc = styleSetFont(style, "Font", font);
  if (rc == 0) rc = putName(style, "LeadingMode", "Auto");
  if (rc == 0) rc = styleSetReal(style, "Leading", 1.2f);
  for (const char* key : {"SpaceAfter", "TextIndent", "StartIndent", "EndIndent"})
    if (rc == 0) rc = styleSetReal(style, key, 0);
  return rc;
}

// The dictionary is made when the first style is created; a mere search leaves a document without
// one as it was. Null when it cannot be made.
FPDict* stylesOf(FPDoc* doc) {
  if (!doc->styles) doc->styles = fpDictCreate(doc);
  return doc->styles;
}

}  // namespace

FPDict* fpDocFindStyle(FPDoc* doc, FPFont* font, float size) {
  StyleMatch match = {font, size, nullptr};
  if (doc->styles) fpDictForEach(doc->styles, matchStyle, &match);
  return match.found;
}

FPDict* fpDocCreateStyle(FPDoc* doc, const char* name, FPFont* font, float size) {
  // Declared out here because `name` may point into it until the end of the function.
  std::string generated;
  if (!name) {
    // Only a request without a name reuses a style; a given name goes straight to creation. With
    // the counter at 4 and no match, the new style is "Style 5" and the counter becomes 5.
    if (FPDict* found = fpDocFindStyle(doc, font, size)) return found;
    generated = "Style " + std::to_string(doc->styleCounter + 1);
    ++doc->styleCounter;
    name = generated.c_str();
  }
  FPDict* styles = stylesOf(doc);
  FPDict* style = styles ? fpDictCreate(doc) : nullptr;
  if (!style || putDefaults(style, name, font, size) != 0) return nullptr;
  // The style is listed last, once all its defaults are in, so a half-filled one never shows up in
  // the document.
  FPObj value = fpObjMakeDict(style);
  return fpDictPutKey(styles, name, &value) == 0 ? style : nullptr;
}

FPDict* styleDerive(FPDict* style) {
  // Derivation goes one level deep here: a style that already has a parent is returned itself, so
  // the caller may get back the very object it passed.
  if (!style || styleHasParent(style)) return style;
  return ParaStyle(style);
}

namespace {

int copyOwnEntry(const char* key, FPObj* value, void* user) {
  // The clone was built on the same parent by ParaStyle, so only the paragraph's other entries are
  // carried over.
  if (std::strcmp(key, "Parent") == 0) return 0;
  return fpDictPutKey(static_cast<FPDict*>(user), key, value);
}

}  // namespace

FPDict* paraDictClone(FPDict* para) {
  if (!para) return nullptr;
  FPDict* parent = styleGetParent(para);
  // A derived paragraph gets a sibling on the same parent, filled with its own entries. A root
  // style gets a new style built on itself, with nothing copied.
  FPDict* clone = ParaStyle(parent ? parent : para);
  if (clone && parent && fpDictForEach(para, copyOwnEntry, clone) != 0) return nullptr;
  return clone;
}

// A null name means the default, left, while an unknown name gives 0, which
// fpTLAlignNameFromLetter shows as "As is (none)".
int fpTLAlignLetterFromName(const FPName* name) {
  if (!name) return 'L';
  const char* text = name->text;
  if (std::strcmp(text, "Start") == 0) return 'L';
  if (std::strcmp(text, "Center") == 0) return 'C';
  if (std::strcmp(text, "End") == 0) return 'R';
  if (std::strcmp(text, "Justify") == 0) return 'F';
  return 0;
}

const char* fpTLAlignNameFromLetter(int letter) {
  switch (letter) {
    case 'L': return "Start";
    case 'C': return "Center";
    case 'R': return "End";
    case 'F': return "Justify";
    case 0: return "As is (none)";
    // An unknown letter falls back to "Start", so the result is never null.
    default: return "Start";
  }
}
