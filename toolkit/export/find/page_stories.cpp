/*
 * Builds a page's text into editing galleys once, then walks them oldest first to list each
 * story's first line and paragraph ends. Galleys already on the page record mean the work is done.
 * Building can mark the page modified, so the reading entry wraps it and restores the flags.
 */
#include "export/find/page_stories.h"

#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "doc/model/change_state.h"
#include "doc/page/page_record.h"
#include "doc/page/page_state.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "export/begin/begin_edit.h"

namespace {

PageStory storyOf(TextGalley* galley) {
  PageStory story{galley->firstLine, {}};
  // The galley test ends the walk where the chain runs on into another galley's lines.
  for (TLine* line = galley->firstLine; line && line->galley == galley; line = line->next)
    if (fpTLLineEndsPara(line)) story.paraLasts.push_back(line);
  return story;
}

}  // namespace

int trvPageBuildStories(TRVPage* layoutPage, std::vector<PageStory>* built) {
  if (!layoutPage || !layoutPage->pdfPage) return trvSetError(kErrInvalidArgument, "No page");
  // A repeat call succeeds but adds nothing to `built`.
  if (layoutPage->pdfPage->galleys) return 0;
  if (int rc = trvPageBeginTextEdit(layoutPage)) return rc;
  if (!built) return 0;
  for (TextGalley* galley : trvPageGalleysInOrder(layoutPage))
    if (galley->firstLine) built->push_back(storyOf(galley));
  return 0;
}

int trvPageReadStories(TRVPage* layoutPage) {
  if (!layoutPage || !layoutPage->pdfPage) return trvSetError(kErrInvalidArgument, "No page");
  FPPage* pdf = layoutPage->pdfPage;
  const bool wasModified = fpPageIsModified(pdf) != 0;
  const bool docWasModified = fpDocIsModified(pdf->doc) != 0;
  const int rc = trvPageBuildStories(layoutPage);
  // Runs after a failed build too; a flag already set beforehand stays set, so earlier edits
  // remain marked.
  if (!wasModified) fpPageClearModified(pdf);
  if (!docWasModified && pdf->doc) pdf->doc->modified = 0;
  return rc;
}

std::vector<TextGalley*> trvPageGalleysInOrder(const TRVPage* layoutPage) {
  std::vector<TextGalley*> galleys;
  if (!layoutPage || !layoutPage->pdfPage) return galleys;
  for (TextGalley* galley = layoutPage->pdfPage->galleys; galley; galley = galley->next) galleys.push_back(galley);
  return {galleys.rbegin(), galleys.rend()};
}
