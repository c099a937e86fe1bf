// fvprobe find: text found across a page range as the find engine finds
// it, each hit with its page, story and characters, in search order.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/scoped_free.h"
#include "core/text/istr_convert.h"
#include "edit/layout/lines.h"
#include "edit/layout/galleys.h"
#include "export/find/find.h"
#include "export/find/page_stories.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "fvprobe/layout_toolkit.h"

namespace {

// Searches a document for one text and prints a line per hit. The arguments are read into
// FindArgs, which probeFind hands to findInDoc through withLayout, so the search runs on a
// document already set up for layout. findInDoc creates the search, applies format, even or odd
// pages and range, and only then sets the starting point, which startAt turns from a page and
// character into a line and an index. Pages count from 1 in the arguments and the output and from
// 0 in the engine's calls, so each crossing adds or takes 1.
struct FindArgs {
  DocArgs doc;
  bool matchCase = false, wholeWord = false, wildcards = false, even = false, odd = false;
  int32_t first = 0, last = 0;  // from 1; 0: every page
  int32_t from = 0;             // from 1; 0: no wrap
  int32_t fromChar = -1;        // a character of the page's first story, or -1: the top
  const char* font = nullptr;   // the wanted font's name
  float size = 0;               // the wanted size; 0: any
};

// PAGE or PAGE,CHAR.
bool readStart(const char* text, FindArgs* args) {
  // The text "3,40" gives page 3 and character 40, while "3" alone leaves fromChar at -1, the top
  // of the page. Pages count from 1 but characters from 0, hence the two different lower bounds.
  const char* comma = std::strchr(text, ',');
  const std::string page = comma ? std::string(text, comma) : std::string(text);
  if (!readProbeNumber(page.c_str(), &args->from) || args->from < 1) return false;
  return !comma || (readProbeNumber(comma + 1, &args->fromChar) && args->fromChar >= 0);
}

bool parseFindArgs(int argc, char** argv, FindArgs* args) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    // Options that take a value are known before any is read, so one standing last is refused here
    // and the ++i in the branches below cannot run past argc.
    const bool valued = !std::strcmp(argv[i], "--pages") || !std::strcmp(argv[i], "--from") ||
                        !std::strcmp(argv[i], "--font") || !std::strcmp(argv[i], "--size");
    if (valued && i + 1 == argc) return false;
    if (!std::strcmp(argv[i], "--case")) args->matchCase = true;
    else if (!std::strcmp(argv[i], "--word")) args->wholeWord = true;
    else if (!std::strcmp(argv[i], "--wildcards")) args->wildcards = true;
    else if (!std::strcmp(argv[i], "--even")) args->even = true;
    else if (!std::strcmp(argv[i], "--odd")) args->odd = true;
    else if (!std::strcmp(argv[i], "--pages")) {
      if (!readProbeRange(argv[++i], &args->first, &args->last)) return false;
    } else if (!std::strcmp(argv[i], "--font")) {
      args->font = argv[++i];
    } else if (!std::strcmp(argv[i], "--size")) {
      // A size of 0 is refused because 0 in FindArgs already means that any size will do.
      if (!readProbeNumbers(argv[++i], 1, &args->size) || args->size <= 0) return false;
    } else if (!std::strcmp(argv[i], "--from")) {
      if (!readStart(argv[++i], args)) return false;
    } else {
      // Words that are no option of this command are left to parseDocArgs, so the document's own
      // options may stand anywhere among them. One word must remain afterwards, the text to find.
      rest.push_back(argv[i]);
    }
  }
  return parseDocArgs(static_cast<int>(rest.size()), rest.data(), &args->doc) && args->doc.rest.size() == 1;
}

std::string utf8(const char16_t* text) {
  // The converted text is copied into the returned string, as the converter's buffer is freed on
  // leaving. A failed conversion gives an empty string, so the hit's numbers are still printed.
  ScopedFree<char> out(istrtoUTF8Alloc(text));
  return out ? out.get() : "";
}

