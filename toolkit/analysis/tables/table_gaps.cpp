// Column gaps of a table box from the density of its text: how many rows
// cover each slot across the region. A deep, wide enough dip is a gap.
#include <cmath>
#include <set>
#include <vector>

#include "analysis/tables/table_info_internal.h"
#include "analysis/words/word_list.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/geometry/rect_overlap.h"
#include "core/ravlin/ravlin.h"

namespace {

constexpr double kPlainQuotientWidth = 42949671.0;
// Slots of a density array: words far apart on a huge page would ask for
// more than any table has characters across.
constexpr long kMaxSlots = 1L << 20;

float width(const FPRect& r) { return r.right - r.left; }
float centreY(const RowBand& band) { return (band.upper + band.lower) / 2; }

// The dip-and-rise walk over the density counters.
struct GapWalk {
  // kLevel lasts until a count drops below the first slot's, kDip while counts fall or stay equal,
  // and kRise from the first higher count until they fall again.
  enum State { kLevel, kDip, kRise } state = kLevel;
  long rows;
  long total;  // slots x rows
  long level = 0;
  long emptiness = 0;
  long dipMin = 0;
  int dipPos = 0;
  long peak = 0;
  int peakPos = 0;
  std::vector<int> gaps;

  // The slot that falls is the first of the new dip, so the sum of uncovered rows restarts with
  // it.
  void startDip(const std::vector<int>& d, int i) {
    emptiness = rows - d[static_cast<std::size_t>(i)];
    dipMin = d[static_cast<std::size_t>(i)];
    dipPos = i;
    state = kDip;
  }

  // Called once a dip has risen to a peak. For 9 rows and counts 8, 2, 2, 7 the dip's minimum is
  // 2, within the limit of 9 / 3, its emptiness is 7 + 7 = 14, and the gap is put at slot 2, the
  // last of the lowest slots.
  void judge(const std::vector<int>& d) {
    // The slots between the bottom and the peak were passed in kRise, which adds nothing to the
    // sum, so they are added now.
    for (int j = dipPos + 1; j < peakPos; ++j) emptiness += rows - d[static_cast<std::size_t>(j)];
    if (total != 0 && dipMin <= rows / 3 && emptiness * 10000 / total >= rows * 10000 / (3 * total))
      gaps.push_back(dipPos);
  }

  void step(const std::vector<int>& d, int i) {
    const long c = d[static_cast<std::size_t>(i)];
    switch (state) {
      case kLevel:
        if (c < level) startDip(d, i);
        break;
      case kDip:
        if (c > dipMin) {
          peak = c;
          peakPos = i;
          state = kRise;
        } else {
          // An equal count also comes here and moves dipPos on, which puts the gap at the right
          // end of a flat bottom.
          emptiness += rows - c;
          dipMin = c;
          dipPos = i;
        }
        break;
      case kRise:
        if (c < peak) {
          // A fall after the peak closes the dip before it, and the same slot opens the next;
          // judge must run first because startDip overwrites the sums it reads.
          judge(d);
          startDip(d, i);
        } else if (c > peak) {
          peak = c;
          peakPos = i;
        }
        break;
    }
  }
};

std::vector<int> findGaps(const std::vector<int>& density, long rows) {
  GapWalk walk;
  walk.rows = rows;
  walk.total = static_cast<long>(density.size()) * rows;
  if (density.empty()) return {};
  walk.level = density[0];
  for (int i = 1; i < static_cast<int>(density.size()); ++i) walk.step(density, i);
  // A dip that has already risen is judged at the end of the region. One still falling there has
  // no text to its right and is no column gap.
  if (walk.state == GapWalk::kRise) walk.judge(density);
  return walk.gaps;
}

// Slots are counted in characters across times the spacing limit, half as many when column lines
// are known. charWidth must be above 0.
long slotCount(const FPRect& region, int charWidth, bool columnLines) {
  const double w = width(region);
  const double across = w > kPlainQuotientWidth ? w / charWidth : std::round(w / charWidth);
  double factor = trvGetLimit(kLimitTableSpacingFactor);
  if (columnLines) factor /= 2;
  const double slots = across * factor;
  // The bound is tested before the conversion, so a huge quotient can't overflow long; kMaxSlots +
  // 1 tells processTableGaps to report an error.
  return slots > static_cast<double>(kMaxSlots) ? kMaxSlots + 1 : static_cast<long>(slots);
}

bool inRegion(const FPRect& word, const FPRect& region) { return fpRectWithin(&word, &region) != 0; }

// Counts the rows over each slot; the number of distinct bands met.
long countDensity(const TableInfo* info, const FPRect& region, std::vector<int>* density) {
  const long n = static_cast<long>(density->size());
  const double perUnit = static_cast<double>(n) / width(region);
  std::set<int> bands;
  int lastBand = -1;
  long lastSlot = -1;
  for (const TabWord& word : info->words) {
    if (!inRegion(word.box, region)) continue;
    // Words come sorted by band, so a new band number means a new row that may cover slots from
    // the left again.
    if (word.band != lastBand) lastSlot = -1;
    lastBand = word.band;
    bands.insert(word.band);
    long k = std::lround(perUnit * (word.box.left - region.left));
    long t = std::lround(perUnit * (word.box.right - region.left));
    // Keeps a row from counting twice in a slot. With 100 slots over 200 units, a word from 0 to
    // 20 covers slots 0 to 10; the next, starting at 20, would begin at slot 10 and is moved to
    // 11.
    if (k <= lastSlot) k = lastSlot + 1;
    if (k < 0) k = 0;
    // A word ending at the region's right edge maps to slot n, one past the last index.
    if (t > n - 1) t = n - 1;
    for (long i = k; i <= t; ++i) ++(*density)[static_cast<std::size_t>(i)];
    if (t > lastSlot) lastSlot = t;
  }
  return static_cast<long>(bands.size());
}

void addRowLines(TableInfo* info, const FPRect& region) {
  for (std::size_t i = 0; i + 1 < info->bands.size(); ++i) {
    const RowBand& a = info->bands[i];
    const RowBand& b = info->bands[i + 1];
    const auto inside = [&](const RowBand& band) {
      return centreY(band) <= region.top && centreY(band) >= region.bottom;
    };
    // The line lies midway between the facing edges: a lower edge at 95 and an upper edge at 85
    // give 90. It runs just across the region, so rowSpan does not see it in neighbouring cells.
    if (inside(a) && inside(b)) addLineToTabInfo(&info->rowLines, (a.lower + b.upper) / 2, region.left, region.right);
  }
}

}  // namespace

