// The CMap operators: begincmap and the range blocks that fill the current
// CMap, and usecmap. They act only while CMap text is read.
#include <cstring>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/parser/dict_stack.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "fonts/cmap/cmap_operators.h"
#include "fonts/cmap/cmap_build_internal.h"
#include "fonts/cmap/cmap_load_internal.h"

namespace {

// The current CMap when it is this document's, else error 3 "No current cmap".
int currentCMap(FPDoc* doc, CMap** cmap) {
  *cmap = fpCMapCurrent();
  if (!*cmap || (*cmap)->doc != doc) return trvSetError(kErrNoSuchObject, "No current cmap");
  return 0;
}

int beginBlock(FPDoc* doc) {
  CMap* cmap = nullptr;
  if (int rc = currentCMap(doc, &cmap)) return rc;
  if (!fpOpStackPop(doc)) return trvGetError();  // the count, of any type
  cmapOpenBlock(cmap);
  // The block's mark has a level that no ']' waits for, so a stray ']'
  // inside the block fails instead of taking the block's operands.
  const FPObj mark = fpObjMakeMark(kObjArrayMark, -1);
  return fpOpStackPush(doc, &mark);
}

// The operands above the topmost array mark: their count, and the lowest in
// `*first` (the rest follow it in order). Error 21 without a mark.
int blockOperands(FPDoc* doc, FPObj** first, int* count) {
  int total = fpOpStackCount(doc);
  int depth = 0;
  while (depth < total && fpOpStackPeek(doc, depth)->type != kObjArrayMark) ++depth;
  if (depth == total) return trvSetError(kErrStackUnderflow, "Unmatched mark");
  *count = depth;
  *first = depth > 0 ? fpOpStackPeek(doc, depth - 1) : nullptr;
  return 0;
}

// Processes the operands of a block in groups of `group`, taken from the
// top of the stack down (so the last written mapping of a code comes first
// and wins), then drops them with the mark and ends the block whatever the
// outcome.
typedef int (*GroupHandler)(CMap* cmap, const FPObj* group);
int endBlock(FPDoc* doc, const char* opName, int group, GroupHandler handle) {
  CMap* cmap = nullptr;
  if (int rc = currentCMap(doc, &cmap)) return rc;
  FPObj* first = nullptr;
  int count = 0;
  int rc = blockOperands(doc, &first, &count);
  if (rc == 0) {
    if (count % group != 0) rc = trvSetError(kErrStackUnderflow, "%s: operands missing", opName);
    for (int i = count - group; rc == 0 && i >= 0; i -= group) rc = handle(cmap, first + i);
    fpOpStackPopN(doc, count + 1);
  }
  cmapCloseBlock(cmap);
  return rc;
}

bool isString(const FPObj* object) { return object->type == kObjString; }

// Algorithms for one source code: a destination string of one or two bytes
// gives its code as a value, a longer one a copy in the main chain; an empty
// destination maps nothing.
int addStringValue(CMap* cmap, uint32_t code, const FPSTRING* destination) {
  FPCMapEntry entry = {};
  entry.low = entry.high = code;
  if (destination->length == 0) return 0;
  if (destination->length <= 2) {
    entry.kind = kCMapEntryValue;
    const uint8_t* bytes = destination->bytes;
    entry.v.value = destination->length == 2 ? bytes[0] << 8 | bytes[1] : bytes[0];
  } else {
    entry.kind = kCMapEntryString;
    entry.v.string = cmapCopyDestination(cmap, destination);
    if (!entry.v.string) return trvGetError();
  }
  return cmapAddEntry(cmap, entry);
}

int addNameValue(CMap* cmap, uint32_t code, FPName* name) {
  FPCMapEntry entry = {};
  entry.kind = kCMapEntryName;
  entry.low = entry.high = code;
  entry.v.name = name;
  return cmapAddEntry(cmap, entry);
}

int addRangeEntry(CMap* cmap, uint32_t low, uint32_t high, uint32_t start) {
  FPCMapEntry entry = {};
  entry.kind = kCMapEntryRange;
  entry.low = low;
  entry.high = high;
  entry.v.value = start;
  return cmapAddEntry(cmap, entry);
}

int codespacePair(CMap* cmap, const FPObj* pair) {
  if (!isString(&pair[0]) || !isString(&pair[1]))
    return trvSetError(kErrTypeCheck, "Code space range arguments must be strings");
  uint32_t low = 0, high = 0;
  if (int rc = cmapCodeOfString(pair[0].v.string, &low)) return rc;
  if (int rc = cmapCodeOfString(pair[1].v.string, &high)) return rc;
  // The low code's length is the range's: a high of another length is its
  // own fault, taken as it stands.
  return cmapAddRange(cmap, low, high, static_cast<int>(pair[0].v.string->length));
}

int charPair(CMap* cmap, const FPObj* pair) {
  if (!isString(&pair[0])) return trvSetError(kErrTypeCheck, "<Src> must be hex string");
  uint32_t code = 0;
  if (int rc = cmapCodeOfString(pair[0].v.string, &code)) return rc;
  const FPObj& destination = pair[1];
  if (destination.type == kObjName) return addNameValue(cmap, code, destination.v.name);
  if (destination.type == kObjString) return addStringValue(cmap, code, destination.v.string);
  if (destination.type == kObjInt) {  // a CID, as cidchar blocks give it
    FPCMapEntry entry = {};
    entry.kind = kCMapEntryValue;
    entry.low = entry.high = code;
    entry.v.value = static_cast<uint32_t>(destination.v.integer);
    return cmapAddEntry(cmap, entry);
  }
  return trvSetError(kErrTypeCheck, "Invalid/Unsupported type for CMAP dst");
}

// A destination string of three or more bytes, its last byte counting up
// from code to code: one entry holding one copy, however many codes.
int rangeOfStrings(CMap* cmap, uint32_t low, uint32_t high, const FPSTRING* destination) {
  FPCMapEntry entry = {};
  entry.kind = kCMapEntryStringRange;
  entry.low = low;
  entry.high = high;
  entry.v.string = cmapCopyDestination(cmap, destination);
  if (!entry.v.string) return trvGetError();
  return cmapAddEntry(cmap, entry);
}

// An array destination: one code per element, up to the shorter of the
// range and the array; every element must be of the first one's type.
int rangeOfArray(CMap* cmap, uint32_t low, uint32_t high, FPArray* array) {
  uint8_t type = array->count > 0 ? array->elements[0].type : static_cast<uint8_t>(kObjNull);
  if (type != kObjName && type != kObjString)
    return trvSetError(kErrTypeCheck, "beginbfrange needs array of names or strings");
  for (int32_t i = 0; i < array->count && i <= static_cast<int64_t>(high) - low; ++i) {
    const FPObj& element = array->elements[i];
    if (element.type != type) return trvSetError(kErrTypeCheck, "beginbfrange needs array of names or strings");
    const uint32_t code = low + static_cast<uint32_t>(i);
    int rc = type == kObjName ? addNameValue(cmap, code, element.v.name) : addStringValue(cmap, code, element.v.string);
    if (rc) return rc;
  }
  return 0;
}

int rangeTriple(CMap* cmap, const FPObj* triple) {
  if (!isString(&triple[0]) || !isString(&triple[1]))
    return trvSetError(kErrTypeCheck, "srcCodeLow & srcCodeHight must be strings");
  uint32_t low = 0, high = 0;
  if (int rc = cmapCodeOfString(triple[0].v.string, &low)) return rc;
  if (int rc = cmapCodeOfString(triple[1].v.string, &high)) return rc;
  const FPObj& destination = triple[2];
  switch (destination.type) {
    case kObjInt:
      return addRangeEntry(cmap, low, high, static_cast<uint32_t>(destination.v.integer));
    case kObjString: {
      const FPSTRING* string = destination.v.string;
      if (string->length > 2) return rangeOfStrings(cmap, low, high, string);
      if (string->length == 0) return 0;
      uint32_t start = string->length == 2 ? string->bytes[0] << 8 | string->bytes[1] : string->bytes[0];
      return addRangeEntry(cmap, low, high, start);
    }
    case kObjArray:
      return rangeOfArray(cmap, low, high, destination.v.array);
    default:
      return trvSetError(kErrTypeCheck, "Invalid/Unsupported type for CMAP dst");
  }
}

}  // namespace

