/*
 * Parses one fallback-font glyph into a path node: the procedure string becomes a memory feed, the
 * feed backs a stream held on the stack, and the parse puts its nodes in the outline's chain,
 * where the first one must be a path.
 */
#include "doc/content/unifont_glyph.h"

#include <cstdlib>

#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/stream_record.h"
#include "core/base/trace.h"
#include "doc/page/page_parse.h"
#include "fonts/raster/unifont.h"

VisObj* fpFontUniFontGlyph(GlyphOutline* outline, int code) {
  FPSTRING* procedure = nullptr;
  if (fpUniFontGlyphProcedure(code, &procedure) != 0 || !procedure) return nullptr;
  FPStream stream = {};
  stream.owner = outline->page ? outline->page->doc : nullptr;
  stream.topFeed = fpMemFeedCreate(procedure, 1);
  if (!stream.topFeed) {
    std::free(procedure);
    return nullptr;
  }
  const FPMatrix identity = {1, 0, 0, 1, 0, 0};
  VisObj* first = fpPageParseStreamToList(outline->page, &stream, outline->chain, &identity, nullptr);
  // The feed can go now, because the nodes belong to the outline's chain.
  fpFeedFree(stream.topFeed);
  if (!first) {
    trvTrace("** No path from unifont glyph outline - char %x\n", code);
    return nullptr;
  }
  if (first->kind != kVisPath) {
    trvSetError(kErrUnexpectedFormat, "Expected path from unifont glyph");
    return nullptr;
  }
  return first;
}
