/*
 * Derives a bounding box for a Type 3 font from the d1 operators of its glyph procedures. Keys are
 * collected first, then the head of each glyph's stream is loaded and parsed, and the boxes that
 * parse are merged into one. Glyphs that are not streams, or do not open with six numbers and d1,
 * are skipped.
 */
#include "fonts/font/type3_box.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "fonts/sfnt/tt_reader.h"

namespace {

constexpr std::size_t kMostGlyphs = 256;
constexpr uint32_t kHeadBytes = 96;

// Returns 0 even once the list is full, so later keys are visited but not stored.
int collectKey(const char* key, FPObj*, void* userData) {
  auto* keys = static_cast<std::vector<std::string>*>(userData);
  if (keys->size() < kMostGlyphs) keys->push_back(key);
  return 0;
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

// The six numbers before a leading "d1": llx lly urx ury after wx wy.
bool readD1(const char* at, const char* end, float numbers[6]) {
  for (int i = 0; i < 6; ++i) {
    while (at < end && isSpace(*at)) ++at;
    // std::from_chars accepts a minus sign but not a leading plus, so the plus is stepped over
    // here.
    if (at < end && *at == '+') ++at;
    auto [next, ec] = std::from_chars(at, end, numbers[i]);
    if (ec != std::errc()) return false;
    at = next;
  }
  while (at < end && isSpace(*at)) ++at;
  // The operator has to end at white space or at the end of the loaded bytes, so a longer word
  // such as "d1x" is refused.
  return end - at >= 2 && at[0] == 'd' && at[1] == '1' && (end - at == 2 || isSpace(at[2]));
}

bool glyphBox(FPDict* charProcs, const std::string& key, float numbers[6]) {
  FPStream* glyph = fpDictFindStream(charProcs, key.c_str());
  uint32_t size = 0;
  uint8_t* head = glyph ? fpFontStreamLoadUpTo(glyph, nullptr, kHeadBytes, &size) : nullptr;
  const char* text = reinterpret_cast<const char*>(head);
  const bool found = head && readD1(text, text + size, numbers);
  std::free(head);
  return found;
}

}  // namespace

bool type3GlyphsBox(FPDict* charProcs, FPRect* box) {
  const int saved = trvGetError();
  std::vector<std::string> keys;
  if (charProcs) fpDictForEach(charProcs, collectKey, &keys);
  bool any = false;
  for (const std::string& key : keys) {
    float n[6];
    if (!glyphBox(charProcs, key, n)) continue;
    // The corners may come in either order, so they are sorted: "500 0 10 700 400 -20 d1" gives
    // top 700, left 10, bottom -20, right 400.
    const FPRect glyph = {std::max(n[3], n[5]), std::min(n[2], n[4]), std::min(n[3], n[5]), std::max(n[2], n[4])};
    *box = any ? FPRect{std::max(box->top, glyph.top), std::min(box->left, glyph.left),
                        std::min(box->bottom, glyph.bottom), std::max(box->right, glyph.right)}
               : glyph;
    any = true;
  }
  // Errors raised while probing glyphs are dropped, but only if none was pending on entry, so that
  // a caller's earlier failure is not wiped out.
  if (!saved) trvClearError();
  return any && box->top > box->bottom;
}
