// Word output: input map, word map and output map.
#include "export/textout/word_output.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis/words/word_rec.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/inputmap/input_map.h"
#include "core/ravlin/ravlin.h"
#include "core/text/char_class.h"
#include "export/lookup/lookup_list.h"
#include "export/markup/run_markup.h"
#include "export/output/style_output.h"

namespace {

// Takes words to the output sinks in stages. inputMapText converts a word for its font; the result
// then goes through the word map when such a list is found, or else straight to writeText with the
// style's output map. outputLineRuns drives this for a whole line, writing each word's run markup
// before it and closing the open markups at the end. The constant caps the unmatched tail that
// outputViaWordMap writes.
constexpr int kWordMapBuffer = 506;

char16_t* copyText(const std::u16string& text) {
  auto* copy = static_cast<char16_t*>(trvMalloc((text.size() + 1) * sizeof(char16_t), "input map dst"));
  if (!copy) return nullptr;
  std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return copy;
}

// The text through the map's entry for `font`, its buffer doubled until the
// result fits.
char16_t* runThroughMap(const InputMap* map, const char* font, const char16_t* text) {
  // A text of 3 characters starts with room for 7, then 14, then 28, for as long as the map
  // reports a negative length.
  std::size_t size = 2 * std::char_traits<char16_t>::length(text) + 1;
  for (;;) {
    std::u16string out(size, u'\0');
    const int length = trvInputMapRun(map, font, out.data(), out.data() + size, text);
    if (length >= 0) return copyText(out.substr(0, static_cast<std::size_t>(length)));
    // An error left standing here would be returned by outputRun for a later word in an ignored
    // font.
    trvClearError();
    size *= 2;
  }
}

// The start of the first letter or digit after leading other characters.
std::size_t firstAlnum(const std::u16string& text) {
  std::size_t at = 0;
  while (at < text.size() && !isAlnumChar(text[at])) ++at;
  return at;
}

// Only the first matched character decides the case: with "dog" as the replacement, "Cat" and
// "CAT" both give "Dog", and "cat" gives "dog". The text is taken by value, so the list's entry
// stays as it was.
int writeReplacement(TRVDoc* doc, TRVStyle* style, std::u16string replacement, char16_t matchedFirst, int raw) {
  if (!replacement.empty() && isUpperChar(matchedFirst) && isLetterChar(replacement[0]))
    replacement[0] = static_cast<char16_t>(toUpperChar(replacement[0]));
  return raw ? writeStyleText(doc, style, replacement.c_str()) : writeText(doc, style->outputMap, replacement.c_str());
}

}  // namespace

char16_t* inputMapText(TRVPage*, const WordRec* word, const char16_t* text) {
  const InputMap* map = trvGetInputMap();
  if (!map) return copyText(text);
  const char* font = word->fontName ? word->fontName : "";
  if (trvInputMapGetIgnore(map, font)) return nullptr;
  return runThroughMap(map, font, text);
}

int outputRun(TRVPage* page, TRVStyle* style, const WordRec* word, const char16_t* text, uint8_t) {
  ScopedFree<char16_t> converted(inputMapText(page, word, text));
  // Null stands for an ignored font as well as a failed copy; the error state tells them apart. An
  // empty result is still a non-null block holding just the terminator.
  if (!converted) return trvGetError();
  TRVDoc* doc = page->doc;
  if (trvFindLookup("WordMap"))
    return outputViaWordMap(converted.get(), doc, style, (doc->flags & kDocRawMapWords) != 0);
  return writeText(doc, style->outputMap, converted.get());
}

int outputLineRuns(TRVPage* page, TRVStyle* style, const LayoutLine* line) {
  std::vector<std::u16string> markups;
  if (int rc = lineRunMarkups(page, style, line, 0, &markups)) return rc;
  // The text is scanned in step with the word index, so its separated words must come in the same
  // order as the line's words, marks and markups.
  const char16_t* at = line->text;
  for (int i = 0; i < line->wordCount; ++i) {
    while (*at == kWordSeparator) ++at;
    const char16_t* end = at;
    while (*end && *end != kWordSeparator) ++end;
    const std::u16string text(at, end);
    const std::u16string& markup = markups[static_cast<std::size_t>(i)];
    if (!markup.empty())
      if (int rc = writeToSinks(style->outputMap, markup.c_str(), 0)) return rc;
    if (int rc = outputRun(page, style, line->words[i], text.c_str(), line->marks[i])) return rc;
    at = end;
  }
  return markupCloseAll(page->doc, style);
}

int outputViaWordMap(const char16_t* text, TRVDoc* doc, TRVStyle* style, int raw) {
  const LookupList* list = trvFindLookup("WordMap");
  std::u16string rest(text);
  while (!rest.empty()) {
    int start = 0, end = 0;
    std::size_t skipped = 0;
    const char16_t* found = lookupListFind(rest.c_str(), list, 0, &start, &end);
    // Second try past leading punctuation. For "(abc)" with an entry "abc", a first lookup that
    // finds nothing is repeated on "abc)"; its 0 and 3 become 1 and 4, so "(" is written, then the
    // replacement, and ")" remains.
    if (!found && (skipped = firstAlnum(rest)) > 0 && skipped < rest.size()) {
      found = lookupListFind(rest.c_str() + skipped, list, 0, &start, &end);
      start += static_cast<int>(skipped);
      end += static_cast<int>(skipped);
    }
    // An empty match at offset 0 would never shorten the rest, and the loop would not end.
    if (!found || end <= start) break;
    if (int rc = writeText(doc, style->outputMap, rest.substr(0, static_cast<std::size_t>(start)).c_str())) return rc;
    if (int rc = writeReplacement(doc, style, found, rest[static_cast<std::size_t>(start)], raw)) return rc;
    rest.erase(0, static_cast<std::size_t>(end));
  }
  // The limit applies to what is left after the last match, not to the whole text; pieces before
  // it have already been written when this error is returned.
  if (rest.size() > kWordMapBuffer) return trvSetError(kErrBufferTooSmall, "outputViaWordMap");
  return writeText(doc, style->outputMap, rest.c_str());
}
