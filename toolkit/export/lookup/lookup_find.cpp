// Searching a sorted lookup list at the word starts of a text.
#include "core/text/char_class.h"
#include "core/text/istr.h"
#include "export/lookup/lookup_list.h"

namespace {

bool isKeyEnd(char16_t c) { return c == 0 || c == ':'; }

bool isPluralS(char16_t c) { return c == 's' || c == 'S'; }

// A word of the text ends before `c`: at the end, a space, or another
// character that is neither letter nor digit ('/' only when no key holds one).
bool endsWord(char16_t c, bool slashKeys) {
  if (c == 0 || c == ' ') return true;
  if (c == '/') return !slashKeys;
  return !isAlnumChar(c);
}

// 0 when `key` matches the text at `text`; else the order of the text
// against the key (negative: before it), as the list is sorted.
int compareAt(const char16_t* key, const char16_t* text, bool slashKeys) {
  for (std::size_t i = 0;; ++i) {
    if (isKeyEnd(key[i])) {
      if (endsWord(text[i], slashKeys) || (isPluralS(text[i]) && endsWord(text[i + 1], slashKeys))) return 0;
      return 1;
    }
    if (text[i] == 0) return isPluralS(key[i]) && isKeyEnd(key[i + 1]) ? 0 : -1;
    const int difference = toLowerChar(text[i]) - toLowerChar(key[i]);
    if (difference != 0) return difference;
  }
}

const char16_t* search(const LookupList* list, const char16_t* text) {
  int low = 0;
  int high = list->count - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int order = compareAt(list->lines[middle], text, list->slashKeys != 0);
    if (order == 0) return list->lines[middle];
    if (order < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return nullptr;
}

// 0: the first character is not a capital; 1: only the first is; 2: the
// first two are.
int capitals(const char16_t* text) {
  if (!isUpperChar(text[0])) return 0;
  return isUpperChar(text[1]) ? 2 : 1;
}

std::size_t keyLength(const char16_t* line) {
  std::size_t length = 0;
  while (!isKeyEnd(line[length])) ++length;
  return length;
}

const char16_t* replacementOf(const char16_t* line) {
  const char16_t* colon = istrchrc(line, ':');
  return colon ? colon + 1 : line;
}

}  // namespace

const char16_t* lookupListFind(const char16_t* text, const LookupList* list, int allPositions, int* matchStart,
                               int* matchEnd) {
  if (!list || istrlen(text) < 2) return nullptr;
  const char16_t* found = nullptr;
  const char16_t* foundAt = nullptr;
  const char16_t* start = *text == '(' ? text + 1 : text;
  for (; *start; start = istrSkipWord(start)) {
    const char16_t* line = search(list, start);
    if (!line || (found && capitals(start) <= capitals(foundAt))) continue;
    found = line;
    foundAt = start;
    if (!allPositions) break;
  }
  if (!found) return nullptr;
  const std::size_t length = istrlen(foundAt);
  const std::size_t key = keyLength(found);
  if (matchStart) *matchStart = static_cast<int>(foundAt - text);
  if (matchEnd) *matchEnd = static_cast<int>(foundAt - text + (key < length ? key : length));
  return replacementOf(found);
}

const char16_t* lookupListFindBest(const char16_t* text, const LookupList* list) {
  return lookupListFind(text, list, 1, nullptr, nullptr);
}
