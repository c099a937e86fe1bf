/*
 * Stores replacement texts by UTF-16 code and writes text through them. Codes below 256 are found
 * by index; higher ones sit in a list searched from the start, each text carrying its code in
 * front, so readers step over one unit. Writing changes the case of the whole text first and then
 * looks up each unit, so the replacements keep their own case and are not mapped again. The map
 * owns its copies, and its case state passes from one text to the next.
 */
#include "export/outmap/output_map.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/text/istr.h"
#include "core/text/istr_case.h"
#include "export/outmap/output_map_internal.h"

namespace {

constexpr char16_t kUnmappable = 0xFFFD;
constexpr char16_t kNotACharacter = 0xFFFE;

// A new text of `prefix` (when not 0) followed by `text`.
char16_t* entryText(char16_t prefix, const char16_t* text) {
  const std::size_t length = istrlen(text) + (prefix ? 1 : 0);
  auto* copy = static_cast<char16_t*>(trvMalloc((length + 1) * sizeof(char16_t), "OutputMap"));
  if (!copy) return nullptr;
  char16_t* at = copy;
  if (prefix) *at++ = prefix;
  istrcpy(at, text);
  return copy;
}

int findExtra(const OutputMap* map, int code) {
  for (int i = 0; i < map->extraCount; ++i)
    if (map->extra[i][0] == code) return i;
  return -1;
}

void removeExtra(OutputMap* map, int index) {
  std::free(map->extra[index]);
  // Closing the gap keeps the first extraCount slots filled, which the loops over the list rely
  // on.
  std::memmove(&map->extra[index], &map->extra[index + 1], (map->extraCount - index - 1) * sizeof(char16_t*));
  --map->extraCount;
}

int setExtra(OutputMap* map, int code, const char16_t* text) {
  const int index = findExtra(map, code);
  if (!text) {
    if (index >= 0) removeExtra(map, index);
    return 0;
  }
  // Replacing the text of a known code needs no free slot, so a full map refuses only new codes.
  if (index < 0 && map->extraCount >= kOutputMapExtraCapacity)
    return trvSetError(kErrLimitCheck, "Max number of Unicode mapping exceeded");
  // U+FB01 with the text "fi" is stored as the units FB01, f, i, 0. The new entry is made before
  // the old one is freed, so a failed allocation leaves the map as it was.
  char16_t* entry = entryText(static_cast<char16_t>(code), text);
  if (!entry) return kErrOutOfMemory;
  if (index >= 0) {
    std::free(map->extra[index]);
    map->extra[index] = entry;
  } else {
    map->extra[map->extraCount++] = entry;
  }
  return 0;
}

int outOfSpace() {
  trvSetError(kErrBufferTooSmall, "Output mapping ran out of space");
  return -1;
}

}  // namespace

const char16_t* outputMapReplacement(const OutputMap* map, int code) {
  if (code < kOutputMapDirectSlots) return map->direct[code];
  const int index = findExtra(map, code);
  return index >= 0 ? map->extra[index] + 1 : nullptr;
}

const char16_t* outputMapCaseChanged(OutputMap* map, const char16_t* text, ScopedFree<char16_t>* held) {
  if (!map || map->caseMode == 0) return text;
  const std::size_t size = (istrlen(text) + 1) * sizeof(char16_t);
  held->reset(static_cast<char16_t*>(trvMalloc(size, "chcase map buff")));
  // Without memory the text goes out in its original case instead of failing.
  if (!*held) return text;
  istrChangeCaseStateful(held->get(), text, map->caseMode, &map->caseState);
  return held->get();
}

const char16_t* outputMapWritten(const OutputMap* map, char16_t unit) {
  return map ? outputMapReplacement(map, unit == kUnmappable ? 0 : unit) : nullptr;
}

OutputMap* trvOutputMapCreate() {
  auto* map = static_cast<OutputMap*>(trvMalloc(sizeof(OutputMap), "OutputMap"));
  if (!map) return nullptr;
  // Zeroing makes the map valid for trvOutputMapFree at once: null texts and a count of 0.
  std::memset(map, 0, sizeof *map);
  if (trvOutputMapSet(map, kNotACharacter, u" ") != 0) {
    trvOutputMapFree(map);
    return nullptr;
  }
  return map;
}

void trvOutputMapFree(OutputMap* map) {
  if (!map) return;
  for (char16_t* text : map->direct) std::free(text);
  for (int i = 0; i < map->extraCount; ++i) std::free(map->extra[i]);
  std::free(map);
}

int trvOutputMapSet(OutputMap* map, int code, const char16_t* text) {
  if (code < 0 || code > 0xFFFF) return trvSetError(kErrInvalidArgument, "Character code out of range");
  if (code >= kOutputMapDirectSlots) return setExtra(map, code, text);
  char16_t* copy = nullptr;
  if (text && !(copy = entryText(0, text))) return kErrOutOfMemory;
  std::free(map->direct[code]);
  map->direct[code] = copy;
  return 0;
}

int trvOutputMapLookup(const OutputMap* map, int code, char16_t* out, int size) {
  const char16_t* text = outputMapReplacement(map, code);
  if (!text) return -1;
  if (size <= 0) return 0;
  const int length = static_cast<int>(istrncpy(out, text, static_cast<std::size_t>(size - 1)));
  out[length] = 0;
  return length;
}

int trvOutputMapText(OutputMap* map, char16_t* out, const char16_t* end, const char16_t* text) {
  ScopedFree<char16_t> held;
  const char16_t* source = outputMapCaseChanged(map, text, &held);
  char16_t* at = out;
  char16_t unmapped[2] = {0, 0};
  for (; *source; ++source) {
    const char16_t* piece = outputMapWritten(map, *source);
    if (!piece) {
      unmapped[0] = *source;
      piece = unmapped;
    }
    for (; *piece; ++piece) {
      if (at >= end) return outOfSpace();
      *at++ = *piece;
    }
  }
  // The terminator needs a unit too: U+FB01 mapped to "fi" gives 2 units, so with room for just 2
  // the result is -1 although the letters were already written.
  if (at >= end) return outOfSpace();
  *at = 0;
  return static_cast<int>(at - out);
}

int trvOutputMapSetCaseMode(OutputMap* map, int mode) {
  if (mode < 0 || mode > 3) return trvSetError(kErrInvalidArgument, "Case mode invalid");
  map->caseMode = mode;
  // Setting a mode, even the same one again, restarts at a word start, so the first word of the
  // next text is capitalised in mode 3 whatever was written before.
  map->caseState = 1;
  return 0;
}

int trvOutputMapMerge(OutputMap* target, const OutputMap* source) {
  // A code without a replacement in the source keeps the target's, and one that has it overwrites.
  // The case mode and state stay the target's own, and an error leaves the entries copied so far
  // in place.
  for (int code = 0; code < kOutputMapDirectSlots; ++code)
    if (source->direct[code])
      if (int rc = trvOutputMapSet(target, code, source->direct[code])) return rc;
  for (int i = 0; i < source->extraCount; ++i)
    if (int rc = trvOutputMapSet(target, source->extra[i][0], source->extra[i] + 1)) return rc;
  return 0;
}
