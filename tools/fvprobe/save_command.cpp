// fvprobe save: opens a document and saves it whole as a new file.
#include <cstring>

#include "core/document_raii.h"
#include "core/error_status.h"
#include "doc/save.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"

int probeSave(int argc, char** argv) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args)) return probeUsage();
  const char* out = nullptr;
  bool rebuildPages = false;
  for (const char* word : args.rest) {
    if (std::strcmp(word, "--rebuild-pages") == 0)
      rebuildPages = true;
    else if (!out && std::strncmp(word, "--", 2) != 0)
      out = word;
    else
      return probeUsage();
  }
  if (!out) return probeUsage();
  folvo::EngineScope engine;
  if (engine.code()) return probeFail("engine");
  folvo::OpenDocPtr doc = openDocument(args);
  if (!doc) return probeFail(args.file);
  if (rebuildPages) {
    trvSetError(kErrNotAvailable, "Writing page content anew (--rebuild-pages) is not available yet");
    return probeFail(args.file);
  }
  if (fpDocSave(out, doc.get(), 0, 0, 0) != 0) return probeFail(out);
  return 0;
}
