// fvprobe analyse and fvprobe words: a page's analysis as the layout
// library makes it.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/services/analysis_services.h"
#include "analysis/stats/font_stats.h"
#include "analysis/stories/stories.h"
#include "analysis/words/word_rec.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/geometry/quad_space.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr_convert.h"
#include "doc/annotitems/annot_item_services.h"
#include "export/roles/entity.h"
#include "export/services/export_services.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "fvprobe/layout_toolkit.h"

namespace {

// Prints a page's layout analysis, or its words, as plain text lines. Both commands share one
// argument parser and run inside withLayout, which hands them the opened layout document. For an
// analysis, analysePage numbers the galleys in the order it gets them, and the chain, role and
// story printers refer to galleys by those numbers, so the numbering must be complete before they
// run. Without a page number the whole document is analysed first and then printed page by page.
struct AnalyseArgs {
  DocArgs doc;
  int32_t page = 0;  // from 1; 0: every page
  bool articles = false;  // the story passes and captions run
  bool rightToLeft = false;  // pages read right to left ("Hebrew")
};

// FILE [--page N] [--articles] [--right-to-left] [--password P]; false for anything else.
bool parseAnalyseArgs(int argc, char** argv, AnalyseArgs* args) {
  // Arguments not recognised here are kept in order for parseDocArgs, which takes the file and the
  // password.
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    // The end of the arguments is tested before the value is read. An explicit 0 is refused
    // because 0 already stands for every page.
    if (std::strcmp(argv[i], "--page") == 0) {
      if (++i == argc || !readProbeNumber(argv[i], &args->page) || args->page == 0) return false;
    } else if (std::strcmp(argv[i], "--articles") == 0) {
      args->articles = true;
    } else if (std::strcmp(argv[i], "--right-to-left") == 0) {
      args->rightToLeft = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  // Whatever parseDocArgs leaves over is an unknown argument and fails the parse.
  return parseDocArgs(static_cast<int>(rest.size()), rest.data(), &args->doc) && args->doc.rest.empty();
}

std::string number(float value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Null text and a failed conversion both come out as an empty string.
std::string utf8(const char16_t* text) {
  ScopedFree<char> converted(istrtoUTF8Alloc(text ? text : u""));
  return converted ? converted.get() : "";
}

// Trailing spaces are dropped last, after probeLineText has had the text.
std::string lineOut(const LayoutLine* line) {
  ScopedFree<char16_t> plain(convertWordBreak(line->text));
  std::string text = probeLineText(utf8(plain.get()));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void printGalley(int n, DItem* galley) {
  char font[kLineFontNameSize];
  float size = 0;
  galleyGetMainFont(galley, font, &size);
  std::printf("galley %d %s paras=%d font=%s size=%s\n", n, formatProbeBox(galley->rect).c_str(),
              galley->galley.paraCount, font, number(size).c_str());
  // Each paras entry is the head of a linked list of lines; absorbed lines are passed over.
  for (int p = 0; p < galley->galley.paraCount; ++p)
    for (const LayoutLine* line = galley->galley.paras[p]; line; line = line->next)
      if (!(line->flags & kLineAbsorbed)) std::printf("  %s\n", lineOut(line).c_str());
}

// Only sizes with a level above 0 are listed, ordered by level and not by their place in
// fontStats. Size 18 at level 2, 10 at level 0 and 24 at level 1 print as "levels=24,18".
void printStats(TRVDoc* doc) {
  std::vector<const FontStat*> levelled;
  for (int i = 0; i < doc->fontStatCount; ++i)
    if (doc->fontStats[i]->level > 0) levelled.push_back(doc->fontStats[i]);
  std::sort(levelled.begin(), levelled.end(), [](const FontStat* a, const FontStat* b) { return a->level < b->level; });
  std::string levels;
  for (const FontStat* stat : levelled) levels += (levels.empty() ? "" : ",") + number(stat->size);
  std::printf("stats body=%s levels=%s\n", number(doc->bodySize).c_str(), levels.c_str());
}

// The galleys' numbers in the reading order printed.
using Numbers = std::map<const DItem*, int>;

// A dash stands for a galley without a number on this page, and for a null pointer such as an
// absent byline.
std::string numberOf(const Numbers& numbers, const DItem* galley) {
  const auto found = numbers.find(galley);
  return found == numbers.end() ? "-" : std::to_string(found->second);
}

// Unnumbered galleys keep their place, as in "2,-,5"; an empty list is a single dash.
std::string numberList(const Numbers& numbers, DItem* const* galleys, int count) {
  std::string list;
  for (int i = 0; i < count; ++i) list += (i ? "," : "") + numberOf(numbers, galleys[i]);
  return list.empty() ? "-" : list;
}

// Chains of two galleys or more, one a line: `chain <n> <n> ...`.
void printChains(TRVPage* page, const Numbers& numbers) {
  const GalleyInfo* info = page->galleys;
  for (int i = 0; i < info->sortedCount; ++i) {
    DItem* head = info->sorted[i];
    if (!head->galley.chainNext) continue;
    std::string line = "chain";
    int steps = 0;
    // The step limit ends the line even if the links form a loop: with 3 galleys at most 4 numbers
    // are printed.
    for (DItem* at = head; at && steps <= info->count; at = at->galley.chainNext, ++steps) line += " " + numberOf(numbers, at);
    std::printf("%s\n", line.c_str());
  }
}

// Galleys of a role other than "Text": `role <n> <name>`.
void printRoles(const Numbers& numbers) {
  std::vector<std::pair<int, const DItem*>> ordered;
  // The map is ordered by address, which can change from run to run, so the pairs are turned round
  // and sorted by galley number to keep the output repeatable.
  for (const auto& [galley, n] : numbers) ordered.push_back({n, galley});
  std::sort(ordered.begin(), ordered.end());
  const uint8_t text = dItemRoleByName("Text");
  for (const auto& [n, galley] : ordered) {
    if (galley->role == text) continue;
    // The no-role value is caught before the lookup, so entityGetName is asked only about real
    // roles.
    const char* name = galley->role == kItemNoRole ? nullptr : entityGetName(galley->role);
    std::printf("role %d %s\n", n, name && *name ? name : "none");
  }
}

void printStories(TRVPage* page, const Numbers& numbers) {
  for (int i = 0; i < storyCount(page); ++i) {
    const Story& s = page->stories->stories[i];
    // Stories already written are skipped but keep their number: if the second of three is
    // written, the output shows 1 and 3.
    if (s.written) continue;
    std::printf("story %d headlines=%s byline=%s text=%s breakouts=%s pictures=%d\n", i + 1,
                numberList(numbers, s.headlines, s.headlineCount).c_str(), numberOf(numbers, s.byline).c_str(),
                numberList(numbers, s.texts, s.textCount).c_str(), numberList(numbers, s.breakOuts, s.breakOutCount).c_str(),
                s.pictureCount);
  }
}

int analysePage(TRVDoc* doc, int32_t index) {
  TRVPage* page = trvDocGetPage(doc, index);
  if (!page) return probeFail("page");
  int count = 0;
  // Only the array is freed here; the galleys themselves are still read through the page until
  // trvPageFree.
  ScopedFree<DItem*> galleys(trvPageGetGalleys(page, nullptr, &count));
  // A null array alone can mean a page without galleys; it is a failure only with an error set.
  if (!galleys && trvGetError()) return probeFail("analyse");
  Numbers numbers;
  for (int i = 0; i < count; ++i) {
    printGalley(i + 1, galleys.get()[i]);
    numbers[galleys.get()[i]] = i + 1;
  }
  printChains(page, numbers);
  printRoles(numbers);
  printStories(page, numbers);
  std::printf("confidence %s\n", number(page->confidence).c_str());
  printStats(doc);
  // Each page's results and display list go once it is printed, so a long
  // document takes the memory of one page at a time.
  trvPageFree(page);
  return 0;
}

}  // namespace

int probeAnalyse(int argc, char** argv) {
  AnalyseArgs args;
  if (!parseAnalyseArgs(argc, argv, &args)) return probeUsage();
  return withLayout(args.doc, args.page, [&](TRVDoc* doc, FPDoc*) {
    const int32_t count = trvDocGetPageCount(doc);
    // The flags are added to those already set, and before any analysis is asked for, so that it
    // runs with them.
    if (args.articles) trvDocSetFlags(doc, trvDocGetFlags(doc) | kDocArticleSorting | kDocCaptions);
    if (args.rightToLeft) trvDocSetFlags(doc, trvDocGetFlags(doc) | kDocHebrew);
    // Page numbers count from 1 on the command line and from 0 in the library: --page 3 reads
    // index 2.
    if (args.page) return analysePage(doc, args.page - 1);
    // Going through all pages first lets the statistics cover the whole document before the first
    // page is printed. The count test keeps an empty document from asking for the range 0 to -1.
    if (count > 0 && trvDocAnalysePages(doc, 0, count - 1, nullptr, 0) != 0) return probeFail("statistics");
    for (int32_t index = 0; index < count; ++index)
      if (int rc = analysePage(doc, index)) return rc;
    return 0;
  });
}

// Needs a page number, unlike the analysis, as it prints one page only.
int probeWords(int argc, char** argv) {
  AnalyseArgs args;
  if (!parseAnalyseArgs(argc, argv, &args) || args.page == 0) return probeUsage();
  return withLayout(args.doc, args.page, [&](TRVDoc* doc, FPDoc*) {
    TRVPage* page = trvDocGetPage(doc, args.page - 1);
    if (!page || trvPageAnalyse(page) != 0) return probeFail("words");
    for (int32_t i = 0; i < page->wordCount; ++i) {
      const WordRec& word = page->words[i];
      // Mapped in a copy, because the conversion to page space changes the rectangle in place and
      // the page's word record must stay as it is.
      FPRect box = word.box;
      quadSpaceRectToPage(page->quadSpace, &box);
      // The text ends at the tab; the box follows as left, bottom, right, top.
      std::printf("%s\t%s %s %s %s\n", probeLineText(utf8(word.text)).c_str(), number(box.left).c_str(),
                  number(box.bottom).c_str(), number(box.right).c_str(), number(box.top).c_str());
    }
    return 0;
  });
}
