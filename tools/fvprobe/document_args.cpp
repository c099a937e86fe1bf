#include "fvprobe/document_args.h"

#include <cstring>

#include "core/base/engine_settings.h"
#include "core/parser/xref.h"
#include "fvprobe/commands.h"

bool parseDocArgs(int argc, char** argv, DocArgs* args) {
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--password") == 0) {
      if (++i == argc) return false;
      args->password = argv[i];
    } else if (!args->file) {
      args->file = argv[i];
    } else {
      args->rest.push_back(argv[i]);
    }
  }
  return args->file != nullptr;
}

ProbeDocument::ProbeDocument(const DocArgs& args) {
  if (engine_.code()) {
    failed_ = probeFail("engine");
    return;
  }
  if (args.password) {
    int length = static_cast<int>(std::strlen(args.password));
    fpSetOpenPassword(args.password, length);
    fpSetOpenOwnerPassword(args.password, length);
  }
  doc_.reset(fpDocOpen(args.file));
  if (!doc_) failed_ = probeFail(args.file);
}

FPObjKey keyOfNumber(FPDoc* doc, long number) {
  for (int32_t i = 0; i < fpXrefGetCount(doc); ++i) {
    FPObjKey key = fpXrefGetEntryKey(doc, i);
    if (key && fpObjKeyNumber(key) == static_cast<uint32_t>(number)) return key;
  }
  return 0;
}
