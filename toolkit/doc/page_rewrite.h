#pragma once
// Choosing the pages whose content a save writes anew from their display
// lists, for tools and tests that rewrite a document's content whole.
#include <cstdint>

#include "core/document_record.h"

// Parses the first `count` pages (every page when `count` is negative) and
// marks each one whose list holds all of its content as modified, so the
// next page processing of a save writes its content anew; the others keep
// theirs. Each list is dropped again at once, so that a long document is
// never held in memory whole. 0, or error 19 "fpDocGetPage: pageNum" and
// the like when a page cannot be had.
int fpDocMarkPagesForRewrite(FPDoc* doc, int32_t count);
