// A word's text replaced (reordered, its presentation forms made letters).
#include <cstring>

#include "analysis/layout/layout_page.h"
#include "analysis/words/word_list.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"

int wordSetText(TRVPage* page, WordRec* word, const char16_t* text, int length) {
  // The room is judged by the current text's length, not by what was once allocated: after "abcd"
  // is cut to "ab", a text of three characters takes new memory. The replaced text is not freed
  // here, as it belongs to the page's word chain.
  if (length > wordTextLength(word->text)) {
    auto* fresh = static_cast<char16_t*>(trvChainAllocr(page->wordChain, sizeof(char16_t) * (static_cast<std::size_t>(length) + 1)));
    if (!fresh) return trvSetError(kErrOutOfMemory, "Word list");
    word->text = fresh;
  }
  // memcpy needs separate buffers, so `text` must not point into the word's own text.
  std::memcpy(word->text, text, sizeof(char16_t) * static_cast<std::size_t>(length));
  word->text[length] = 0;
  return 0;
}
