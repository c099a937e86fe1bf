// The fallback font file: its record, load, glyph procedures and release.
#include "fonts/raster/unifont.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/parser/interp.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/matrix_object.h"
#include "core/text/pdf_string.h"
#include "core/filters/stream.h"
#include "core/base/trace.h"

namespace {

// fgets keeps one byte for the terminator, so a line buffer takes at most 98 characters, line end
// included.
constexpr int kLineSize = 99;
constexpr char kHeader[] = "UniFont Format File";
constexpr long kTrailerSize = 8;
constexpr long kHeaderDictSize = 256;

UniFont* gUniFont = nullptr;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hexadecimal digits from `text` up to the first other character; values
// beyond 31 bits are cut there.
int32_t readHex(const char* text) {
  // The limit is tested before each step: the largest value let through is 2^27 - 1, and times 16
  // plus 15 that gives 2^31 - 1, so the result fits int32_t and is not negative. "1A2F" gives
  // 6703; text without a leading digit gives 0.
  int64_t value = 0;
  for (int digit; (digit = hexDigit(*text)) >= 0 && value < (int64_t{1} << 27); ++text) value = value * 16 + digit;
  return static_cast<int32_t>(value);
}

void chomp(char* line) { line[std::strcspn(line, "\r\n")] = '\0'; }

// The offset in the trailer; `*trailer` is where the trailer starts.
int readXrefStart(FILE* file, long* start, long* trailer) {
  // The extra zeroed byte terminates the eight that are read, so the string functions below stop
  // inside the buffer. For a file of 5000 bytes the read covers 4992 to 4999 and `*trailer`
  // becomes 4992.
  char tail[kTrailerSize + 1] = {};
  if (std::fseek(file, -kTrailerSize, SEEK_END) != 0 || std::fread(tail, 1, kTrailerSize, file) != kTrailerSize ||
      std::memchr(tail, '\0', kTrailerSize))
    return trvSetError(kErrUnexpectedFormat, "XREF start missing from UniFont");
  const char* token = tail + std::strspn(tail, " \t\r\n\f");
  if (!*token) return trvSetError(kErrUnexpectedFormat, "XREF start missing from UniFont");
  *start = readHex(token);
  *trailer = std::ftell(file) - kTrailerSize;
  return 0;
}

// Starts at the file's current position, which the caller must have set to the trailer's offset.
// The count after the colon is hexadecimal, so ":10" announces 16 entries. On success the file is
// left just past the last entry, where readHeaderDict begins.
int readXrefs(UniFont* font) {
  char line[kLineSize];
  char* colon = std::fgets(line, sizeof line, font->file) ? std::strchr(line, ':') : nullptr;
  if (!colon) return trvSetError(kErrUnexpectedFormat, "Offsets in UniFont");
  int32_t count = readHex(colon + 1);
  if (count > kUniFontMaxGlyphs) return trvSetError(kErrUnexpectedFormat, "Offsets in UniFont");
  font->xrefs = static_cast<UniXRef*>(trvMalloc(sizeof(UniXRef) * (count ? count : 1), "UniXRefs"));
  if (!font->xrefs) return kErrOutOfMemory;
  for (int32_t k = 0; k < count; ++k) {
    if (!std::fgets(line, sizeof line, font->file)) return trvSetError(kErrReadFailed, "EOF reading UniXref");
    chomp(line);
    const char* space = std::strchr(line, ' ');
    if (!space) return trvSetError(kErrUnexpectedFormat, "Bad XREF entry '%s'", line);
    // Both fields are hexadecimal: "41 1A2F" becomes code 65 at offset 6703.
    font->xrefs[k] = {readHex(line), readHex(space + 1)};
    font->xrefCount = k + 1;
  }
  // findCode searches by halves and needs this order. Entries with equal codes come out in no
  // fixed order, so which of them a lookup finds is not defined.
  std::sort(font->xrefs, font->xrefs + font->xrefCount,
            [](const UniXRef& a, const UniXRef& b) { return a.code < b.code; });
  return 0;
}

// Runs the header text after the cross-reference lines (up to the trailer,
// whose offset is no PostScript) and keeps the dictionary it leaves.
int readHeaderDict(UniFont* font, long trailer) {
  const long start = std::ftell(font->file);
  FPStream stream = {};
  stream.owner = font->doc;
  // The length is held between 0 and 256: text from 4900 with the trailer at 4992 gives 92 bytes,
  // and a start beyond the trailer gives none.
  stream.topFeed = fpFileFeedCreate(font->path, start, std::clamp(trailer - start, 0L, kHeaderDictSize));
  if (!stream.topFeed) return trvGetError();
  int rc = fpStreamReset(&stream);
  if (rc == 0) rc = fpInterpRunFile(font->doc, &stream);
  // Freed before rc is tested, so a failed run releases the feed as well.
  fpFeedFree(stream.topFeed);
  if (rc != 0) return rc;
  FPObj* result = fpOpStackPop(font->doc);
  if (!result || result->type != kObjDict) return trvSetError(kErrTypeCheck, "Dictionary required for unifont");
  FPDict* header = result->v.dict;
  FPObj* matrix = fpDictFind(header, "FontMatrix", kObjArray);
  if (!matrix) return trvSetError(kErrMissingKey, "No FontMatrix in UniFont");
  if (int rc = fpMatrixFromArray(&font->matrix, matrix->v.array)) return rc;
  font->raw->programDict = header;
  return 0;
}

void freeRecord(UniFont* font) {
  if (!font) return;
  if (font->file) std::fclose(font->file);
  // The raw font goes before the document, because its programDict points at a dictionary that the
  // document holds.
  fpRawFontFree(font->raw);
  std::free(font->xrefs);
  fpDocFreeRecord(font->doc);
  std::free(font->path);
  std::free(font);
}

UniFont* newRecord(const char* path, FILE* file) {
  auto* font = static_cast<UniFont*>(trvMalloc(sizeof(UniFont), "UniFont"));
  if (!font) return nullptr;
  std::memset(font, 0, sizeof(UniFont));
  font->file = file;
  font->path = trvStrdup(path);
  font->doc = fpDocAllocate();
  font->raw = fpRawFontCreate(kRawFontUniFont, "UniFont RawFont");
  font->missing = font->doc ? fpStringCreate(font->doc->mainChain, kUniFontMissingGlyph,
                                             static_cast<uint32_t>(std::strlen(kUniFontMissingGlyph)))
                            : nullptr;
  if (!font->path || !font->doc || !font->raw || !font->missing) {
    freeRecord(font);
    return nullptr;
  }
  return font;
}

const UniXRef* findCode(const UniFont* font, int code) {
  const UniXRef* begin = font->xrefs;
  const UniXRef* end = begin + font->xrefCount;
  // Stops at the first entry not below `code`: among 65, 70 and 80 a search for 72 stops at 80,
  // which the equality test then turns into null.
  const UniXRef* at =
      std::lower_bound(begin, end, code, [](const UniXRef& entry, int value) { return entry.code < value; });
  return at != end && at->code == code ? at : nullptr;
}

// The procedure bytes of the glyph record at `offset`.
int readProcedure(UniFont* font, int32_t offset, FPSTRING** procedure) {
  // A record is one line whose second field is a hexadecimal length, then the bytes: after "41 1C"
  // the 28 bytes behind the line end are the procedure. The seek is absolute, so glyphs may be
  // asked for in any order.
  char line[kLineSize];
  if (std::fseek(font->file, offset, SEEK_SET) != 0 || !std::fgets(line, sizeof line, font->file))
    return trvSetError(kErrReadFailed, "EOF reading UniFont glyph");
  chomp(line);
  const char* space = std::strchr(line, ' ');
  uint32_t length = space ? static_cast<uint32_t>(readHex(space + 1)) : 0;
  if (!space || length > kUniFontMaxProcedure)
    return trvSetError(kErrUnexpectedFormat, "Bad glyph data in UniFont '%s'", line);
  FPSTRING* bytes = fpStringAlloc(nullptr, length);
  if (!bytes) return trvGetError();
  if (std::fread(bytes->bytes, 1, length, font->file) != length) {
    std::free(bytes);
    return trvSetError(kErrReadFailed, "EOF reading UniFont glyph");
  }
  *procedure = bytes;
  return 0;
}

}  // namespace

