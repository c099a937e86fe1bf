/*
 * Judges two renders by where their dark pixels lie instead of by equal samples. compareInk()
 * looks at pixels that are ink in one picture only, forgives those with ink or paint close by in
 * the other, and measures the rest against the amount of poppler's ink. popplerPicture() prepares
 * poppler's side first, since compareInk() accepts only pictures of equal size.
 */
#include "support/ink_compare.h"

#include <algorithm>
#include <cstdlib>

namespace folvo::test {

namespace {

bool inkAt(const Picture& picture, int x, int y) { return picture.at(x, y) < 128; }
bool paintAt(const Picture& picture, int x, int y) { return picture.at(x, y) < 250; }

// Whether `test` holds for a pixel of `picture` within `reach` of (x, y).
template <class Test>
bool near(const Picture& picture, int x, int y, int reach, Test test) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < picture.width && ny < picture.height && test(picture, nx, ny)) return true;
    }
  return false;
}

}  // namespace

std::string compareInk(const Picture& ours, const Picture& theirs, const InkTolerance& tolerance) {
  if (ours.width != theirs.width || ours.height != theirs.height)
    return "sizes differ: " + std::to_string(ours.width) + "x" + std::to_string(ours.height) + " and " +
           std::to_string(theirs.width) + "x" + std::to_string(theirs.height);
  long extra = 0, missing = 0, popplerInk = 0;
  std::string where;
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x) {
      bool mine = inkAt(ours, x, y), poppler = inkAt(theirs, x, y);
      popplerInk += poppler;
      if (mine == poppler) continue;
      // The search runs in the picture that lacks ink here: a pixel of ours looks in poppler's
      // within `ourReach`, one of poppler's in ours within `theirReach`.
      const Picture& other = mine ? theirs : ours;
      if (near(other, x, y, mine ? tolerance.ourReach : tolerance.theirReach, inkAt)) continue;
      if (tolerance.paintedReach >= 0 && near(other, x, y, tolerance.paintedReach, paintAt)) continue;
      (mine ? extra : missing) += 1;
      if (extra + missing <= 8)
        where += " (" + std::to_string(x) + "," + std::to_string(y) + (mine ? " ours)" : " poppler's)");
    }
  // Scaled by 1000 to stay in integers: with 5000 ink pixels and `perMille` 1, 5 far pixels pass
  // and 6 fail. If poppler drew no ink, one far pixel is enough to fail.
  if ((extra + missing) * 1000 <= popplerInk * tolerance.perMille) return "";
  return std::to_string(extra) + " pixels of ours and " + std::to_string(missing) + " of poppler's (of " +
         std::to_string(popplerInk) + ") too far from the other's ink:" + where;
}

Picture popplerPicture(const Pnm& pnm, int width, int height) {
  Picture picture{std::min(pnm.width, width), std::min(pnm.height, height), 1, 8, {}, ""};
  picture.samples.reserve(static_cast<std::size_t>(picture.width) * picture.height);
  // Rows step by the uncut `pnm.width`: with width 4 and 3 components, pixel (1, 2) is sample (2 *
  // 4 + 1) * 3 = 27.
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      picture.samples.push_back(
          static_cast<uint8_t>(pnm.samples[(static_cast<std::size_t>(y) * pnm.width + x) * pnm.components]));
  return picture;
}

}  // namespace folvo::test
