// Copies of galleys with their lines and characters (clipboard, paste).
#include <cstring>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "doc/content/vis_copy.h"
#include "doc/page/page_record.h"
#include "edit/layout/galley_text_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"

namespace {

// Copies one line and its characters into `chain`. The result is null when an allocation or a
// character copy fails, and nothing is freed here in that case.
TLine* copyLine(FPPage* page, TRVChain* chain, const TLine* line, TextGalley* galley) {
  auto* copy = static_cast<TLine*>(trvChainAllocr(chain, sizeof(TLine)));
  if (!copy) return nullptr;
  std::memcpy(copy, line, sizeof(TLine));
  // The byte copy also brought over the source's pointers. They are cleared before the return for
  // an empty line, so that a copy without characters does not share the source's node array or its
  // neighbours.
  copy->prev = copy->next = nullptr;
  copy->galley = galley;
  copy->justifySnapshot = nullptr;
  copy->nodes = nullptr;
  copy->capacity = copy->count = 0;
  if (line->count == 0) return copy;
  auto* nodes = static_cast<VisObj**>(trvChainAllocr(chain, sizeof(VisObj*) * static_cast<std::size_t>(line->count)));
  if (!nodes) return nullptr;
  for (int32_t i = 0; i < line->count; ++i) {
    nodes[i] = fpVisCopy(page, chain, line->nodes[i]);
    if (!nodes[i]) return nullptr;
    nodes[i]->prev = nodes[i]->next = nullptr;
  }
  copy->nodes = nodes;
  // The array is exactly as long as the text, so the capacity must say that there is no spare room
  // in it.
  copy->count = copy->capacity = line->count;
  return copy;
}

}  // namespace

TextGalley* fpTLGalleyCopy(FPPage* page, TRVChain* chain, const TextGalley* galley) {
  if (!chain || !galley) {
    trvSetError(kErrInvalidArgument, "fpGalleyCopy");
    return nullptr;
  }
  auto* copy = static_cast<TextGalley*>(trvChainAllocr(chain, sizeof(TextGalley)));
  if (!copy) return nullptr;
  // What is not set below stays zero: the copy has no spare lines and no anchor of its own yet,
  // and with `grows` at 0 it keeps its foot when its text is laid out.
  std::memset(copy, 0, sizeof(TextGalley));
  // The display-node header, whatever its size: the rest is the copy's own.
  std::memcpy(&copy->node, &galley->node, sizeof(VisGalley));
  // The copied header still names the source galley, so it is pointed at the copy.
  copy->node.galley = copy;
  copy->angle = galley->angle;
  copy->overset = galley->overset;
  TLine* last = nullptr;
  // Stops at the galley's end even where the story runs on, so the last line copied has no next
  // line.
  for (const TLine* line = galley->firstLine; tlInGalley(galley, line); line = line->next) {
    TLine* lineCopy = copyLine(page, chain, line, copy);
    if (!lineCopy) return nullptr;
    if (last) {
      fpTLLinkLines(last, lineCopy);
    } else {
      copy->firstLine = lineCopy;
    }
    last = lineCopy;
  }
  // Also catches a source with no lines at all, which is why copy->firstLine can be read below
  // without a test.
  if (!fpGalleyLastTextLine(copy)) {
    trvSetError(kErrNoSuchObject, "Cannot copy empty galley");
    return nullptr;
  }
  // Without a page the copy stays off every page's list. With one it goes to the head, and only
  // now, so that a copy that failed half way is not found there.
  if (page) {
    copy->next = page->galleys;
    page->galleys = copy;
    VisObj* first = copy->firstLine->count > 0 ? copy->firstLine->nodes[0] : nullptr;
    if (first) copy->node.obj.clipParent = first->clipParent;
    if (first && first->prev) copy->anchor = fpGalleyEnsureAnchor(page, first, fpGalleyLastChar(copy));
  }
  return copy;
}
