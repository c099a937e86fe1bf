#pragma once
// Choosing the pages whose content a save writes anew from their display
// lists, for tools and tests that rewrite a document's content whole.
#include <cstdint>

#include "core/objects/document_record.h"

// Reads the first `count` pages (every page when `count` is negative) into
// their display lists and marks them modified, as the editor leaves the
// pages it changed: the next save subsets their fonts as it does for edited
// pages and writes their content anew from their lists. A page whose list
// does not hold all of its content keeps it (fpPageWriteContent), as does
// one that cannot be read (left unmarked, its error cleared). 0, or error
// 19 "fpDocGetPage: pageNum" and the like when a page cannot be had.
int fpDocMarkPagesForRewrite(FPDoc* doc, int32_t count);
