// The geometry of the item being written, of its picture and of the page,
// in points or in centimetres, millimetres, inches or twips: POSX, POSY,
// POSYR, WIDTH, HEIGHT, PAGEPOSX, PAGEPOSY, PAGEWIDTH and PAGEHEIGHT.
#include <algorithm>
#include <cmath>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "export/macros/index_state.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"
#include "export/macros/para_geometry.h"

namespace {

constexpr int kNumberBytes = 50;
constexpr std::ptrdiff_t kRoom = 20;
constexpr double kTwipsCap = 31600;
constexpr float kAdjustCap = 0.25f;
constexpr float kAdjustScale = 75;

// The values are positions in the name list of registerPosMacros, because macro->which is compared
// with them. A new name has to be added at the same place in both.
enum PosName { kHeight, kWidth, kPosX, kPosY, kPagePosY, kPagePosX, kPageWidth, kPageHeight, kPosYR };
enum Unit { kPoints, kCm, kMm, kInches, kTwips };

// A multiplier of 0 means that none was given.
struct PosOptions {
  bool clip = false;
  bool adjust = false;
  Unit unit = kPoints;
  double multiplier = 0;
};

// Options may come in any order; of several units or multipliers the last one counts.
int readOptions(int argc, char16_t** argv, PosOptions* options) {
  static const char* const kUnits[] = {"cm", "mm", "in", "tw"};
  for (int i = 0; i < argc; ++i) {
    if (istrcmpc(argv[i], "clip") == 0) {
      options->clip = true;
      continue;
    }
    if (istrcmpc(argv[i], "adjust") == 0) {
      options->adjust = true;
      continue;
    }
    bool unit = false;
    for (int u = 0; u < 4 && !unit; ++u)
      if (istrcmpc(argv[i], kUnits[u]) == 0) {
        // Points are unit 0 and have no word, hence the + 1: "cm" at position 0 becomes kCm.
        // kUnits must keep the order of Unit.
        options->unit = static_cast<Unit>(u + 1);
        unit = true;
      }
    if (unit) continue;
    double value = 0;
    macroNumberArg(argv[i], kNumberBytes, &value);
    // The value starts at 0, so a word that yields no number is refused here together with a plain
    // 0.
    if (value == 0) return trvSetError(kErrSyntax, "Invalid argument: %s", macroArgBytes(argv[i], 99).c_str());
    options->multiplier = value;
  }
  return 0;
}

// Page coordinates grow upwards, so POSY is a distance down from the page's top: top 792 and item
// top 700 give 92. POSYR, the default case, is the item's bottom edge as it stands. With a
// picture, WIDTH and HEIGHT come from its display size and ignore the rectangle, so clip then
// changes the three POS values alone.
double valueOf(int which, const TRVPage* page, const FPRect& out, const DItem* picture) {
  const FPRect& box = page->analysisBox;
  switch (which) {
    case kHeight: return picture ? picture->picture.displayHeight : out.top - out.bottom;
    case kWidth: return picture ? picture->picture.displayWidth : out.right - out.left;
    case kPosX: return out.left;
    case kPosY: return box.top - out.top;
    case kPagePosY: return box.bottom;
    case kPagePosX: return box.left;
    case kPageWidth: return box.right - box.left;
    case kPageHeight: return box.top - box.bottom;
    default: return out.bottom;
  }
}

double converted(double v, const PosOptions& options) {
  // The multiplier applies to points, before the unit: 72 points times 2 in cm are 5.08. One
  // closer to 0 than 0.0001 is ignored.
  if (std::fabs(options.multiplier) >= 0.0001) v *= options.multiplier;
  switch (options.unit) {
    case kCm: return v / 72 * 2.54;
    case kMm: return v / 72 * 25.4;
    case kInches: return v / 72;
    // The cap is reached at 1580 points.
    case kTwips: return std::min(v * 20, kTwipsCap);
    default: return v;
  }
}

int expandPos(const NamedMacro* macro, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  const TRVPage* page = macroCurrentPage();
  if (!page) return trvSetError(kErrNotInScope, "%.*s", macro->matchedLength, macro->matched);
  PosOptions options;
  if (int rc = readOptions(argc, argv, &options)) return rc;
  const DItem* picture = page->outputPicture;
  // Without a current picture, clip has no effect.
  const FPRect out = options.clip && picture ? picture->picture.pictureRect : page->outputRect;
  double v = valueOf(macro->which, page, out, picture);
  if (options.adjust && macro->which == kWidth) {
    DItem* galley = infotableCurrentGalley(page);
    if (!galley) return trvSetError(kErrSyntax, "Bad usage of 'adjust' in macro");
    const float g = galleyMainSize(galley), body = page->doc->bodySize;
    // Widens text set larger than the document's body: size 16 over body 10 adds 6 / 75 = 8
    // percent, so 200 becomes 216. The gain stops at 25 percent, from 18.75 points above body
    // size.
    if (g > body) v *= 1 + std::min(kAdjustCap, (g - body) / kAdjustScale);
  }
  v = converted(v, options);
  // Twips are written as whole numbers, the other units with two decimals.
  if (options.unit == kTwips) return macroPutFormatted(cur, end, kRoom, "%d", static_cast<int>(v + 0.5));
  return macroPutFormatted(cur, end, kRoom, "%.2f", v);
}

}  // namespace

void registerPosMacros(Srep* srep) {
  addNamedTarget(srep, "HEIGHT|WIDTH|POSX|POSY|PAGEPOSY|PAGEPOSX|PAGEWIDTH|PAGEHEIGHT|POSYR", expandPos);
}
