#pragma once
// A turned page measured in its own space while its text is laid out: on a
// page shown turned, lines that run across the page's own space run up or
// down the view, where indents, leading and the lines that follow would be
// measured along the wrong axis.
#include <vector>

struct FPPage;
struct QuadSpace;
struct TLine;
struct TextGalley;

// The galley's lines measured again in the frame now in force: their boxes,
// their baselines as the upright height of their origins, and their limits
// the galley's edges.
void tlReframeGalley(TextGalley* galley);

// From construction to destruction every turned page of the story of
// `line` (null: none), or the page given, whose text runs level in its own
// space is measured there,
// each of its galleys measured again on the way in and out. A page already
// put aside (an outer one in force) is left to it.
class TLPageOwnSpace {
 public:
  explicit TLPageOwnSpace(TLine* line);
  explicit TLPageOwnSpace(FPPage* page);
  ~TLPageOwnSpace();
  TLPageOwnSpace(const TLPageOwnSpace&) = delete;
  TLPageOwnSpace& operator=(const TLPageOwnSpace&) = delete;

 private:
  void putAside(FPPage* page);
  struct Kept {
    FPPage* page;
    QuadSpace* space;
  };
  std::vector<Kept> kept_;
};
