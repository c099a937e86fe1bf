// fvprobe replace: the first match, or every match, of a text replaced as
// the find-and-replace command replaces it, and the document saved.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/text/istr_convert.h"
#include "doc/write/save.h"
#include "edit/undo/redo.h"
#include "edit/undo/undo.h"
#include "export/find/find.h"
#include "export/find/replace.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "fvprobe/layout_toolkit.h"

namespace {

struct ReplaceArgs {
  DocArgs doc;  // rest: OUT FIND REPLACE
  bool all = false, keepCase = false, matchCase = false, wholeWord = false, wildcards = false, undo = false,
       redo = false;
};

bool parseReplaceArgs(int argc, char** argv, ReplaceArgs* args) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--all")) args->all = true;
    else if (!std::strcmp(argv[i], "--keep-case")) args->keepCase = true;
    else if (!std::strcmp(argv[i], "--case")) args->matchCase = true;
    else if (!std::strcmp(argv[i], "--word")) args->wholeWord = true;
    else if (!std::strcmp(argv[i], "--wildcards")) args->wildcards = true;
    else if (!std::strcmp(argv[i], "--undo")) args->undo = true;
    else if (!std::strcmp(argv[i], "--redo")) args->redo = true;
    else rest.push_back(argv[i]);
  }
  return parseDocArgs(static_cast<int>(rest.size()), rest.data(), &args->doc) && args->doc.rest.size() == 3 &&
         (args->undo || !args->redo);
}

struct FindDeleter {
  void operator()(TRVFind* find) const { trvFindFree(find); }
};
struct ReplaceDeleter {
  void operator()(FPReplaceInfo* info) const { fpReplaceInfoFree(info); }
};

// The first match replaced: 1, 0 when there is none, -1 on failure.
int replaceFirst(TRVFind* find, FPReplaceInfo* info) {
  ScopedFree<TLSelect> match(trvFindNext(find));
  if (!match) return trvGetError() ? -1 : 0;
  char16_t* saved = nullptr;
  int rc = trvReplaceAlterText(find, info, &saved);
  if (rc == 0) rc = trvReplaceMatch(find, info, match.get());
  if (saved) {
    std::free(info->text);
    info->text = saved;
  }
  return rc ? -1 : 1;
}

// A replacement, and Replace All whatever it replaced, is one undo step,
// and one redo step after it.
int stepReplacements(FPDoc* pdf, int count, FPUndoInfo* (*step)(FPSelect*)) {
  if (count == 0) return 0;
  FPUndoInfo* info = step(pdf->select);
  if (!info) return trvGetError() ? trvGetError() : trvSetError(kErrStackUnderflow, "No undos left");
  fpUndoInfoFree(info);
  return 0;
}

int replaceInDoc(TRVDoc* doc, FPDoc* pdf, const ReplaceArgs& args) {
  ScopedFree<char16_t> text(utf8toistrAlloc(args.doc.rest[1]));
  std::unique_ptr<FPReplaceInfo, ReplaceDeleter> info(fpReplaceInfoCreate());
  if (!text || !info || probeHyphenationSetUp("en-gb") != 0) return probeFail("replace");
  info->text = utf8toistrAlloc(args.doc.rest[2]);
  if (!info->text) return probeFail("replace");
  info->keepCase = args.keepCase;
  info->reflowMode = 2;
  // As the find-and-replace window's default: new text keeps to the left,
  // rather than a line being moved by half the change in its width.
  info->align = 'L';
  std::unique_ptr<TRVFind, FindDeleter> find(trvFindCreate(doc, text.get(), args.matchCase, args.wholeWord));
  if (!find) return probeFail("replace");
  trvFindSetWildcards(find.get(), args.wildcards);
  int count = 0;
  if (args.all) {
    const int rc = trvReplaceAll(find.get(), info.get());
    count = fpReplaceInfoCount(info.get());
    // What was replaced is said before a failure (text that no longer fits).
    if (rc != 0) {
      std::printf("%d\n", count);
      return probeFail("replace");
    }
  } else {
    count = replaceFirst(find.get(), info.get());
    if (count < 0) return probeFail("replace");
  }
  std::printf("%d\n", count);
  if (args.undo && stepReplacements(pdf, count, fpSelectUndoStep) != 0) return probeFail("undo");
  if (args.redo && stepReplacements(pdf, count, fpSelectRedoStep) != 0) return probeFail("redo");
  if (fpDocSave(args.doc.rest[0], pdf, 0, 0, 0) != 0) return probeFail(args.doc.rest[0]);
  return 0;
}

}  // namespace

int probeReplace(int argc, char** argv) {
  ReplaceArgs args;
  if (!parseReplaceArgs(argc, argv, &args)) return probeUsage();
  return withLayout(args.doc, 0, [&](TRVDoc* doc, FPDoc* pdf) { return replaceInDoc(doc, pdf, args); });
}
