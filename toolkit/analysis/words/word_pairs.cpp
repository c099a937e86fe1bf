// Tests of two neighbouring words, and the characters they are made of as
// the input map in force gives them.
#include <cmath>

#include "analysis/words/word_list.h"
#include "core/geometry/rect_overlap.h"
#include "core/inputmap/input_map.h"
#include "core/ravlin/ravlin.h"
#include "core/text/char_class.h"
#include "doc/content/vis_obj.h"

namespace {

// The two touch or overlap along the line, share half their height and one size.
bool pairCandidates(const WordRec* first, const WordRec* second) {
  // The gap is negative when the words overlap. With size 10 and the first word ending at 100, a
  // second word starting at 92 gives -8 and passes. One starting at 101 gives 1 and fails, and so
  // does one starting at 88, at -12.
  const float gap = second->box.left - first->box.right;
  float percent = 0;
  return gap >= -first->size && gap <= 0 && fpRectVertOverlap(&first->box, &second->box, &percent) &&
         percent >= 50 && std::fabs(first->size - second->size) <= 0.0001f;
}

int lastChar(const WordRec* word) {
  // Null or empty text has length 0, so `last` is -1 and the result is 0 without the text being
  // indexed.
  const int last = wordTextLength(word->text) - 1;
  return last >= 0 ? inputMapChar(word->fontName, word->text[last]) : 0;
}

int firstChar(const WordRec* word) { return word->text && word->text[0] ? inputMapChar(word->fontName, word->text[0]) : 0; }

}  // namespace

int wordTextLength(const char16_t* text) {
  int length = 0;
  while (text && text[length]) ++length;
  return length;
}

int inputMapChar(const char* fontName, int c) {
  const InputMap* map = trvGetInputMap();
  if (!map || !fontName) return c;
  char16_t out[8];
  // Only a lookup result of exactly 1 replaces the character. On any other result the caller gets
  // `c` back unchanged, just as it does without a map or a font name.
  return trvInputMapLookup(map, fontName, c, out, 8) == 1 ? out[0] : c;
}

int inputMapHyphen(const char* fontName) {
  const InputMap* map = trvGetInputMap();
  return map && fontName ? trvInputMapGetHyphen(map, fontName) : '-';
}

int lastNonSpaceIndex(const char16_t* text) {
  // Works on the raw text, not on mapped characters. Null, empty and all-blank texts end the loop
  // with -1.
  for (int i = wordTextLength(text) - 1; i >= 0; --i)
    if (text[i] != u' ' && text[i] != kWordSeparator) return i;
  return -1;
}

int wordHasPlainSpace(const WordRec* word) { return inputMapChar(word->fontName, ' ') == ' ' ? 1 : 0; }

FPObj* wordGetMarkedContent(const WordRec* word) {
  return word->node && word->node->tag.type != kObjNull ? &word->node->tag : nullptr;
}

int wordsAccentJoin(const WordRec* first, const WordRec* second) {
  if (!pairCandidates(first, second)) return 0;
  const int a = lastChar(first), b = firstChar(second);
  // The accent may come on either side of the join, since some text draws it before its letter and
  // some after. Both characters have gone through the input map.
  return (isLetterChar(a) && isAccentChar(b)) || (isAccentChar(a) && isLetterChar(b)) ? 1 : 0;
}

int wordsLigatureSpace(const WordRec* first, const WordRec* second) {
  if (!pairCandidates(first, second)) return 0;
  const int a = lastChar(first);
  // U+FB01 to U+FB04 are the fi, fl, ffi and ffl ligatures. The ligature is tested after mapping,
  // but the space is tested in the raw text.
  return a >= 0xFB01 && a <= 0xFB04 && second->text && second->text[0] == u' ' ? 1 : 0;
}

int wordsComposeAccent(WordRec* first, WordRec* second) {
  if (!pairCandidates(first, second)) return 0;
  const int composed = composeAccent(lastChar(first), firstChar(second));
  if (!composed) return 0;
  // The composed character replaces the second word's first one, so the first word must give up
  // its last. If "cafe" and a following accent compose to "é", the words become "caf" and "é".
  first->text[wordTextLength(first->text) - 1] = 0;
  // A remainder of blanks alone is emptied too, so a test of text[0] sees a word with nothing left
  // in it.
  if (lastNonSpaceIndex(first->text) < 0) first->text[0] = 0;
  second->text[0] = static_cast<char16_t>(composed);
  return 1;
}
