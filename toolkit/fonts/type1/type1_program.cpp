// Reading Type 1 font programs into raw fonts.
#include <cstdlib>
#include <vector>

#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/parser/interp.h"
#include "core/parser/interp_stacks.h"
#include "core/parser/run_budget.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/filters/stream.h"
#include "fonts/type1/type1_program.h"
#include "fonts/encoding/numbered_names.h"

namespace {

// storeProgramKey writes the raw font under this key of the program's dictionary, and
// fpProgramDictRawFont reads it back.
constexpr const char* kRawFontStructKey = "RawFontStruct";

// Decrypting copies that a program left on the execution stack above `floor`
// (it ended before its closefile), topmost first.
void freeCopiesAbove(FPDoc* doc, int32_t floor) {
  for (int32_t at = doc->execTop; at > floor; --at) {
    FPObj& slot = doc->execStack[at];
    if (slot.type == kObjFile && fpFontProgramIsCopy(slot.v.stream)) {
      fpFontProgramFreeCopy(slot.v.stream);
      // The slot must not keep pointing at the freed stream while the stack is unwound.
      slot = fpObjMakeBare(kObjNull);
    }
  }
}

// Collects the key pointers, not copies, so the list must not outlive the dictionary's keys.
int collectName(const char* key, FPObj*, void* names) {
  static_cast<std::vector<const char*>*>(names)->push_back(key);
  return 0;
}

// The value of `key` when it has `type`, else null with error 34.
FPObj* required(FPDict* dict, const char* key, uint8_t type) {
  FPObj* value = fpDictFind(dict, key);
  // A value of the wrong type is reported just like a missing one.
  if (value && value->type == type) return value;
  trvSetError(kErrMissingKey, "Font program without /%s", key);
  return nullptr;
}

int storeProgramKey(FPDict* programDict, RawFont* raw) {
  FPName* key = fpNameIntern(kRawFontStructKey);
  if (!key) return trvGetError();
  // The pointer travels in an object of type null, so a program reading this key sees no usable
  // value; fpProgramDictRawFont accepts only that type.
  FPObj value = fpObjMakeBare(kObjNull);
  value.v.ptr = raw;
  return fpDictPut(programDict, key, &value);
}

}  // namespace

// fpfEexec copies the whole stream struct, owner included, so a copy has an eexec feed on top but
// does not lie at its owner's head. A stream with such a feed and no owner counts as a copy too.
int fpFontProgramIsCopy(FPStream* stream) {
  return stream && stream->topFeed && stream->topFeed->kind == kFeedEexec &&
         (!stream->owner || stream != &stream->owner->head);
}

void fpFontProgramFreeCopy(FPStream* copy) {
  // Stops at the feed below the eexec one, because that feed still belongs to the file the copy
  // was made from.
  fpStreamFreeFeedsUntil(copy, copy->topFeed->upstream);
  std::free(copy);
}

// For a decrypting feed that no stream holds yet: a temporary stream on the stack carries it to
// the freeing call.
void fpFontProgramFreeDecrypted(FPFeed* feed) {
  FPStream alone = {};
  alone.topFeed = feed;
  fpStreamFreeFeedsUntil(&alone, feed->upstream);
}

int fpFontParseType1Stream(FPDoc* doc, FPStream* fontFile) {
  // Cleared first, so that a lastFontDict found after the run was set by this program's definefont
  // and not by an earlier one.
  doc->lastFontName = nullptr;
  doc->lastFontDict = nullptr;
  if (int rc = fpStreamReset(fontFile)) return rc;
  FPInterpState saved;
  int rc = fpInterpEnterNested(doc, &saved, doc->mainChain, kReadFontProgram);
  FPObj file = fpObjMakeFile(fontFile);
  if (rc == 0) rc = fpExecStackPush(doc, &file);
  if (rc == 0)
    rc = fpRunWithBudget(doc, kRunLimitsProgram, doc->mainChain, [doc] { return fpInterpRun(doc, 0); });
  // Must come before the nested state is left: the copies lie above saved.execTop, and their
  // pointers are found only through the stack. This also runs after a failure, when closefile may
  // never have been reached.
  freeCopiesAbove(doc, saved.execTop);
  fpInterpLeaveNested(doc, &saved);
  fpStreamClose(fontFile);
  return rc;
}

RawFont* fpRawFontFromProgram(FPDict* programDict) {
  FPObj* encoding = required(programDict, "Encoding", kObjArray);
  // Each lookup is made only if the one before succeeded, so the error names the first missing key
  // and a single test of privateDict covers all three.
  FPObj* charStrings = encoding ? required(programDict, "CharStrings", kObjDict) : nullptr;
  FPObj* privateDict = charStrings ? required(programDict, "Private", kObjDict) : nullptr;
  if (!privateDict) return nullptr;
  RawFont* raw = fpRawFontCreate(kRawFontType1, "Raw font");
  if (!raw) return nullptr;
  raw->programDict = programDict;
  // The raw font points at the program's own objects and copies none of them, so it relies on the
  // program dictionary staying alive.
  raw->encoding = encoding->v.array;
  raw->charStrings = charStrings->v.dict;
  raw->privateDict = privateDict->v.dict;
  raw->uniqueId = fpDictIntOr(programDict, "UniqueID", -1);
  // PaintType 2 means outlined glyphs; a font without the key counts as filled.
  raw->filled = fpDictIntOr(programDict, "PaintType", 0) != 2;
  std::vector<const char*> names;
  fpDictForEach(raw->charStrings, collectName, &names);
  // The numbering is worked out from the names of all the charstrings together.
  raw->numbering = static_cast<uint8_t>(fpGlyphProgramNumbering(names.data(), static_cast<int>(names.size())));
  if (storeProgramKey(programDict, raw) != 0) {
    fpRawFontFree(raw);
    return nullptr;
  }
  return raw;
}

RawFont* fpProgramDictRawFont(FPDict* programDict) {
  // Only looks the name up and does not create it: if it was never interned, no dictionary can
  // hold the key.
  FPName* key = fpNameFind(kRawFontStructKey);
  FPDictEntry** slot = programDict && key ? fpDictFindSlot(programDict, key) : nullptr;
  return slot && *slot && (*slot)->value.type == kObjNull ? static_cast<RawFont*>((*slot)->value.v.ptr) : nullptr;
}

RawFont* fpType1LoadProgram(FPDoc* doc, FPStream* fontFile) {
  // A font file is run once; later loads get the raw font stored on its stream.
  if (RawFont* shared = fpStreamGetRawFont(fontFile)) return shared;
  trvClearError();
  if (fpFontParseType1Stream(doc, fontFile) != 0) return nullptr;
  // A program can run to its end without an error and still never reach definefont.
  if (!doc->lastFontDict) {
    trvSetError(kErrMissingKey, "Font program defined no font");
    return nullptr;
  }
  RawFont* raw = fpRawFontFromProgram(doc->lastFontDict);
  if (raw && fpStreamStoreRawFont(fontFile, raw) != 0) {
    fpRawFontFree(raw);
    return nullptr;
  }
  return raw;
}
