/*
 * Changes or tests how a whole line's characters are drawn; both setters mark the line changed
 * even when nothing differed.
 */
#include "doc/content/text_node.h"
#include "edit/layout/lines.h"
#include "edit/text/text_runs.h"

void fpTLLineSetCharFlags(TLine* line, int mask, int bits) {
  if (!line) return;
  for (int32_t i = 0; i < line->count; ++i) {
    VisText* text = fpVisText(line->nodes[i]);
    // Bits outside the mask are set too: mask 0x0F with bits 3 turns 0x10 into 0x13.
    text->renderMode = static_cast<uint8_t>(bits | (text->renderMode & ~mask));
  }
  line->changed = 1;
}

void fpTLLineSetInvisible(TLine* line, int on) {
  if (!line) return;
  for (int32_t i = 0; i < line->count; ++i) fpTextSetInvisible(line->page, line->nodes[i], on);
  line->changed = 1;
}

int fpTLLineIsInvisible(const TLine* line) {
  if (!line) return 0;
  for (int32_t i = 0; i < line->count; ++i)
    if (!fpTextIsInvisible(line->nodes[i])) return 0;
  // An empty line counts as invisible, a null one does not.
  return 1;
}
