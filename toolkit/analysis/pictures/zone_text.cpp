// The page's text left out while one of its zones renders: the words that
// the analysis reads (upright ones) are drawn by the export as text, so a
// picture of the same area leaves them out.
#include "analysis/layout/layout_page.h"
#include "analysis/pictures/pictures.h"
#include "analysis/words/word_list.h"
#include "doc/content/vis_obj.h"

int trvPageWordTextNodes(TRVPage* page, VisObjSet* nodes) {
  if (int rc = trvPageRefresh(page)) return rc;
  for (int32_t i = 0; i < page->wordCount; ++i) {
    const WordRec& word = page->words[i];
    if (!wordIsUpright(&word)) continue;
    VisObj* node = word.node;
    for (int fragment = 0; node && fragment <= word.fragments; ++fragment, node = wordNextFragment(node))
      nodes->insert(node);
  }
  return 0;
}
