#pragma once
// Reading structure elements: kids, parents, tags, marked-content leaves,
// the role and class maps, and the ancestors of marked content. Elements are
// dictionary objects owned by their document. Walks up /P and along the role
// map keep what they met, so a loop ends them.
#include <cstdint>

#include "core/objects/object.h"

struct FPPage;

// 0 for a non-dictionary or no /K; the length of a /K array; else 1.
int32_t fpTagGetKidCount(const FPObj* element);

// Kid `index`: the array element (a reference resolved), else the
// referenced object or the direct value of /K. Null with error 35 "TagElem
// has no children" for a non-dictionary or no /K, or the array's error.
FPObj* fpTagGetKid(const FPObj* element, int32_t index);

// /P as a dictionary object, or null (also for a non-dictionary).
FPObj* fpTagGetParent(const FPObj* element);

// The element's tag text (an engine name, valid while the engine runs): a
// name's text; a dictionary's /TagName, else, unless a /Type other than
// StructElem is present (null, no error), its /S. Null with error 34 "Type
// missing from Structural Element" for a dictionary with none of them, or
// error 35 "Invalid tag" for any other object.
const char* fpTagGetName(const FPObj* element);

// The integer itself, or a dictionary's /MCID (-1 when missing); -1 with
// error 35 "Dict expected for fpTagLeafGetMCID" for anything else.
int32_t fpTagLeafGetMCID(const FPObj* leaf);

// The structure element of marked content `mcid` on the page, through the
// parent tree entry of the page's /StructParents. Null with error 3
// "Document has not StructTreeRoot", 34 "StructParents key missing from
// page dict", 3 "MCID %d missing in structParent %d", or the array's error.
FPObj* fpTagFindByMCID(FPPage* page, int32_t mcid);

// The element of a dictionary with /MCID and /PageNo (the page loaded and
// released again); null when either is missing or the lookup fails.
FPObj* fpTagFromMarkedContent(const FPObj* marked);

// The role-map name text of a tag, or null.
const char* fpTagRoleMapGet(FPDoc* doc, const char* tag);

// The class-map attribute dictionary of a class, or null.
FPDict* fpTagClassMapGet(FPDoc* doc, const char* className);

// 1 when the element's tag is `tag` or reaches it through the role map.
int fpTagIsRole(FPPage* page, const FPObj* element, const char* tag);

// 1 when one of the element's /C classes is role-mapped to `tag`.
int fpTagHasClass(const FPObj* element, const char* tag);

// The nearest element whose tag is `tag` (or that fpTagIsRole or
// fpTagHasClass accepts), from the leaf's own element (by its MCID, or the
// /P of a leaf without one) up through /P; null when the walk ends, meets an
// element without a tag, or comes back to an element it met.
FPObj* fpTagFindAncestor(FPPage* page, const FPObj* leaf, const char* tag);

// 1 when the leaf lies in a "TD" inside a "TR" inside a "Table"; the outs
// (each may be null) receive what was found, null for the rest.
int fpTagFindTableCell(FPPage* page, const FPObj* leaf, FPObj** table, FPObj** row, FPObj** cell);
