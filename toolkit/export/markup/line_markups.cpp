// The markup before each run of a line written whole (gridded text): each
// word is a run of its font, its markup made as writing it would make it.
#include <string>
#include <vector>

#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis/words/word_rec.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "export/markup/run_markup.h"
#include "export/sinks/mem_nozzle.h"

namespace {

// The markup text the run's change writes, collected instead of written.
int runMarkupText(TRVPage* page, TRVStyle* style, const RunValues& run, std::u16string* text) {
  CollectedOutput collected;
  if (int rc = collected.code()) return rc;
  if (int rc = writeRunMarkup(page, style, run)) return rc;
  int length = 0;
  ScopedFree<char16_t> units(collected.take(&length));
  if (!units) return trvGetError();
  text->assign(units.get(), static_cast<std::size_t>(length));
  return 0;
}

}  // namespace

int lineRunMarkups(TRVPage* page, TRVStyle* style, const LayoutLine* line, uint32_t extraBits,
                   std::vector<std::u16string>* texts) {
  texts->assign(static_cast<std::size_t>(line->wordCount), std::u16string());
  const float lineSize = line->wordCount > 0 ? line->words[0]->size : 0;
  RunFontMemo fonts;
  for (int i = 0; i < line->wordCount; ++i) {
    const WordRec* word = line->words[i];
    if (!word->font) continue;
    const uint32_t bits = extraBits | (word->mark & (kRunSuperscript | kRunSubscript));
    if (int rc = runMarkupText(page, style, wordRunValues(page, style, word, bits, lineSize, &fonts), &(*texts)[i])) {
      texts->clear();
      return rc;
    }
  }
  return 0;
}
