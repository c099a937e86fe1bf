// Sub-commands over font programs: fontfiles.
#include <cstdio>
#include <initializer_list>
#include <set>

#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_raii.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "doc/model/object_walk.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/font/raw_font.h"
#include "fonts/sfnt/tt_reader.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"

namespace {

// Lists the font programs embedded in a document, one line for each distinct program. The walk
// over the document's objects hands each one to visitDescriptor, which looks in dictionaries for
// the three font file entries and passes the streams to printProgram. FontWalk carries the
// document and the keys already met, so a program shared by several descriptors is printed once. A
// program that cannot be opened gets an error on its own line, and the walk goes on.
struct FontWalk {
  FPDoc* doc;
  std::set<FPObjKey> seen;
};

// One program: the toolkit's reader for TrueType, FreeType for the rest.
void printProgram(FPDoc* doc, FPObjKey key, const char* entry, FPStream* stream) {
  std::printf("%u %u %s ", fpObjKeyNumber(key), fpObjKeyGeneration(key), entry);
  // An error left from an earlier program would otherwise be printed as this one's.
  trvClearError();
  RawFont bytesOnly = {};
  RawFont* raw = &bytesOnly;
  // The ninth character tells the entries apart: '2' in FontFile2, '3' in FontFile3, and the
  // terminating zero in FontFile, which therefore counts as Type 1 below.
  bool trueType = entry[8] == '2';
  if (trueType) {
    raw = fpTTLoadProgram(doc, stream, nullptr);
  } else {
    bytesOnly.kind = entry[8] == '3' ? kRawFontCFF : kRawFontType1;
    bytesOnly.programBytes = fpFontStreamLoad(stream, doc->mainChain, &bytesOnly.programLength);
  }
  FT_Face face = nullptr;
  if (raw && fpFTOpenFace(fpFTLibrary(), raw, 0, &face) == 0) {
    std::printf("glyphs=%ld units=%u", face->num_glyphs, face->units_per_EM);
    if (trueType) std::printf(" cmap=%u,%u format=%d", raw->tt.platform, raw->tt.encoding, raw->tt.cmapFormat);
    std::printf("\n");
  } else {
    std::printf("error: %s\n", trvGetErrorMsg());
  }
  // Closed before the font it was opened from is freed; face is still null when the opening
  // failed.
  fpFTCloseFace(face);
  // For the other kinds raw points at the local bytesOnly, so only a font made by the TrueType
  // reader is freed here.
  if (trueType) fpRawFontFree(raw);
}

int visitDescriptor(FPObjKey, FPObj* object, void* user) {
  auto* walk = static_cast<FontWalk*>(user);
  if (object->type != kObjDict) return 0;
  for (const char* entry : {"FontFile", "FontFile2", "FontFile3"}) {
    // Only a reference is followed, as its key is what names the program in the output and in the
    // set of those seen.
    FPObj* ref = fpDictFind(object->v.dict, entry, kObjRef);
    if (!ref || !walk->seen.insert(ref->v.key).second) continue;
    if (FPStream* stream = fpDictFindStream(object->v.dict, entry)) printProgram(walk->doc, ref->v.key, entry, stream);
  }
  // What went wrong with one font was already printed and must not be taken for a failure of the
  // walk.
  trvClearError();
  return 0;
}

}  // namespace

int probeFontFiles(int argc, char** argv) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args) || !args.rest.empty()) return probeUsage();
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  FontWalk walk = {doc.get(), {}};
  if (fpDocForEachObject(doc.get(), visitDescriptor, &walk) != 0) return probeFail(args.file);
  return 0;
}
