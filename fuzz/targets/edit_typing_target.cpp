// Text editing begun on a page as the text tool begins it (its stories
// built from the analysed galleys), keystrokes typed at a caret, then every
// step undone and the document saved: the written content must read back
// as its lists, the file must open again.
// Bytes: the page (of the first four), the story, the caret's place in it,
// the number of keystrokes (at most kMostKeys), the keystrokes, then the
// document. A keystroke byte 0x20 to 0x7E types that character, 0x80 and
// up a letter from U+00C0 on; 1 ends the paragraph, 2 is a forced break, 3
// a backspace, 4 a delete, 5 one undo step, anything else moves the caret
// to the next story's start.
#include <algorithm>
#include <vector>

#include "core/base/error_status.h"
#include "doc/page/page.h"
#include "edit/layout/line_locate.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_typing.h"
#include "edit/undo/text_undo_switch.h"
#include "edit/undo/undo.h"
#include "export/find/page_stories.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "layout_input.h"

namespace {

constexpr int kMostKeys = 48;
constexpr int kPagesChosen = 4;
// Undo steps taken at the end, at most (each keystroke is one or two).
constexpr int kMostUndoSteps = 4 * kMostKeys;

struct Caret {
  TLine* line = nullptr;
  int32_t index = 0;
};

// The story's character `n` (paragraph ends count), or its last one.
Caret storyPlace(TLine* first, int32_t n) {
  TLine* last = first;
  for (TLine* line = first; line; line = line->next) {
    if (n < line->count) return {line, n};
    n -= line->count;
    if (line->count > 0) last = line;
  }
  return {last, last->count > 0 ? last->count - 1 : 0};
}

void undoStep(FPDoc* pdf, Caret* caret) {
  if (!fpSelectCanUndo(pdf->select)) return;
  FPUndoInfo* info = fpSelectUndoStep(pdf->select);
  if (!info) return;
  int32_t index = 0;
  TLine* line = info->textSelection.startChar ? fpTLFindCharPos(caret->line, info->textSelection.startChar, &index)
                                              : nullptr;
  if (!line) line = fpTLGetDocCaret(caret->line, &index);
  if (line) *caret = {line, index};
  fpUndoInfoFree(info);
}

void press(FPDoc* pdf, const std::vector<TLine*>& stories, size_t* story, Caret* caret, uint8_t key) {
  trvClearError();
  if (key >= 0x20 && key <= 0x7E) fpTLTypeChar(&caret->line, &caret->index, key);
  else if (key >= 0x80) fpTLTypeChar(&caret->line, &caret->index, 0xC0 + (key - 0x80));
  else if (key == 1) fpTLTypeChar(&caret->line, &caret->index, kTLParaEnd);
  else if (key == 2) fpTLTypeChar(&caret->line, &caret->index, kTLForcedBreak);
  else if (key == 3 || key == 4) fpTLTypeDelete(&caret->line, &caret->index, key == 4);
  else if (key == 5) undoStep(pdf, caret);
  else *story = (*story + 1) % stories.size(), *caret = storyPlace(fpTLFirstLine(stories[*story]), 0);
  if (!caret->line) *caret = storyPlace(fpTLFirstLine(stories[*story]), 0);
  trvClearError();
}

void editAndSave(const folvo::fuzz::RunFolder& folder, const folvo::fuzz::LayoutInput& input, uint8_t pageChoice,
                 uint8_t storyChoice, uint8_t place, const std::vector<uint8_t>& keys) {
  FPDoc* pdf = input.pdf();
  if (pdf->pageCount <= 0) return;
  const int32_t index = pageChoice % std::min(pdf->pageCount, kPagesChosen);
  TRVPage* layoutPage = trvDocGetPage(input.layout(), index);
  FPPage* page = layoutPage ? fpDocGetPage(pdf, index) : nullptr;
  std::vector<PageStory> built;
  int rc = page ? 0 : -1;
  if (rc == 0) {
    // Building stories records no undo: there is nothing before it.
    TextUndoOff off(pdf);
    rc = trvPageBuildStories(layoutPage, &built);
  }
  std::vector<TLine*> stories;
  for (const PageStory& galley : built) stories.push_back(galley.first);
  if (rc == 0 && !stories.empty()) {
    size_t story = storyChoice % stories.size();
    Caret caret = storyPlace(fpTLFirstLine(stories[story]), place);
    for (uint8_t key : keys) press(pdf, stories, &story, &caret, key);
    for (int i = 0; i < kMostUndoSteps && fpSelectCanUndo(pdf->select); ++i) undoStep(pdf, &caret);
  }
  trvClearError();
  fpPageRelease(page);
  folvo::fuzz::saveAndReopen(folder, pdf);
}

}  // namespace

int fuzzEditTyping(const uint8_t* data, size_t size) {
  static const folvo::fuzz::RunFolder folder;
  if (!folvo::fuzz::layoutReady() || !folder.ready()) return 0;
  folvo::fuzz::InputBytes in(data, size);
  const uint8_t page = in.byte(), story = in.byte(), place = in.byte();
  std::vector<uint8_t> keys(in.byte() % (kMostKeys + 1));
  for (uint8_t& key : keys) key = in.byte();
  {
    folvo::fuzz::LayoutInput input(folder, in.rest(), in.restSize());
    if (input.pdf()) editAndSave(folder, input, page, story, place, keys);
  }
  folder.empty();
  return 0;
}
