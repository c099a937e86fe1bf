// The story pass sequence: what the page's galleys are (headings, break-out
// quotes, captions, headlines, bylines), how they chain, which stories
// they make, and where their paragraphs break.
#include "analysis/captions/captions.h"
#include "analysis/chains/galley_chains.h"
#include "analysis/columns/column_flow.h"
#include "analysis/driver/page_analyse.h"
#include "analysis/driver/page_pass_internal.h"
#include "analysis/driver/pass_seams_internal.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/headings/synthetic_bookmarks.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/splits/line_splits.h"
#include "analysis/stories/stories.h"
#include "analysis/zones/page_zone.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_layers.h"

namespace {

void pictureZones(TRVPage* page) {
  for (DItem* picture = page->pictures; picture; picture = picture->next)
    picture->zone = zoneForRect(page, &picture->rect);
}

// The page's headings as synthetic bookmarks: the export makes them, since
// their titles go through its maps and their places become its targets.
int syntheticBookmarks(TRVPage* page) {
  const auto build = trvExportServices()->buildSyntheticBookmarks;
  return build ? build(page) : trvServiceMissing("Synthetic bookmarks");
}

int role(const char* name) { return dItemRoleByName(name); }

// Bylines, headlines, chains and columns, headline chains and stories.
int articleStructure(TRVPage* page) {
  if (int rc = findBylines(role("Byline"), page)) return rc;
  findAllHeadlines(page);
  linkGalleyChains(page);
  if (int rc = columnStats(page) ? joinSideBySideChains(page) : linkColumnFlow(page)) return rc;
  if (int rc = identifyGalleyChains(page)) return rc;
  if (int rc = headlinePass(page)) return rc;
  if (int rc = identifyGalleyChains(page)) return rc;
  markStoryHeadlines(role("Headline"), page);
  return 0;
}

// The article threads of the page put its galleys in bead order: the
// export gathers them, since the threads' items are its lists.
int pageThreads(TRVPage* page) {
  const auto gather = trvExportServices()->pageGatherThreads;
  return gather ? gather(page) : trvServiceMissing("Article threads");
}

bool articleExportRunning() {
  const Ravlin* record = trvGetRavlin();
  return record && record->writingThread;
}

// Chains of running text, paragraph breaks and their continuation.
int chainsAndBreaks(TRVPage* page) {
  const uint32_t flags = page->doc->flags;
  if (flags == 0 && !articleExportRunning())
    if (int rc = pageThreads(page)) return rc;
  if (!(flags & kDocArticleSorting) && !articleExportRunning())
    if (int rc = linkColumnFlow(page)) return rc;
  linkGalleyChains(page);
  if (int rc = identifyGalleyChains(page)) return rc;
  if (int rc = paragraphBreakPasses(page)) return rc;
  markContinuations(page);
  spacingRatioCheck(page);
  return identifyGalleyChains(page);
}

int storyMembers(TRVPage* page) {
  if (int rc = addPicturesToStories(page)) return rc;
  return addRoleGalleysToStories(page);
}

}  // namespace

int storyPasses(TRVPage* page) {
  const uint32_t flags = page->doc->flags;
  const bool articles = flags & kDocArticleSorting;
  const bool captions = flags & kDocCaptions;
  page->confidence = 100;
  if (int rc = seamRolesByFont(page)) return rc;
  markHeadings(page);
  findBreakOuts(role("BreakOut"), page);
  if (int rc = mergeLoneGalleys(page)) return rc;
  if (int rc = identifyGalleyChains(page)) return rc;
  pictureZones(page);
  if (captions) {
    captionPass(page);
    assignCaptions(page);
  }
  pageContentBox(page);
  if (articles) {
    if (int rc = articleStructure(page)) return rc;
  } else {
    markHeadingHeadlines(role("Headline"), page);
  }
  if (captions) {
    // Galleys that went into stories are captions no longer.
    assignCaptions(page);
    markCaptionGalleys(page);
  }
  if (articles) {
    if (int rc = storyMembers(page)) return rc;
    placeStrayPictures(page);
  }
  if (int rc = identifyGalleyChains(page)) return rc;
  if (articles)
    if (int rc = analysisConfidence(page)) return rc;
  if (!(flags & kDocShatter))
    if (int rc = chainsAndBreaks(page)) return rc;
  if (page->repeatFlag) return 0;
  clearGalleyMarks(page);
  return flags & kDocSyntheticBookmarks ? syntheticBookmarks(page) : 0;
}
