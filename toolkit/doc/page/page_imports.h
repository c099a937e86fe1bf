#pragma once
// Names in the page resources for resources that written content uses:
// values of other resource dictionaries (forms, other documents) are given
// names through the page resources' temporary resource map and put there
// when the map is flushed. A new name is never one that the resources in
// force (the stacked forms' and the page's) already use in its category.
#include "core/objects/object.h"
#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"

// The name under which `value` of document `source` will stand in the
// category of the page resources. Null with fpResNewName's errors.
FPName* fpPageImportResource(FPPage* page, FPDoc* source, const FPObj* value, const char* category);
// The same for a reference to the object `key` of `source`.
FPName* fpPageImportResourceRef(FPPage* page, FPDoc* source, FPObjKey key, const char* category);

// The name the page's map gave the value (a reference to `key`) already;
// null when none, or for a null page, value or category.
FPName* fpPageFindImportedResource(FPPage* page, const FPObj* value, const char* category);
FPName* fpPageFindImportedResourceRef(FPPage* page, FPObjKey key, const char* category);

// Puts the imported values into the page resources (TmpResFlush). 0 for a
// null page, else TmpResFlush's result.
int fpPageFlushTempResources(FPPage* page);

// The name under which the colour's space (a shading colour: its shading)
// can be written in the page's content: its own name for the device spaces
// and Pattern and for names found in the page resources; otherwise the
// space (shading) is imported from the resources it was found in. Null
// without a name, or with error 3 "Missing colourSpace resource '%s'" when
// those resources no longer hold it, or the import's error.
FPName* fpPageResolveColourSpace(FPPage* page, const FPColour* colour);

// The same for the colour's pattern, under /Pattern.
FPName* fpPageResolvePattern(FPPage* page, const FPColour* colour);

// 1 when no other page of the document uses the page's /Resources
// dictionary (pages that cannot be loaded are passed over); 0 for null.
int fpPageOwnsResources(FPPage* page);
