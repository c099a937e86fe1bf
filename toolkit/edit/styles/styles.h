#pragma once
// Text and paragraph styles: named styles of the document, the paragraph
// and character dictionaries derived from them, typed access through the
// /Parent chain, equality, display names and the alignment letters.
#include <cstdint>

#include "core/objects/dict.h"
#include "core/objects/object.h"
#include "doc/model/style.h"

struct FPFont;

// The object type that holds a font record (FPObj::v.ptr) in a style.
constexpr uint8_t kObjFontRecord = 0x8C;

// Typed getters through the chain: 0 or null when missing or of another type.
float styleGetReal(FPDict* style, const char* key);
int32_t styleGetInt(FPDict* style, const char* key);
FPName* styleGetName(FPDict* style, const char* key);
FPFont* styleGetFontObj(FPDict* style, const char* key);
FPFont* styleGetFont(FPDict* style);
FPDict* styleGetParent(FPDict* style);
FPName* styleGetType(FPDict* style);

// Puts a real or a font record; nothing for a null dictionary. 0 or error 4.
int styleSetReal(FPDict* style, const char* key, float value);
int styleSetFont(FPDict* style, const char* key, FPFont* font);

// A new heap text (caller frees): the style's own "Name", else the
// inherited one followed by "*", else "char style"; null with error 4.
char16_t* styleGetDisplayName(FPDict* style);
// 1 when both have a "Name" (their own or their parent's) that is the same name.
int stylesEqual(FPDict* a, FPDict* b);

// The root style with this font whose "FontSize" lies within 0.0001 of
// `size`; null when there is none.
FPDict* fpDocFindStyle(FPDoc* doc, FPFont* font, float size);
// A style named `name`, or without a name the one found as above or a new
// "Style %d" by the document's counter; null with error 4.
FPDict* fpDocCreateStyle(FPDoc* doc, const char* name, FPFont* font, float size);
// The dictionary itself when it has a parent, else a new one inheriting
// from it, recorded in the document's derived dictionaries.
FPDict* styleDerive(FPDict* style);
// A new paragraph dictionary with the same parent (the dictionary itself
// when it has none) and copies of its own entries; null for null.
FPDict* paraDictClone(FPDict* para);

// 'L' for null or "Start", 'C' "Center", 'R' "End", 'F' "Justify", 0 else.
int fpTLAlignLetterFromName(const FPName* name);
// The name text of a letter; "Start" for an unknown one.
const char* fpTLAlignNameFromLetter(int letter);
