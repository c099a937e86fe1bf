// fvprobe reflow: the page's text held as text-layout lines, each
// paragraph given its paragraph end and the geometry its lines show, then
// justified again in its galley (narrowed or widened by the width scale)
// and the page saved.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/object_make.h"
#include "doc/write/save.h"
#include "edit/justify/justify.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"
#include "export/find/page_stories.h"
#include "fvprobe/begin_edit.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "fvprobe/layout_galleys.h"
#include "fvprobe/layout_toolkit.h"

namespace {

struct ReflowArgs {
  DocArgs doc;
  int32_t page = 0;
  float widthScale = 1;
};

bool readScale(const char* text, float* out) {
  const char* end = text + std::strlen(text);
  auto result = std::from_chars(text, end, *out);
  // The whole text has to be the number, so "1.5x" is refused. A scale of 0.05 is too small and 20
  // is still allowed; a NaN fails the comparisons.
  return result.ec == std::errc() && result.ptr == end && *out > 0.05f && *out <= 20;
}

// Picks out the two options of this command and hands the other words, in their order, to
// parseDocArgs, which must leave exactly one: the output path.
bool parseReflowArgs(int argc, char** argv, ReflowArgs* args) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--page") == 0) {
      // An option that is the last word brings `i` to argc, and the test stops before argv is read
      // there.
      if (++i == argc || !readProbeNumber(argv[i], &args->page) || args->page < 1) return false;
    } else if (std::strcmp(argv[i], "--width-scale") == 0) {
      if (++i == argc || !readScale(argv[i], &args->widthScale)) return false;
    } else {
      rest.push_back(argv[i]);
    }
  }
  // The page starts at 0, so this makes --page required.
  return args->page > 0 && parseDocArgs(static_cast<int>(rest.size()), rest.data(), &args->doc) &&
         args->doc.rest.size() == 1;
}

void scaleWidth(TextGalley* galley, float scale) {
  FPRect& box = galley->node.obj.bbox;
  // The left side stays and only the right one moves: a box from 100 to 300 at scale 0.5 ends at
  // 200.
  box.right = box.left + (box.right - box.left) * scale;
}

// What the justifications of a page took.
struct ReflowStats {
  int paragraphs = 0;
  int timeLimited = 0;
  double seconds = 0;
  double longest = 0;
};

// Justifies one paragraph and adds its time to the totals, a failed one included. `line` goes in
// as the paragraph's first line and is moved by the justification, which reflowGalley relies on to
// find the next paragraph.
int justifyTimed(TLine** line, int align, ReflowStats* stats) {
  const auto start = std::chrono::steady_clock::now();
  const int rc = fpTLJustify(line, align, nullptr, nullptr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  stats->paragraphs += 1;
  stats->timeLimited += fpTLJustifyHitTimeLimit();
  stats->seconds += seconds;
  stats->longest = std::max(stats->longest, seconds);
  return rc;
}

int reflowGalley(TLine* first, float scale, ReflowStats* stats) {
  // A galley whose first line has no paragraph dictionary is left as it is and counts as done.
  if (!fpTLGetParaDict(first, nullptr)) return 0;
  // Done once and before the first justification, so that all paragraphs of the galley are set to
  // the new width.
  scaleWidth(first->galley, scale);
  for (TLine* line = first; line;) {
    TLine* end = line;
    if (int rc = justifyTimed(&end, fpTLGetParaAlign(line), stats)) return rc;
    // `end` now stands at the last line of the paragraph, so the line after it starts the next
    // one; null ends the galley.
    line = end ? end->next : nullptr;
  }
  return 0;
}

int reflowPage(TRVDoc* doc, FPDoc* pdf, const ReflowArgs& args) {
  TRVPage* layoutPage = trvDocGetPage(doc, args.page - 1);
  std::vector<TLine*> stories;
  if (!layoutPage || probeBeginTextEdit(pdf, layoutPage, &stories) != 0) return probeFail("reflow");
  // Set up before any galley is justified, since the line breaks chosen there can depend on it.
  if (probeHyphenationSetUp("en-gb") != 0) return probeFail("hyphenation");
  int n = 0;
  ReflowStats stats;
  for (TLine* first : stories) {
    // A failure returns at once, so the document is saved only when each galley was reflowed.
    if (reflowGalley(first, args.widthScale, &stats) != 0) return probeFail("reflow");
    FPRect box;
    // Read after the reflow, so the box printed has the scaled width.
    fpGalleyGetUprightBox(first->galley, &box);
    std::printf("galley %d %s\n", ++n, formatProbeBox(box).c_str());
    probePrintGalleyLines(n, first);
  }
  if (fpDocSave(args.doc.rest[0], pdf, 0, 0, 0) != 0) return probeFail(args.doc.rest[0]);
  std::printf("reflowed: paragraphs=%d seconds=%.6f longest=%.6f time-limited=%d\n", stats.paragraphs, stats.seconds,
              stats.longest, stats.timeLimited);
  return 0;
}

}  // namespace

int probeReflow(int argc, char** argv) {
  ReflowArgs args;
  if (!parseReflowArgs(argc, argv, &args)) return probeUsage();
  return withLayout(args.doc, args.page, [&](TRVDoc* doc, FPDoc* pdf) { return reflowPage(doc, pdf, args); });
}
