// Section events: the opening and closing texts of a style's sections.
#include <cstdlib>

#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "export/emitter/emitter.h"
#include "export/markup/run_markup.h"
#include "export/outmap/output_map.h"
#include "export/output/style_output.h"
#include "export/sinks/mem_nozzle.h"
#include "export/sinks/nozzle_write.h"
#include "export/style/trv_style.h"

namespace {

// Raises a section's texts in one of two ways. While the style's output is on, or the section is
// marked always, the text goes straight to the style writer; otherwise it is collected in memory
// and passed on only if writing it switched output on. Sections in the style's mask also have
// their open markup closed and the run state reset.
bool sectionOn(const TRVStyle* style, int section) {
  return style->sectionOutput || style->sections[section].always;
}

// A masked section ends every markup open inside it.
int closeRunState(TRVDoc* doc, TRVStyle* style) {
  if (style->markupOn)
    if (int rc = markupCloseAll(doc, style)) return rc;
  trvStyleResetRunState(style);
  if (style->outputMap) trvOutputMapResetCase(style->outputMap);
  return 0;
}

// Output is off: the text is collected, and reaches the output only when it
// switched output on again.
int writeCollected(TRVDoc* doc, TRVStyle* style, int section, const char16_t* text) {
  Nozzle* sink = trvMemNozzleCreate(1);
  if (!sink) return trvSetError(kErrOutOfMemory, "Cannot disable section output due to lack of memory");
  if (int rc = trvNozzlePush(sink)) {
    trvNozzleClose(sink);
    return rc;
  }
  const int rc = writeStyleText(doc, style, text);
  // Tested again because the text itself may have switched output on; if it did not, what was
  // collected is dropped.
  if (rc || !style->sectionOutput) {
    trvNozzlePop();
    return rc;
  }
  int length = 0;
  // Taken before the pop but written after it, so that the text reaches the outer sinks and not
  // the collector.
  ScopedFree<char16_t> collected(trvMemNozzleGetText(sink, &length));
  trvNozzlePop();
  if (!collected) return trvGetError();
  if (trvStyleSectionBit(section) & style->sectionMask)
    if (int rc = closeRunState(doc, style)) return rc;
  return writeToSinks(style->outputMap, collected.get(), 0);
}

int writeSectionText(TRVDoc* doc, TRVStyle* style, int section, const char16_t* text) {
  if (!text || !*text) return 0;
  if (!sectionOn(style, section)) return writeCollected(doc, style, section, text);
  return writeStyleText(doc, style, text);
}

}  // namespace

int emitSection(TRVDoc* doc, TRVStyle* style, int section, int opening) {
  const bool masked = (trvStyleSectionBit(section) & style->sectionMask) != 0;
  // Comes before the closing text, and happens even when that text is empty, so that open markup
  // ends ahead of it.
  if (!opening && sectionOn(style, section) && masked)
    if (int rc = closeRunState(doc, style)) return rc;
  return writeSectionText(doc, style, section, trvStyleGetSectionText(style, section, opening));
}

int writeSectionMiddle(TRVDoc* doc, TRVStyle* style, int section) {
  // The number indexes the style's section table, so one outside it writes nothing.
  if (section < 0 || section >= kStyleSectionCount) return 0;
  return writeSectionText(doc, style, section, style->sections[section].item);
}
