#pragma once
// Small questions about an open document. A null document gives 0 or null.
#include "core/document_record.h"

// The path the document was opened from, owned by the document; null for none.
const char* fpDocGetFileName(FPDoc* doc);

// The number after "%PDF-" in the header.
float fpDocGetVersion(FPDoc* doc);

// /Count of the catalog's /Pages; -1 when /Pages or its integer /Count is
// missing (the error status then says which).
int fpDocGetPageCount(FPDoc* doc);
