#pragma once
// Attributes a page inherits through the page tree, and the resources in
// force while its content (or a form inside it) is parsed or written: the
// form-resources stack from the top, then the page's own resources.
#include "core/objects/dict.h"
#include "core/objects/object.h"
#include "doc/page/page_record.h"

// The value of `key` (a reference resolved) in the page dictionary or its
// nearest ancestor through /Parent that holds it with a non-null value;
// null when none, or when the page dictionary belongs to another document.
// A /Parent chain that comes back to a node already met ends.
FPObj* fpPageGetInheritedAttr(FPPage* page, const char* key);

// The same search from a page dictionary that no page record holds.
FPObj* fpPageDictGetInheritedAttr(FPDict* pageDict, const char* key);
// The same value as the dictionary holding it stores it (a reference left
// unresolved): what a page takes over when it stops inheriting.
FPObj* fpPageDictGetInheritedEntry(FPDict* pageDict, const char* key);

// The value under `name` in the resource category (e.g. "Font") of
// `resources`, a reference resolved. Null with error 15 "No such %s '%s' in
// resource" (category, name) when absent.
FPObj* fpResLookup(FPDict* resources, const char* category, const char* name);

// In the /Resources of `dict`, the name under which `value` stands in the
// category: an equal entry, or a reference to the value's dictionary or
// stream dictionary. Null when none.
FPName* fpResNameOf(FPDict* dict, const char* category, const FPObj* value);

// The value under `name` in the category of the resources in force: each
// stacked form's /Resources from the top, then the page resources, then the
// /Resources of each ancestor page-tree node. `*found` (when not null)
// receives the resources dictionary searched last. Null with
// fpResLookup's error when absent.
FPObj* fpPageLookupResource(FPPage* page, const char* category, const char* name, FPDict** found);

// fpPageLookupResource under "Font" (the value must be a dictionary, else
// error 35 "Font must be a dictionary") and "XObject" (a stream, else error
// 35 "XObject must be a stream").
FPObj* fpPageGetFont(FPPage* page, const char* name);
FPObj* fpPageGetXObject(FPPage* page, const char* name);

// The category subdictionary, among the stacked forms' resources from the
// top and then the page resources, that holds `name`; null when none does.
FPDict* fpPageFindResourceDict(FPPage* page, const char* category, const char* name);

// The name under which `value` stands in the category of the resources in
// force (stacked forms from the top, then the page resources); null when none.
FPName* fpPageFindResource(FPPage* page, const char* category, const FPObj* value);

// Calls `visit` (key, font value, user) for each /Font entry of the resources
// and, through each /XObject form with /Resources, of the forms' resources
// (each resources dictionary once). Entries that cannot be loaded are passed
// over. 0, or the error status's code when a visit stops the walk.
int fpResourcesForEachFont(FPDict* resources, FPDictVisit visit, void* user);
