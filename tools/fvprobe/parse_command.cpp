// fvprobe parse: every page's content read into its display list, with the
// count of its nodes by kind and whether all of its content was read.
#include <cstdio>

#include "core/objects/document_raii.h"
#include "core/base/error_status.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"

namespace {

struct NodeCounts {
  int nodes = 0;
  int text = 0;
  int path = 0;
  int image = 0;
  int form = 0;
};

// An inline image counts as an image and a form is counted by its start node. Other kinds add to
// `nodes` alone, so that total can exceed the sum of the rest.
NodeCounts countNodes(const FPPage* page) {
  NodeCounts counts;
  for (const VisObj* node = page->listHead.next; node; node = node->next) {
    ++counts.nodes;
    switch (node->kind) {
      case kVisText: ++counts.text; break;
      case kVisPath: ++counts.path; break;
      case kVisImage:
      case kVisInlineImage: ++counts.image; break;
      case kVisFormStart: ++counts.form; break;
      default: break;
    }
  }
  return counts;
}

}  // namespace

int probeParse(int argc, char** argv) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args) || !args.rest.empty()) return probeUsage();
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  int failed = 0;
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    FPPage* page = fpDocGetPage(doc.get(), i);
    if (!page) return probeFail(args.file);
    int rc = fpPageParse(page);
    // Counted even when the parse failed, so the page's line shows what had been read by then.
    NodeCounts counts = countNodes(page);
    std::printf("page %d: nodes=%d text=%d path=%d image=%d form=%d complete=%s\n", i + 1, counts.nodes, counts.text,
                counts.path, counts.image, counts.form, rc == 0 && !page->incomplete ? "yes" : "no");
    if (rc) {
      // Flushed so that the page's line comes out before the failure report.
      std::fflush(stdout);
      char what[32];
      std::snprintf(what, sizeof what, "page %d", i + 1);
      // The loop goes on to the remaining pages; the status returned is that of the last page that
      // failed.
      failed = probeFail(what);
    }
    fpPageRelease(page);
  }
  return failed;
}
