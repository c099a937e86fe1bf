// W2 and DW2 of CIDFonts, and the writing mode of Type 0 fonts.
#include "fonts/cmap/cid_vertical.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/filters/stream_record.h"
#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_record.h"
#include "core/objects/object_access.h"
#include "fonts/cmap/cid_font.h"
#include "fonts/cmap/cmap.h"
#include "fonts/cmap/range_segments_internal.h"

namespace {

constexpr float kDefaultOriginHeight = 880.0f;
constexpr float kDefaultAdvance = -1000.0f;
// The ranges store CIDs as uint16_t, so this limit is what makes the casts below lossless.
constexpr int32_t kMaxCID = 0xFFFF;

// Both integers and reals count as numbers; fpObjToFloat then gives either as a float.
bool isNumber(const FPObj* object) { return object && (object->type == kObjInt || object->type == kObjReal); }

bool isCID(const FPObj* object) {
  return object && object->type == kObjInt && object->v.integer >= 0 && object->v.integer <= kMaxCID;
}

// The groups of W2: "c [w1 vx vy ...]" gives CIDs c, c+1, ... a triple
// each; "first last w1 vx vy" one triple for the range. Stops at the first
// group that is not well formed.
void readGroups(FPArray* w2, std::vector<FPW2Range>* ranges) {
  // Each pass handles one group and advances by its size: 2 elements for the array form, 5 for the
  // range form.
  for (int32_t index = 0; index < w2->count;) {
    const FPObj* first = fpArrayGetObj(w2, index);
    const FPObj* second = fpArrayGetObj(w2, index + 1);
    if (!isCID(first) || !second) return;
    const int32_t cid = first->v.integer;
    if (second->type == kObjArray) {
      FPArray* triples = second->v.array;
      // i steps over numbers and i / 3 over CIDs: with c = 120, the triple at i = 3 belongs to CID
      // 121. One or two numbers left at the end are ignored, and triples that would pass CID 65535
      // are dropped.
      for (int32_t i = 0; i + 2 < triples->count && cid + i / 3 <= kMaxCID; i += 3) {
        const auto at = static_cast<uint16_t>(cid + i / 3);
        ranges->push_back({at, at, fpObjToFloat(fpArrayGetObj(triples, i)), fpObjToFloat(fpArrayGetObj(triples, i + 1)),
                           fpObjToFloat(fpArrayGetObj(triples, i + 2))});
      }
      index += 2;
      continue;
    }
    const FPObj* w1 = fpArrayGetObj(w2, index + 2);
    const FPObj* vx = fpArrayGetObj(w2, index + 3);
    const FPObj* vy = fpArrayGetObj(w2, index + 4);
    if (!isCID(second) || !isNumber(w1) || !isNumber(vx) || !isNumber(vy)) return;
    ranges->push_back({static_cast<uint16_t>(cid), static_cast<uint16_t>(second->v.integer), fpObjToFloat(w1),
                       fpObjToFloat(vx), fpObjToFloat(vy)});
    index += 5;
  }
}

// The ranges and their sorted segments, copied into the main chain.
int storeRanges(FPDoc* doc, FPFont* font, const std::vector<FPW2Range>& ranges) {
  std::vector<RangeSegment> segments;
  try {
    std::vector<RangeSegment> claims;
    // The id of a segment is the position of its range in `ranges`. The table below must keep that
    // order, because fpFontVerticalMetrics uses the id as an index into it.
    for (std::size_t i = 0; i < ranges.size(); ++i)
      claims.push_back({ranges[i].first, ranges[i].last, static_cast<int32_t>(i)});
    segments = firstRangeSegments(claims);
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "CID vertical metrics");
  }
  // The extra element keeps the request above zero bytes when W2 gave no ranges. The memory
  // belongs to the document's main chain, so nothing is freed here on failure.
  auto* table = static_cast<FPW2Range*>(trvChainAllocr(doc->mainChain, sizeof(FPW2Range) * (ranges.size() + 1)));
  auto* found = static_cast<RangeSegment*>(trvChainAllocr(doc->mainChain, sizeof(RangeSegment) * (segments.size() + 1)));
  if (!table || !found) return trvGetError();
  if (!ranges.empty()) std::memcpy(table, ranges.data(), sizeof(FPW2Range) * ranges.size());
  if (!segments.empty()) std::memcpy(found, segments.data(), sizeof(RangeSegment) * segments.size());
  // The font is changed only after both allocations have succeeded, so the ranges and the segments
  // that refer to them are set together.
  font->w2Ranges = table;
  font->w2Segments = found;
  font->w2SegmentCount = static_cast<int32_t>(segments.size());
  return 0;
}

