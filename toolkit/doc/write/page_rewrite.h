#pragma once
// Choosing the pages whose content a save writes anew from their display
// lists, for tools and tests that rewrite a document's content whole.
#include <cstdint>

#include "core/objects/document_record.h"

// Marks the first `count` pages (every page when `count` is negative) as
// modified, so that the next page processing of a save writes their
// content anew from their display lists; a page whose list turns out not to
// hold all of its content keeps it (fpPageWriteContent). Nothing is parsed
// here: each page is parsed once, when its content is written. 0, or error
// 19 "fpDocGetPage: pageNum" and the like when a page cannot be had.
int fpDocMarkPagesForRewrite(FPDoc* doc, int32_t count);
