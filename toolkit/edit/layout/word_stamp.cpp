// Words a keystroke touched, stamped with the document's change id so that
// the spell checker and find look at them again.
#include <cstdlib>

#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/select_internal.h"
#include "edit/layout/text_select.h"

void fpTLStampWordAt(TLine* line, int32_t index) {
  TLSelect* word = fpTLSelectWordAt(line, index);
  if (!word) return;
  tlWalkChars(word, [](TLine* l, int32_t i) {
    fpTLMarkCharChanged(l, i);
    return 0;
  });
  std::free(word);
}

void fpTLSelectMarkEditedWords(TLSelect* selection) {
  TLine* line = nullptr;
  int32_t index = 0;
  if (fpTLSelectGetStart(selection, &line, &index)) fpTLStampWordAt(line, index);
  if (fpTLSelectGetEnd(selection, &line, &index)) fpTLStampWordAt(line, index);
}
