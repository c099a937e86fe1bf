#pragma once
// New names for resources that content is about to use: the temporary
// resource map of a resources dictionary gives each value a name that the
// dictionary does not use yet, and the flush puts the values under their
// names. The dictionary's integer "tmpResCounter" holds the next number to
// try and stays in the file, so later names keep counting on. Maps live in
// the main chain of the dictionary's document (FPDoc::tmpResMaps) until
// their flush, so a map left unflushed by a failed write never points into
// a page chain that has been rewound.
#include "core/objects/object.h"

struct TmpResEntry {
  FPDoc* source;   // the document the value belongs to
  FPObj value;
  FPName* category;
  FPName* name;
  TmpResEntry* next;
};

struct TmpResMap {
  FPDict* resources;
  TmpResEntry* entries;  // newest first
  TmpResMap* next;
};

// Tried numbers before a name is given up.
constexpr int32_t kResNameMaxTries = 1 << 20;

// Decides that a candidate name is taken elsewhere too (besides the
// resources' own category and the map); null: nowhere else.
typedef bool (*FPResNameTaken)(const char* category, const char* name, void* user);

// The name under which `value` (of document `source`) will stand in the
// category of `resources`: the name the map gave it before, else a new one,
// the category text followed by a number ("XObject0", "XObject1"), that
// neither the category nor the map nor `taken` (when given) holds. Null with
// error 4, 24 "No resources for a resource name" for a null dictionary, or
// 28 "No free %s name in resources" when kResNameMaxTries numbers are all
// taken.
FPName* fpResNewNameAvoiding(FPDict* resources, FPDoc* source, const FPObj* value, const char* category,
                             FPResNameTaken taken, void* user);
FPName* fpResNewName(FPDict* resources, FPDoc* source, const FPObj* value, const char* category);

// The name the map gave an equal value (fpObjEqual) in the category, or null.
FPName* fpResMapFind(FPDict* resources, const FPObj* value, const char* category);

// Puts every value of the map under its name (a value of another document
// other than a name, boolean or number is first copied into this one as a
// new object) and drops the map. 0 (also without a map), or the first
// failure's code (the map then stays).
int TmpResFlush(FPDict* resources);

// Puts `value` under `name` in the category of `resources`, making the
// category a new indirect dictionary when it is missing. 0, error 35
// "Resource category %s is not a dictionary", or the put's error.
int fpResPut(FPDict* resources, FPName* name, const FPObj* value, const char* category);