// Counts words that lie wholly in the region, the same test as countDensity, so the slot size fits
// the words that are counted.
int regionCharWidth(const TableInfo* info, const FPRect* region) {
  double total = 0;
  long characters = 0;
  for (const TabWord& word : info->words) {
    if (!inRegion(word.box, *region)) continue;
    total += word.box.right - word.box.left;
    characters += wordTextLength(word.word->text);
  }
  return characters ? static_cast<int>(total / static_cast<double>(characters)) : 0;
}

// Turns the text of the region into density counts, finds the dips and appends them as unsorted
// lines. The return value speaks of column gaps alone: row lines may have been added when it is 0,
// and an error also returns 0, so callers must read *result.
int processTableGaps(int* result, TableInfo* info, const FPRect* region, int withRowLines, float share) {
  *result = 0;
  // The whole box is read over its text's extent: an empty margin inside
  // the box would start the density walk at a level nothing dips below.
  const FPRect r = region ? *region : info->wordUnion;
  const int charWidth = region ? regionCharWidth(info, region) : info->charWidth;
  trvProgressAdvance(trvGetProgress(), share);
  if (charWidth <= 0) return 0;
  if (width(r) <= 0) {
    *result = trvSetError(kErrOutOfRange, "recordGaps");
    return 0;
  }
  const bool columnLines = !info->columnLines.empty();
  const long n = slotCount(r, charWidth, columnLines);
  if (n <= 0) return 0;
  if (n > kMaxSlots) {
    *result = trvSetError(kErrOutOfMemory, "Could not allocate memory for Gap Densityarray in table analyse");
    return 0;
  }
  std::vector<int> density(static_cast<std::size_t>(n), 0);
  const long rows = countDensity(info, r, &density);
  std::vector<int> gaps;
  // Where column lines already exist, four rows or fewer are not searched for more gaps.
  if (!(columnLines && rows <= 4)) gaps = findGaps(density, rows);
  const float slot = width(r) / static_cast<float>(n);
  // Slots are turned back into page units: slot 30 of 100 in a region 200 wide starting at 50
  // gives 110. The extent is the region's height, so a gap found in one ruled cell parts no other
  // rows.
  for (int g : gaps) addLineToTabInfo(&info->columnLines, r.left + slot * static_cast<float>(g), r.bottom, r.top);
  if (withRowLines) addRowLines(info, r);
  return gaps.empty() ? 0 : 1;
}