// Maps a code to its CID. Without an Encoding CMap the code is the CID; with one, only the first
// value found is used, and fpCMapLookup gives back the code itself when it is not mapped.
int cidOf(FPFont* font, int code) {
  if (!font->encodingCMap) return code;
  char16_t values[kCMapMaxValues];
  return fpCMapLookup(font->encodingCMap, values, kCMapMaxValues, code) > 0 ? values[0] : code;
}

// Only an integer WMode of exactly 1 counts; a missing dictionary or entry means horizontal.
bool setsVerticalMode(FPDict* dict) {
  const FPObj* mode = dict ? fpDictFind(dict, "WMode", kObjInt) : nullptr;
  return mode && mode->v.integer == 1;
}

}  // namespace

int fpFontReadCIDVerticalMetrics(FPDoc* doc, FPFont* font) {
  // The defaults are set first, so they hold for every glyph if DW2 or W2 is missing.
  font->verticalDefault[0] = kDefaultOriginHeight;
  font->verticalDefault[1] = kDefaultAdvance;
  FPArray* dw2 = fpDictFindArray(font->dict, "DW2");
  // DW2 is taken whole or not at all. Its first number is the height of the origin and its second
  // the advance, the reverse of the w1-first order in W2.
  if (dw2 && dw2->count == 2 && isNumber(fpArrayGetObj(dw2, 0)) && isNumber(fpArrayGetObj(dw2, 1))) {
    font->verticalDefault[0] = fpObjToFloat(fpArrayGetObj(dw2, 0));
    font->verticalDefault[1] = fpObjToFloat(fpArrayGetObj(dw2, 1));
  }
  FPArray* w2 = fpDictFindArray(font->dict, "W2");
  if (!w2) return 0;
  std::vector<FPW2Range> ranges;
  try {
    readGroups(w2, &ranges);
  } catch (const std::bad_alloc&) {
    return trvSetError(kErrOutOfMemory, "CID vertical metrics");
  }
  return storeRanges(doc, font, ranges);
}

// The loaded CMap is asked first. If it does not set vertical mode, an embedded stream is judged
// by its own dictionary and a named CMap by its ending. `encoding` must not be null.
int fpFontEncodingIsVertical(const FPObj* encoding, CMap* encodingCMap) {
  if (setsVerticalMode(fpCMapGetDict(encodingCMap))) return 1;
  if (encoding->type == kObjFile) return setsVerticalMode(encoding->v.stream->dict);
  if (encoding->type != kObjName) return 0;
  const char* name = encoding->v.name->text;
  const std::size_t length = std::strlen(name);
  // The length test comes first so that the pointer to the last two characters stays inside the
  // name.
  return length > 2 && std::strcmp(name + length - 2, "-V") == 0;
}

FPVerticalMetrics fpFontVerticalMetrics(FPFont* font, int code) {
  const int cid = cidOf(font, code);
  if (const RangeSegment* segment = findRangeSegment(font->w2Segments, font->w2SegmentCount, cid)) {
    const FPW2Range& range = font->w2Ranges[segment->id];
    return {range.w1, range.vx, range.vy};
  }
  // A glyph 600 wide with the standard defaults gets {-1000, 300, 880}. fpFontCIDWidth is given
  // the code, not the CID, because it does the CMap lookup itself and a CID would be mapped twice.
  return {font->verticalDefault[1], static_cast<float>(fpFontCIDWidth(font, code)) / 2, font->verticalDefault[0]};
}
