/*
 * Wraps a change to a story in one undo step: the story's lines give its galleys, the galleys give
 * their pages, and those pages go to the undo call along with the change. Resizing a galley runs
 * through the same step.
 */
#include "edit/layout/story_step.h"

#include <algorithm>

#include "core/base/error_status.h"
#include "doc/page/page_record.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_reflow.h"
#include "edit/undo/text_layout_undo.h"

std::vector<TextGalley*> tlStoryGalleys(TLine* first) {
  std::vector<TextGalley*> galleys;
  // The linear search keeps first-seen order, which a set would lose; lines without a galley are
  // skipped.
  for (TLine* line = first; line; line = line->next)
    if (line->galley && std::ranges::find(galleys, line->galley) == galleys.end()) galleys.push_back(line->galley);
  return galleys;
}

std::vector<FPPage*> tlGalleyPages(const std::vector<TextGalley*>& galleys) {
  std::vector<FPPage*> pages;
  for (TextGalley* g : galleys) {
    // A galley without lines adds no page.
    FPPage* page = g->firstLine ? g->firstLine->page : nullptr;
    if (page && std::ranges::find(pages, page) == pages.end()) pages.push_back(page);
  }
  return pages;
}

int fpTLStoryIsLinked(TLine* line) { return tlStoryGalleys(fpTLFirstLine(line)).size() > 1; }

int fpTLStoryStep(TLine* line, int (*change)(void*), void* data) {
  TLine* first = fpTLFirstLine(line);
  // With no first line there is no page or document to reach, so the change runs without an undo
  // step.
  if (!first) return change(data);
  const std::vector<FPPage*> pages = tlGalleyPages(tlStoryGalleys(first));
  return fpTLUndoAroundTextStep(first->page->doc->select, pages.data(), static_cast<int32_t>(pages.size()), change,
                                data);
}

int fpTLSetGalleyBox(TextGalley* galley, const FPRect* box) {
  TLine* first = galley ? fpTLFirstLine(galley->firstLine) : nullptr;
  if (!first || !box) return trvSetError(kErrInvalidArgument, "fpTLSetGalleyBox");
  return fpTLStoryStep(first, [&] {
    const int rc = fpGalleyResize(galley, box);
    // A failed resize skips the re-flow and its code is returned.
    return rc ? rc : fpTLReflow(first, nullptr, nullptr);
  });
}
