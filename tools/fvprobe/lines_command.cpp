// fvprobe lines: a page's text held as the editing engine holds it: the
// words of each analysed line as a text-layout line of single-glyph
// character nodes, the lines of each analysed galley in one galley; with
// --explode-save the page so exploded and placed again is saved.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/text/istr_convert.h"
#include "doc/write/save.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "export/find/page_stories.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "fvprobe/layout_galleys.h"
#include "fvprobe/layout_toolkit.h"

namespace {

// Prints the text lines of one page, galley by galley, and can save the document afterwards. The
// parsed arguments go to withLayout, which passes the layout document and the PDF document to
// linesOfPage. That function builds the page's stories, walks the galleys in order and has
// probePrintGalleyLines write one output line per text line. Galleys and lines are both numbered
// from 1.
struct LinesArgs {
  DocArgs doc;
  int32_t page = 0;
  const char* saveAs = nullptr;
};

bool parseLinesArgs(int argc, char** argv, LinesArgs* args) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--page") == 0) {
      if (++i == argc || !readProbeNumber(argv[i], &args->page) || args->page < 1) return false;
    } else if (std::strcmp(argv[i], "--explode-save") == 0) {
      if (++i == argc) return false;
      args->saveAs = argv[i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  // The page is still 0 here when --page was not given, and that is refused like a leftover word.
  return args->page > 0 && parseDocArgs(static_cast<int>(rest.size()), rest.data(), &args->doc) &&
         args->doc.rest.empty();
}

std::string lineText(TLine* line) {
  ScopedFree<char16_t> text(fpTLLineGetText(line));
  if (!text) return "";
  // Soft spaces are changed in place before the conversion, so they come out as ordinary spaces
  // and the trim at the end removes trailing ones too.
  for (char16_t* c = text.get(); *c; ++c)
    if (*c == kTLSoftSpace) *c = u' ';
  ScopedFree<char> utf8(istrtoUTF8Alloc(text.get()));
  std::string out = probeLineText(utf8 ? utf8.get() : "");
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string number(float value) {
  char text[32];
  // Gives the shortest digits that read back as the same float, whatever the locale: 12 prints as
  // "12". No terminator is written, so the string is built up to result.ptr.
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}


int linesOfPage(TRVDoc* doc, FPDoc* pdf, const LinesArgs& args) {
  TRVPage* layoutPage = trvDocGetPage(doc, args.page - 1);
  if (!layoutPage || trvPageBuildStories(layoutPage) != 0) return probeFail("lines");
  int n = 0;
  for (TextGalley* galley : trvPageGalleysInOrder(layoutPage)) probePrintGalleyLines(++n, galley->firstLine);
  if (args.saveAs && fpDocSave(args.saveAs, pdf, 0, 0, 0) != 0) return probeFail(args.saveAs);
  return 0;
}

}  // namespace

void probePrintGalleyLines(int galley, TLine* first) {
  int k = 0;
  // The chain can run on into another galley, so the walk stops where the galley changes. A null
  // first line prints nothing, as the line is tested before first is read.
  for (TLine* line = first; line && line->galley == first->galley; line = line->next)
    std::printf("%d %d %s size=%s %s\n", galley, ++k, formatProbeBox(line->box).c_str(), number(line->size).c_str(),
                lineText(line).c_str());
}

int probeLines(int argc, char** argv) {
  LinesArgs args;
  if (!parseLinesArgs(argc, argv, &args)) return probeUsage();
  return withLayout(args.doc, args.page, [&](TRVDoc* doc, FPDoc* pdf) { return linesOfPage(doc, pdf, args); });
}
