#pragma once
// Running a page's own /Contents stream by stream, for corpus tests that
// watch each run rather than a whole parse, and reading a written one back.
#include <string>

#include "core/filters/stream.h"
#include "core/objects/array.h"
#include "core/objects/document_record.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"
#include "doc/page/page_parse.h"

namespace folvo::test {

// Empties the page's list, then hands each stream of its /Contents (one
// stream or an array of them) to `run` in order; other values are passed over.
// The document's current chain is given back afterwards, as a parse does:
// content that ends inside a text object leaves the page's chain current.
template <typename Run>
void runPageContents(FPPage* page, Run run) {
  fpPageReset(page);
  TRVChain* chain = page->doc->currentChain;
  FPObj* contents = fpDictFind(page->dict, "Contents");
  auto one = [&](FPObj* content) {
    if (content && content->type == kObjFile && content->v.stream) run(content->v.stream);
  };
  if (contents && contents->type == kObjArray) {
    for (int32_t i = 0; i < fpArrayCount(contents->v.array); ++i) one(fpArrayGetObj(contents->v.array, i));
  } else {
    one(contents);
  }
  page->doc->currentChain = chain;
}

// The decoded bytes of the page's /Contents when it is one stream, as the
// content writer leaves it; "" otherwise.
inline std::string pageContentText(FPPage* page) {
  FPObj* stream = fpDictFind(page->dict, "Contents");
  if (!stream || stream->type != kObjFile) return "";
  fpStreamClose(stream->v.stream);
  if (fpStreamReset(stream->v.stream) != 0) return "";
  std::string text;
  char block[4096];
  for (long got; (got = fpStreamRead(stream->v.stream, block, sizeof block)) > 0;) text.append(block, got);
  fpStreamClose(stream->v.stream);
  return text;
}

}  // namespace folvo::test
