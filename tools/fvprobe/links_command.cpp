// fvprobe links: the links and notes of every page.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "doc/annots/annot.h"
#include "doc/annots/page_annots.h"
#include "core/objects/dict_find.h"
#include "doc/page/page.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "fvprobe/link_target.h"

namespace {

// Lists the notes and links of a document, one output line for each. The listing goes page by page
// and hands the annotations that are dictionaries to this function, which passes over subtypes
// other than Text and Link. An annotation without a readable rectangle is reported on standard
// error and skipped, whereas a page that cannot be loaded ends the listing with an error.
void printAnnotation(FPDoc* doc, int32_t pageIndex, const FPObj* annotation) {
  const FPName* subtype = fpAnnotGetSubtype(annotation);
  if (!subtype) return;
  std::string kind;
  std::string target;
  if (std::strcmp(subtype->text, "Text") == 0) {
    char icon[256];
    fpAnnotGetIconName(annotation, icon, sizeof icon);
    kind = "note";
    target = icon;
  } else if (std::strcmp(subtype->text, "Link") == 0) {
    const FPName* action = fpAnnotGetActionType(annotation);
    // The lowered name selects the branch in probeLinkTarget: "GoTo" becomes "goto" and yields a
    // page number from 1, while the fallback "link" yields no target.
    kind = action ? lowerCase(action->text) : "link";
    target = probeLinkTarget(doc, annotation, kind);
  } else {
    return;
  }
  FPRect rect{};
  if (fpAnnotGetRect(annotation, &rect)) {
    std::fprintf(stderr, "page %d: a %s passed over: %s\n", pageIndex + 1, kind.c_str(), trvGetErrorMsg());
    // The failure has been dealt with, so the error is cleared and cannot be taken for that of a
    // later call.
    trvClearError();
    return;
  }
  target = probeLineText(target);
  std::printf("page %d: %s %s%s%s\n", pageIndex + 1, kind.c_str(), formatProbeBox(rect).c_str(),
              target.empty() ? "" : " ", target.c_str());
}

int printPage(FPDoc* doc, int32_t index) {
  FPPage* page = fpDocGetPage(doc, index);
  if (!page) return probeFail("page");
  for (int32_t i = 0; i < fpPageGetAnnotCount(page); ++i) {
    const FPObj* annotation = fpPageGetAnnot(page, i);
    if (annotation && annotation->type == kObjDict) printAnnotation(doc, index, annotation);
  }
  fpPageRelease(page);
  return 0;
}

int printLinks(FPDoc* doc) {
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    if (int rc = printPage(doc, i)) return rc;
  }
  return 0;
}

}  // namespace

int probeLinks(int argc, char** argv) { return runProbeListing(argc, argv, printLinks); }
