#pragma once
// Destinations: where a bookmark or a link leads, resolved into a page of
// the page map (doc/navigate/page_map.h) and a view of it. A destination is
// an explicit array [page /XYZ left top zoom], [page /FitR left bottom right
// top] or [page /Fit...], a name of the catalog's /Dests dictionary, a
// string of the /Names /Dests name tree, or a go-to action holding one of
// these. Destinations come from the file: one that leads back to itself
// through actions and names ends with error 28 after kDestMaxHops steps.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "core/objects/object.h"

// Fit kinds of FPDestInfo.
constexpr uint8_t kDestFitPage = 0;  // /Fit and every other view name
constexpr uint8_t kDestFitXYZ = 1;   // position and zoom
constexpr uint8_t kDestFitRect = 2;  // /FitR

// FPDestInfo::source once a bookmark or link filled it.
constexpr uint8_t kDestFromLink = 2;

constexpr int kDestMaxHops = 32;

struct FPDestInfo {
  uint8_t source;
  uint8_t fitKind;
  int32_t pageNumber;  // from 0 in the page map; kPageNotFound when not a page of it
  FPObj* pageDict;     // the destination's page element, owned by its document
  FPRect view;         // -1 on every side the destination does not give
  float zoom;          // 0 when not given
};

// Resolves the /Dest (an array, else a name or string) or else the /A
// action of a bookmark or link dictionary object. 0, the resolver's error,
// or error 14 "Destination missing from bookmark or hyperlink". The source
// becomes kDestFromLink once /Dest or /A was tried, even when it failed;
// the record may be partly filled on failure.
int fpLinkGetDest(FPDoc* doc, const FPObj* item, FPDestInfo* out);

// fpLinkGetDest for an annotation: the record is cleared first (top and
// left -1) and /Subtype is required (error 14 "Subtype missing from annot
// dict").
int fpAnnotGetDest(FPDoc* doc, const FPObj* annotation, FPDestInfo* out);

// A go-to action dictionary object: error 14 "'S' missing from action
// dict", "Cannot deal with '%s' action" for another action, "'D' missing
// from action dict"; else its /D resolved as an array or a name.
int fpActionGetDest(FPDestInfo* out, const FPObj* action, FPDoc* doc);

// An explicit destination array object: error 3 "Destination invalid"
// without a first element, 14 "Unexpected destination format" when it is no
// dictionary (a page number of a remote destination). A page dictionary
// holding /A is resolved through that action. Elements that are missing or
// no numbers leave their fields as preset (-1, zoom 0).
int fpDestFromArray(FPDoc* doc, const FPObj* array, FPDestInfo* out);

// A named destination: a string is looked up whole (every byte, whatever
// its length: cut short, two names sharing their start would lead to one
// page, and a long name would miss the key stored whole) in the /Names
// /Dests name tree (error 3 "Name not found in dests tree - '%s'"), a name in the
// catalog's /Dests dictionary (error 34 without /Dests, 3 "Dests dictionary
// not found in document" when it is no dictionary, 3 "Name not found in
// dests dictionary - '%s'", 3 "'D' missing from dests dict entry"); any
// other key gives error 14 "Require string for dest not name". A dictionary
// value stands for its /D.
int fpDestFromName(FPDoc* doc, const FPObj* key, FPDestInfo* out);

// The value under `key` (`length` bytes) in the catalog's /Names
// /<treeName> name tree (owned by the document), or the null object when
// the catalog has no /Names, no such tree or the tree no such key (the
// tree's error then set).
FPObj* fpDocLookupNameTree(FPDoc* doc, const char* treeName, const char* key, uint32_t length);
