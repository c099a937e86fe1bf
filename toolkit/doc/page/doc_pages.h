#pragma once
// Finding a document's loaded pages by what they hold.
#include "core/objects/document_record.h"

struct VisObj;

// 1 when the dictionary object's own object key is one of the page
// references; 0 otherwise (also for a direct dictionary).
int fpDocHasPageDict(FPDoc* doc, const FPObj* dictObject);

// The loaded page whose chain owns `address`, or null.
FPPage* fpDocFindPageByAddress(FPDoc* doc, const void* address);

// The loaded page whose display list holds `node` (found through the head
// its list leads back to), or null.
FPPage* fpDocFindPageOfNode(FPDoc* doc, const VisObj* node);

// Ends text editing on every loaded page (fpPageEndTextEdit), stopping at
// the first failure, then rewinds the text-layout chain. 0 or that failure.
int fpDocEndTextEdit(FPDoc* doc);

// Before a close: every loaded page with galleys ends text editing and drops
// its parsed list, every loaded page's modified counter is cleared, and the
// text-layout chain is rewound.
void fpDocFlushPages(FPDoc* doc);