int fpfBegincmap(FPDoc* doc) {
  if (fpCMapCurrent()) return 0;  // a CMap that usecmap runs adds to the current one
  CMap* cmap = cmapCreate(doc, fpDictStackPeek(doc, 0));
  if (!cmap) return trvGetError();
  fpCMapSetCurrent(cmap);
  return 0;
}

int fpfBegincodespacerange(FPDoc* doc) { return beginBlock(doc); }
int fpfBegincidrange(FPDoc* doc) { return beginBlock(doc); }
int fpfBeginbfrange(FPDoc* doc) { return beginBlock(doc); }
int fpfBeginbfchar(FPDoc* doc) { return beginBlock(doc); }

int fpfEndcodespacerange(FPDoc* doc) { return endBlock(doc, "endcodespacerange", 2, codespacePair); }
int fpfEndbfchar(FPDoc* doc) { return endBlock(doc, "endbfchar", 2, charPair); }
int fpfEndcidrange(FPDoc* doc) { return endBlock(doc, "endcidrange", 3, rangeTriple); }
int fpfEndbfrange(FPDoc* doc) { return endBlock(doc, "endbfrange", 3, rangeTriple); }

int fpfBeginnotdefrange(FPDoc* doc) {
  if (!fpOpStackPop(doc)) return trvGetError();
  FPObj mark = fpObjMakeBare(kObjMark);
  return fpOpStackPush(doc, &mark);
}

int fpfUsecmap(FPDoc* doc) {
  FPObj* operand = fpOpStackPop(doc);
  if (!operand) return trvGetError();
  if (operand->type != kObjName) return trvSetError(kErrTypeCheck, "Name expected for 'usecmap'");
  FPName* name = operand->v.name;
  // The used CMap's blocks share the block chain, which holds the strings
  // of an open block: a block must end before another CMap runs.
  CMap* current = fpCMapCurrent();
  if (current && current->blockDepth > 0) return trvSetError(kErrSyntax, "'usecmap' inside a range block");
  CMap* cmap = fpCMapLoadFile(doc, name->text);
  if (!cmap) return trvGetError();
  fpCMapSetCurrent(cmap);
  return 0;
}
