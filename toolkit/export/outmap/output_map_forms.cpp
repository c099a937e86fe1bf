// The output map's other forms: ligature maps, 8-bit entries, mapped copies
// and writing into a sink.
#include <cstring>
#include <new>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/nozzle.h"
#include "core/base/scoped_free.h"
#include "core/text/istr.h"
#include "export/outmap/output_map_internal.h"

namespace {

// A ligature map's rows.
struct Ligature {
  char16_t code;
  const char* letters;
};

constexpr Ligature kLigatures[] = {
    {0xFB00, "ff"}, {0xFB01, "fi"}, {0xFB02, "fl"}, {0xFB03, "ffi"}, {0xFB04, "ffl"}, {0xFB05, "ft"},
    {0xFB06, "st"}, {0x0152, "OE"}, {0x0153, "oe"}, {0x01E2, "AE"}, {0x01E3, "ae"}, {0x2019, "'"},
};

// Longest replacement an 8-bit entry may have.
constexpr std::size_t kEntryLimit = 99;
// Units handed to a sink at once.
constexpr std::size_t kWritePiece = 4096;
// Room of one replacement in trvOutputMapString, terminator included.
constexpr int kStringPieceUnits = 12;

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The written form of the character at `*text` (advanced past it) added to
// `out`: its replacement, a surrogate pair whole, or the unit itself.
void addWritten(const OutputMap* map, const char16_t** text, std::u16string* out) {
  const char16_t* at = *text;
  if (const char16_t* piece = outputMapWritten(map, *at)) {
    ++*text;
    *out += piece;
    return;
  }
  const bool pair = isHighSurrogate(at[0]) && isLowSurrogate(at[1]);
  out->append(at, pair ? 2 : 1);
  *text += pair ? 2 : 1;
}

}  // namespace

OutputMap* trvOutputMapCreateLigatures() {
  OutputMap* map = trvOutputMapCreate();
  for (const Ligature& row : kLigatures)
    if (map && trvOutputMapSetC(map, row.code, row.letters) != 0) {
      trvOutputMapFree(map);
      return nullptr;
    }
  return map;
}

int trvOutputMapSetC(OutputMap* map, int code, const char* text) {
  if (!text) return trvOutputMapSet(map, code, nullptr);
  const std::size_t length = std::strlen(text);
  if (length > kEntryLimit) return trvSetError(kErrLimitCheck, "CHAR MAP entry too long");
  char16_t wide[kEntryLimit + 1];
  for (std::size_t i = 0; i <= length; ++i) wide[i] = static_cast<unsigned char>(text[i]);
  return trvOutputMapSet(map, code, wide);
}

char16_t* trvOutputMapString(const OutputMap* map, const char16_t* text) {
  const std::size_t length = istrlen(text);
  auto* out = static_cast<char16_t*>(trvMalloc((length * (kStringPieceUnits - 1) + 1) * sizeof(char16_t), "trvOutputMapString"));
  if (!out) return nullptr;
  char16_t* at = out;
  for (; *text; ++text) {
    char16_t piece[kStringPieceUnits];
    const int units = trvOutputMapLookup(map, *text, piece, kStringPieceUnits);
    if (units < 0) {
      *at++ = *text;
      continue;
    }
    std::memcpy(at, piece, static_cast<std::size_t>(units) * sizeof(char16_t));
    at += units;
  }
  *at = 0;
  return out;
}

int trvOutputMapWrite(OutputMap* map, Nozzle* sink, const char16_t* text) {
  if (!map) return sink->writeText(sink, text) < 0 ? -1 : 0;
  ScopedFree<char16_t> held;
  const char16_t* source = outputMapCaseChanged(map, text, &held);
  // Handed to the sink in pieces rather than a character at a time: a
  // file's writes (and their encoding) cost as much per call as per text.
  try {
    std::u16string out;
    while (*source) {
      addWritten(map, &source, &out);
      if (out.size() < kWritePiece && *source) continue;
      if (sink->writeText(sink, out.c_str()) < 0) return -1;
      out.clear();
    }
  } catch (const std::bad_alloc&) {
    trvSetError(kErrOutOfMemory, "trvOutputMapWrite");
    return -1;
  }
  return 0;
}

void trvOutputMapResetCase(OutputMap* map) { map->caseState = 1; }
