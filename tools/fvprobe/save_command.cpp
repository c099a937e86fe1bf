// fvprobe save: opens a document and saves it whole as a new file, with
// --rebuild-pages every page read whole written anew from its display list
// (with --check each written page read again and compared with its list).
#include <cstring>

#include "core/base/engine_settings.h"
#include "core/objects/document_raii.h"
#include "core/base/error_status.h"
#include "core/objects/repair_notes.h"
#include "doc/write/page_rewrite.h"
#include "doc/write/save.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"

namespace {

// Every page is marked edited and saved as an edited page is: the ones
// whose content is read whole are written anew from their display lists
// (each list dropped once written), the others keep theirs.
int rebuildAndSave(FPDoc* doc, const char* in, const char* out) {
  if (fpDocMarkPagesForRewrite(doc, -1) != 0) return probeFail(in);
  if (fpDocSave(out, doc, 1, 0, 0) != 0) return probeFail(out);
  return 0;
}

}  // namespace

int probeSave(int argc, char** argv) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args)) return probeUsage();
  const char* out = nullptr;
  bool rebuildPages = false;
  bool check = false;
  for (const char* word : args.rest) {
    if (std::strcmp(word, "--rebuild-pages") == 0)
      rebuildPages = true;
    else if (std::strcmp(word, "--check") == 0)
      check = true;
    else if (!out && std::strncmp(word, "--", 2) != 0)
      out = word;
    else
      return probeUsage();
  }
  if (!out || (check && !rebuildPages)) return probeUsage();
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  fpSetCheckWrittenContent(check ? 1 : 0);
  const int32_t repairs = fpDocRepairCount(doc.get());
  const int rc = rebuildPages ? rebuildAndSave(doc.get(), args.file, out)
                              : (fpDocSave(out, doc.get(), 0, 0, 0) != 0 ? probeFail(out) : 0);
  printProbeRepairs(doc.get(), repairs);
  return rc;
}