// The file must stand at its start. The order of the steps matters: the trailer gives the table's
// offset, and the end of the table is where the header dictionary begins. A failure leaves what
// was read so far in the record for the caller to release.
int fpFontLoadUniFont(UniFont* font) {
  char line[kLineSize];
  if (!std::fgets(line, sizeof line, font->file) || std::strncmp(line, kHeader, sizeof kHeader - 1) != 0)
    return trvSetError(kErrUnexpectedFormat, "fpFontLoadUniFont");
  long start = 0, trailer = 0;
  if (int rc = readXrefStart(font->file, &start, &trailer)) return rc;
  if (std::fseek(font->file, start, SEEK_SET) != 0) return trvSetError(kErrUnexpectedFormat, "Offsets in UniFont");
  if (int rc = readXrefs(font)) return rc;
  return readHeaderDict(font, trailer);
}

RawFont* fpFontOpenUniFont(FPDoc*) {
  if (gUniFont) return gUniFont->raw;
  const char* path = fpGetUniFontPath();
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    trvTrace("*** Failed to open UniFont '%s'\n", path);
    // With the error cleared, an absent file can be told from a malformed one, whose error stays
    // set.
    trvClearError();
    return nullptr;
  }
  UniFont* font = newRecord(path, file);
  if (!font) {
    std::fclose(file);
    return nullptr;
  }
  if (fpFontLoadUniFont(font) != 0) {
    // The load's error stays: freeing sets none.
    freeRecord(font);
    return nullptr;
  }
  // Set only after a full load, so the slot never holds a partly read record; after a failure it
  // stays empty and the next call tries the file again.
  gUniFont = font;
  return font->raw;
}

UniFont* fpUniFontRecord() { return gUniFont; }

int fpUniFontGlyphProcedure(int code, FPSTRING** procedure) {
  *procedure = nullptr;
  if (!gUniFont) return trvSetError(kErrDoesNotExist, "Unifont not loaded");
  if (code == 32) return 0;
  // For a code without an entry the procedure is copied, because the caller frees what it gets
  // while `missing` has to serve later calls.
  if (const UniXRef* entry = findCode(gUniFont, code)) return readProcedure(gUniFont, entry->offset, procedure);
  *procedure = fpStringCreate(nullptr, gUniFont->missing->bytes, gUniFont->missing->length);
  return *procedure ? 0 : trvGetError();
}

void fpFontFreeUniFont() {
  freeRecord(gUniFont);
  // With the slot empty the next open reads the file again; raw font pointers handed out earlier
  // are invalid from here.
  gUniFont = nullptr;
}