// The story's text around the match, the match in brackets, blanks for
// control characters.
std::string context(TLSelect* match, int32_t start, int32_t end) {
  // Characters shown on each side of the match, at most. A match 20-25 in a story of 30 characters
  // shows 8 to 20 before the bracket and 25 to 30 after it, the end being cut from 37 to the
  // story's length.
  constexpr int32_t kAround = 12;
  std::u16string text;
  // The text is gathered from the story's first line, not the line of the match, because start and
  // end count from the beginning of the story. Each character must add exactly one unit, or the
  // bracket would drift away from the match.
  for (TLine* line = fpTLFirstLine(match->line); line; line = line->next)
    for (int32_t i = 0; i < line->count; ++i) {
      const int code = fpTLGetCharCodeAtPos(line, i);
      text.push_back(code < 32 || code == kTLSoftSpace ? u' ' : static_cast<char16_t>(code));
    }
  // Clamped at 0: a match starting at 5 would otherwise ask for text from -7.
  const int32_t from = std::max(0, start - kAround);
  const int32_t to = std::min<int32_t>(static_cast<int32_t>(text.size()), end + kAround);
  const std::u16string shown = text.substr(from, start - from) + u"[" + text.substr(start, end - start) + u"]" +
                               text.substr(end, std::max(0, to - end));
  return utf8(shown.c_str());
}

// Starts the search at the top of the page, or at a character of its
// first story.
int startAt(TRVDoc* doc, TRVFind* find, const FindArgs& args) {
  // Stays null when no character was given, which hands the engine the page alone with index 0.
  TLine* line = nullptr;
  int32_t index = args.fromChar;
  if (index >= 0) {
    TRVPage* page = trvDocGetPage(doc, args.from - 1);
    if (!page || trvPageBuildStories(page) != 0) return trvGetError();
    const std::vector<TextGalley*> galleys = trvPageGalleysInOrder(page);
    // Walks the lines of the first story, taking each line's length off the index until it falls
    // inside one. With two lines of 30 characters, character 45 becomes index 15 of the second
    // line. A page without stories starts with a null line and so ends in the range error below.
    for (line = galleys.empty() ? nullptr : galleys[0]->firstLine; line && index >= line->count; line = line->next)
      index -= line->count;
    if (!line) return trvSetError(kErrOutOfRange, "No character %d on page %d", args.fromChar, args.from);
  }
  return trvFindStartAt(find, args.from - 1, line, line ? index : 0);
}

int findInDoc(TRVDoc* doc, const FindArgs& args) {
  ScopedFree<char16_t> text(utf8toistrAlloc(args.doc.rest[0]));
  if (!text) return probeFail("find");
  // The search is held with its own freeing function, so each early return below releases it.
  std::unique_ptr<TRVFind, void (*)(TRVFind*)> find(trvFindCreate(doc, text.get(), args.matchCase, args.wholeWord),
                                                   trvFindFree);
  if (!find) return probeFail("find");
  trvFindSetWildcards(find.get(), args.wildcards);
  trvFindLetMatchedPagesGo(find.get());
  // The format is set only when a font or a size was asked for; a missing one goes in as null or
  // 0.
  if (args.font || args.size > 0) trvFindSetFormat(find.get(), args.font, nullptr, 0, nullptr, 0, args.size);
  if (args.even) trvFindSetEvenPages(find.get());
  if (args.odd) trvFindSetOddPages(find.get());
  // The range comes before the starting point: startAt must place the search after the reset, not
  // before it.
  if (args.first > 0) trvFindReset(find.get(), args.first - 1, args.last - 1);
  if (args.from > 0 && startAt(doc, find.get(), args) != 0) return probeFail("find");
  // Each match is a selection owned by this loop and freed at its end. The line is printed first,
  // since context still reads the match.
  while (TLSelect* match = trvFindNext(find.get())) {
    const int32_t start = trvFindMatchStart(find.get()), end = trvFindMatchEnd(find.get());
    std::printf("%d %d:%d-%d %s\n", trvFindMatchPage(find.get()) + 1, trvFindMatchStory(find.get()), start, end,
                context(match, start, end).c_str());
    std::free(match);
  }
  // A null match ends the loop both when the text is used up and when a page fails, so the error
  // status tells the two apart. Hits printed before a failure stay printed.
  return trvGetError() ? probeFail("find") : 0;
}

}  // namespace

int probeFind(int argc, char** argv) {
  FindArgs args;
  if (!parseFindArgs(argc, argv, &args)) return probeUsage();
  return withLayout(args.doc, args.from, [&](TRVDoc* doc, FPDoc*) { return findInDoc(doc, args); });
}
