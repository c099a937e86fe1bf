// W and DW of CIDFonts.
#include <cstring>
#include <new>
#include <vector>

#include "core/objects/array.h"
#include "core/base/chain.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "fonts/cmap/cid_font.h"
#include "fonts/cmap/range_segments_internal.h"
#include "fonts/cmap/cmap.h"
#include "core/objects/dict_find.h"
#include "fonts/encoding/font_unicode.h"

namespace {

constexpr float kDefaultCIDWidth = 1000.0f;
constexpr int32_t kMaxCID = 0xFFFF;

// Returns 0 for a CID that fits the uint16_t fields of a range, else sets the error and returns
// it.
int checkCID(int32_t cid) {
  return cid < 0 || cid > kMaxCID ? trvSetError(kErrOutOfRange, "CID %d out of range", cid) : 0;
}

// Allocates a range with room for `count` widths, which the caller must fill in. Both blocks
// belong to the document's main chain, so if one allocation fails the other is left to the chain.
FPWRange* newRange(FPDoc* doc, int32_t first, int32_t last, int32_t count) {
  auto* range = static_cast<FPWRange*>(trvChainAllocr(doc->mainChain, sizeof(FPWRange)));
  float* widths = static_cast<float*>(trvChainAllocr(doc->mainChain, sizeof(float) * count));
  if (!range || !widths) return nullptr;
  *range = {static_cast<uint16_t>(first), static_cast<uint16_t>(last), count, widths};
  return range;
}

// One group of W at `*index`: a first CID and an array of widths, or a
// first and last CID and one width. Advances the index past it.
int readGroup(FPDoc* doc, FPArray* w, int32_t* index, FPWRange** result) {
  FPObj* first = fpArrayGetObj(w, *index);
  if (!first || first->type != kObjInt) return trvSetError(kErrTypeCheck, "Width Range low should be integer");
  int32_t cid = first->v.integer;
  if (int rc = checkCID(cid)) return rc;
  // The bounds test turns a group cut off after its first CID into the "high should be integer"
  // error below.
  FPObj* second = *index + 1 < w->count ? fpArrayGetObj(w, *index + 1) : nullptr;
  if (second && second->type == kObjArray) {
    FPArray* widths = second->v.array;
    // Cuts the array off at CID 65535: a group starting at 65530 has room for 6 widths, and more
    // are ignored. This also keeps cid + count - 1 within uint16_t.
    int32_t count = widths->count < kMaxCID + 1 - cid ? widths->count : kMaxCID + 1 - cid;
    *index += 2;
    if (count == 0) return 0;  // no CID: no range
    *result = newRange(doc, cid, cid + count - 1, count);
    if (!*result) return trvGetError();
    for (int32_t i = 0; i < count; ++i) (*result)->widths[i] = fpObjToFloat(fpArrayGetObj(widths, i));
    return 0;
  }
  if (!second || second->type != kObjInt) return trvSetError(kErrTypeCheck, "Width Range high should be integer");
  int32_t last = second->v.integer;
  if (int rc = checkCID(last)) return rc;
  FPObj* width = fpArrayGetObj(w, *index + 2);
  if (!width) return trvGetError();
  *result = newRange(doc, cid, last, 1);
  if (!*result) return trvGetError();
  (*result)->widths[0] = fpObjToFloat(width);
  *index += 3;
  return 0;
}

// The ranges as sorted segments in the main chain, so that a width is a
// binary search, not a walk over every range, for each glyph shown.
int flattenRanges(FPDoc* doc, FPFont* font) {
  std::vector<RangeSegment> segments;
  try {
    std::vector<RangeSegment> ranges;
    // The id is the position in font->wRanges, which fpFontCIDWidth uses to get from a segment
    // back to its widths.
    for (int32_t i = 0; i < font->wRangeCount; ++i) ranges.push_back({font->wRanges[i]->first, font->wRanges[i]->last, i});
    segments = firstRangeSegments(ranges);
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "CID widths");
  }
  // One element more than needed, so that the request is not for zero bytes when there are no
  // segments.
  auto* table = static_cast<RangeSegment*>(trvChainAllocr(doc->mainChain, sizeof(RangeSegment) * (segments.size() + 1)));
  if (!table) return trvGetError();
  if (!segments.empty()) std::memcpy(table, segments.data(), sizeof(RangeSegment) * segments.size());
  font->wSegments = table;
  font->wSegmentCount = static_cast<int32_t>(segments.size());
  return 0;
}

}  // namespace

int fpFontReadCIDWidths(FPDoc* doc, FPFont* font) {
  FPObj* dw = fpDictFind(font->dict, "DW", kObjInt);
  font->defaultWidth = dw ? static_cast<float>(dw->v.integer) : kDefaultCIDWidth;
  FPArray* w = fpDictFindArray(font->dict, "W");
  if (!w) return 0;
  std::vector<FPWRange*> ranges;
  // readGroup moves index on by 2 or 3 whenever it succeeds, which is what ends this loop. An
  // error stops the reading before the font's range table is set, though the default width is
  // already in place.
  for (int32_t index = 0; index < w->count;) {
    FPWRange* range = nullptr;
    if (int rc = readGroup(doc, w, &index, &range)) return rc;
    // An empty width array succeeds without making a range, so range is still null then.
    if (range) ranges.push_back(range);
  }
  auto* table = static_cast<FPWRange**>(trvChainAllocr(doc->mainChain, sizeof(FPWRange*) * (ranges.size() + 1)));
  if (!table) return trvGetError();
  if (!ranges.empty()) std::memcpy(table, ranges.data(), sizeof(FPWRange*) * ranges.size());
  // These two fields must be set before flattenRanges, which builds the segments from them.
  font->wRanges = table;
  font->wRangeCount = static_cast<int32_t>(ranges.size());
  return flattenRanges(doc, font);
}

// Looks in the cache, then maps the code to a CID, finds the segment holding the CID and takes the
// width from its range. Codes from 256 up are looked up each time.
int32_t fpFontCIDWidth(FPFont* font, int code) {
  if (code == 0xFFFE) {
    int space = fpFontUnicodeToCode(font, 32);
    // Falls back to 32 when the font has no code for the space, or when the answer is 0xFFFE
    // again.
    code = space >= 0 && space != 0xFFFE ? space : 32;
  }
  // A cached 0 means not yet known, so a glyph whose width really is 0 is looked up every time,
  // with the same result. The cache holds final widths, so W, DW and the Encoding CMap must be in
  // place before the first call.
  if (code >= 0 && code < 256 && font->cidWidthCache[code]) return font->cidWidthCache[code];
  int cid = code;
  if (font->encodingCMap) {
    char16_t values[kCMapMaxValues];
    if (fpCMapLookup(font->encodingCMap, values, kCMapMaxValues, code) > 0) cid = values[0];
  }
  float width = font->defaultWidth;
  if (const RangeSegment* segment = findRangeSegment(font->wSegments, font->wSegmentCount, cid)) {
    const FPWRange* range = font->wRanges[segment->id];
    // A single width serves the whole range, as in the "first last width" form. Otherwise there is
    // one width per CID: in a range starting at 10, CID 12 takes widths[2].
    width = range->count == 1 ? range->widths[0] : range->widths[cid - range->first];
  }
  int32_t result = fpTruncateToInt(width);
  if (code >= 0 && code < 256) font->cidWidthCache[code] = result;
  return result;
}
