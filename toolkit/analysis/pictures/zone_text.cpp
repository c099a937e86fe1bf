// The page's text hidden while one of its zones renders: the words that
// the analysis reads (upright ones) are drawn by the export as text, so a
// picture of the same area leaves them out.
#include "analysis/layout/layout_page.h"
#include "analysis/pictures/pictures.h"
#include "analysis/words/word_list.h"
#include "doc/content/vis_obj.h"

namespace {

void mark(VisObj* node, int on) {
  if (on) node->excluded |= kVisExcluded;
  else node->excluded &= static_cast<uint8_t>(~kVisExcluded);
}

}  // namespace

int trvPageExcludeWordText(TRVPage* page, int on) {
  if (on)
    if (int rc = trvPageRefresh(page)) return rc;
  for (int32_t i = 0; i < page->wordCount; ++i) {
    const WordRec& word = page->words[i];
    if (!wordIsUpright(&word)) continue;
    VisObj* node = word.node;
    for (int fragment = 0; node && fragment <= word.fragments; ++fragment, node = wordNextFragment(node)) mark(node, on);
  }
  return 0;
}
