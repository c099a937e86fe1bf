#pragma once
// The galleys of a page filed by where they stand, so that the caption
// passes ask only the galleys near a picture and a page of many pictures
// costs about as much per picture as a page of one.
#include <vector>

#include "core/geometry/geometry_types.h"

struct DItem;
struct TRVPage;

class GalleyGrid {
 public:
  explicit GalleyGrid(TRVPage* page);

  // The galleys whose rectangles overlap `area`, each once, in list order.
  std::vector<DItem*> near(const FPRect& area) const;

 private:
  int column(float x) const;
  int row(float y) const;

  FPRect box_;
  int columns_ = 1;
  int rows_ = 1;
  std::vector<std::vector<int>> cells_;
  std::vector<DItem*> galleys_;
};
