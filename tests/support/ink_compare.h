#pragma once
// Comparing the ink of our renders with poppler's: pages of text drawn
// anti-aliased on both sides agree when each one's ink lies within a pixel
// of the other's.
#include <string>

#include "support/picture.h"
#include "support/pnm.h"

namespace folvo::test {

// How far apart the ink of two pictures may lie (see compareInk).
struct InkTolerance {
  int ourReach;    // our ink lies within this many pixels of poppler's
  int theirReach;  // and poppler's within this many of ours,
  // unless the other picture has paint (a sample below 250) within this
  // many pixels: one shape painted over the edge of another moves that
  // edge of the ink below with it. -1: no such allowance.
  int paintedReach;
  int perMille;    // at most this many pixels too far per thousand of poppler's ink
};

// Text drawn anti-aliased by both: ours within a pixel of poppler's and
// poppler's within a pixel of ours, a pixel in a thousand allowed further.
constexpr InkTolerance kTextInkTolerance = {1, 1, 1, 1};

// The resolution text pages are compared at, and pdftoppm's options for
// them: anti-aliased text, vectors drawn aliased as ours, annotations
// hidden (ours are drawn by the application), the crop box, grey.
constexpr int kTextInkDpi = 150;
constexpr const char* kPopplerTextOptions = "-aaVector no -hide-annotations -cropbox -gray -r 150";

// Compares the ink (first sample below 128) of two pictures of one size,
// `ours` against poppler's, within `tolerance` (a square around each
// pixel): empty when they agree, else what differs, with a few of the
// pixels that are too far.
std::string compareInk(const Picture& ours, const Picture& theirs, const InkTolerance& tolerance);

// The first channel of poppler's `pnm` cut to at most `width` x `height`:
// poppler rounds fractional page sizes up where we round them.
Picture popplerPicture(const Pnm& pnm, int width, int height);

}  // namespace folvo::test
