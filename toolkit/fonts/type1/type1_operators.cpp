// The operators of Type 1 font programs: StandardEncoding definefont eexec
// closefile. They act only while a font program is read.
#include <cstdlib>

#include "core/objects/object_make.h"
#include "core/base/alloc.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/filters/filters.h"
#include "core/parser/interp_stacks.h"
#include "core/parser/run_budget.h"
#include "core/objects/object_access.h"
#include "fonts/type1/type1_operators.h"
#include "core/filters/stream.h"
#include "fonts/encoding/encoding.h"
#include "fonts/type1/type1_program.h"

namespace {

constexpr int kCloseDrain = 50;

// The file object on top of the operand stack, popped; null with error 35 `text`.
FPStream* popFile(FPDoc* doc, const char* text) {
  FPObj* top = fpOpStackPop(doc);
  if (!top) return nullptr;
  if (top->type != kObjFile || !top->v.stream || !top->v.stream->topFeed) {
    trvSetError(kErrTypeCheck, "%s", text);
    return nullptr;
  }
  return top->v.stream;
}

// The four bytes that start the encrypted part; a PFB segment header
// before them is skipped. Read byte by byte, so that a byte the scanner
// gave back after the eexec word is not lost.
int readLeadBytes(FPFeed* feed, uint8_t lead[4]) {
  int c[4] = {fpFeedGetc(feed), fpFeedGetc(feed), 0, 0};
  if (c[0] == 0x80 && c[1] == 0x02) {
    for (int k = 0; k < 4; ++k) fpFeedGetc(feed);
    c[0] = fpFeedGetc(feed);
    c[1] = fpFeedGetc(feed);
  }
  c[2] = fpFeedGetc(feed);
  c[3] = fpFeedGetc(feed);
  for (int k = 0; k < 4; ++k) {
    if (c[k] < 0) return trvSetError(kErrReadFailed, "Font program ends before its encrypted part");
    lead[k] = static_cast<uint8_t>(c[k]);
  }
  return 0;
}

int pushStop(FPDoc* doc) {
  FPObj stop = fpObjMakeBare(kObjStop);
  return fpExecStackPush(doc, &stop);
}

}  // namespace

int fpfStandardEncoding(FPDoc* doc) {
  if (int rc = fpRunCharge(doc, 256)) return rc;
  FPArray* names = fpArrayCreate(doc, 256);
  if (!names) return trvGetError();
  for (int code = 0; code < 256; ++code) {
    const char* name = fpEncodingGlyphName(code, kEncodingStandard);
    FPObj* value = fpObjName(name ? name : ".notdef");
    if (!value) return trvGetError();
    names->elements[code] = *value;
  }
  FPObj array = fpObjMakeArray(names);
  return fpOpStackPush(doc, &array);
}

int fpfDefinefont(FPDoc* doc) {
  FPObj* top = fpOpStackPop(doc);
  if (!top) return trvGetError();
  if (top->type != kObjDict) return trvSetError(kErrTypeCheck, "dict expected for 'definefont'");
  FPObj font = *top;
  FPObj* below = fpOpStackPop(doc);
  if (!below) return trvGetError();
  if (below->type != kObjName) return trvSetError(kErrTypeCheck, "name expected for 'definefont'");
  FPName* name = below->v.name;
  if (!doc->fontDirectory && !(doc->fontDirectory = fpDictCreate(doc))) return trvGetError();
  if (int rc = fpDictPut(doc->fontDirectory, name, &font)) return rc;
  doc->lastFontName = name;
  doc->lastFontDict = font.v.dict;
  return fpOpStackPush(doc, &font);
}

int fpfEexec(FPDoc* doc) {
  FPStream* file = popFile(doc, "File expected for 'eexec'");
  if (!file) return trvGetError();
  uint8_t lead[4];
  if (int rc = readLeadBytes(file->topFeed, lead)) return rc;
  FPObj* length2 = file->dict ? fpDictGetObj(file->dict, "Length2", kObjInt) : nullptr;
  if (!length2) return file->dict ? trvGetError() : trvSetError(kErrMissingKey, "/Length2 missing from dictionary");
  if (length2->v.integer < 4) return trvSetError(kErrOutOfRange, "Bad /Length2 %d", length2->v.integer);
  FPFeed* feed = fpEExecFeedCreate(file->topFeed, lead, 4, length2->v.integer - 4);
  if (!feed) return trvGetError();
  auto* copy = static_cast<FPStream*>(trvMalloc(sizeof(FPStream), "eexec stream"));
  if (!copy) {
    fpFontProgramFreeDecrypted(feed);
    return kErrOutOfMemory;
  }
  *copy = *file;
  copy->topFeed = feed;
  FPObj object = fpObjMakeFile(copy);
  if (int rc = fpExecStackPush(doc, &object)) {
    fpFontProgramFreeCopy(copy);
    return rc;
  }
  return 0;
}

int fpfClosefile(FPDoc* doc) {
  FPStream* file = popFile(doc, "Stream expected for 'closefile'");
  if (!file) return trvGetError();
  // Only the file being read is closed; a decrypted copy is dropped with it.
  if (doc->execTop >= 0 && doc->execStack[doc->execTop].type == kObjFile &&
      doc->execStack[doc->execTop].v.stream == file) {
    uint8_t drain[kCloseDrain];
    fpRunAddWork(doc, kCloseDrain);
    fpStreamReadBytes(file, drain, kCloseDrain);
    fpExecStackPop(doc);
    if (fpFontProgramIsCopy(file)) fpFontProgramFreeCopy(file);
  }
  return pushStop(doc);
}
