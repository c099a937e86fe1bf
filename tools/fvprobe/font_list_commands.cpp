// Sub-commands over font lists: fonts, sysfonts.
#include <cstdio>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/document_raii.h"
#include "doc/fonts/doc_font_list.h"
#include "fonts/font/font_kind_text.h"
#include "fonts/list/font_list.h"
#include "fonts/list/system_fonts.h"
#include "fvprobe/commands.h"
#include "fvprobe/probe_engine.h"
#include "fvprobe/document_args.h"

namespace {

// Prints font lists as plain lines: the fonts of a document with their object number, type and
// three yes or no properties, and the fonts installed on the system with their paths. Both
// commands fetch a list with its count and print it entry by entry. A null list is a failure only
// when the error status is set too; otherwise there is nothing to print and the command succeeds.
const char* yesNo(bool flag) { return flag ? "yes" : "no"; }

// An empty name would shift every field after it.
const char* nameField(const char* name) { return name && *name ? name : "[none]"; }

}  // namespace

int probeFonts(int argc, char** argv) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args) || !args.rest.empty()) return probeUsage();
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  int32_t count = 0;
  FontList* list = fpDocGetFontList(doc.get(), &count);
  if (!list && trvGetError()) return probeFail(args.file);
  for (int32_t k = 0; k < count; ++k) {
    const FontList& entry = list[k];
    // A subset shows by its name: skipping the prefix, as in ABCDEF+Name, moves the pointer, so a
    // pointer that differs from the name means a tag was there. An entry whose font was not loaded
    // has no ToUnicode map to look at and prints uni=no.
    std::printf("%u %u %s %s emb=%s sub=%s uni=%s\n", fpObjKeyNumber(entry.fontDict->ownKey),
                fpObjKeyGeneration(entry.fontDict->ownKey), nameField(entry.name), fpFontTypeText(entry.fontDict),
                yesNo(fpFontIsEmbedded(entry.fontDict)), yesNo(fpFontSkipSubsetPrefix(entry.name) != entry.name),
                yesNo(entry.font && entry.font->toUnicode));
  }
  return 0;
}

int probeSysFonts(int argc, char**) {
  if (argc != 0) return probeUsage();
  // No document is opened here, so the engine is started by itself, and it lives until the list is
  // printed.
  ProbeEngine engine;
  if (engine.code()) return probeFail("engine");
  int32_t count = 0;
  FontList* list = fpGetSystemFontList(nullptr, nullptr, &count);
  if (!list && trvGetError()) return probeFail("sysfonts");
  for (int32_t k = 0; k < count; ++k) std::printf("%s\t%s\n", list[k].name, list[k].path);
  return 0;
}
