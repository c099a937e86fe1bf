// The grid's rows and columns: a band per distinct line centre, left edges
// snapped to shared columns, each line in a cell of its band.
#include <algorithm>
#include <cmath>

#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/ravlin/ravlin.h"
#include "export/gridded/gridded_internal.h"

namespace {

// Of the minimum line height: how far a band reaches either side of the
// centre that made it.
constexpr float kBandReach = 0.33333334f;
// Columns of a band at most: a page whose narrowest character is a sliver
// would otherwise ask for millions of cells per band.
constexpr int kMaxGridColumns = 2048;

float centreOf(const GridElement& element) { return (element.rect.top + element.rect.bottom) / 2; }

GridBand* bandHolding(Grid* grid, float y) {
  for (GridBand& band : grid->bands)
    if (band.lower <= y && y <= band.upper) return &band;
  return nullptr;
}

// The first free cell at or after `column`; -1 when none is left.
int freeCell(const GridBand& band, int column) {
  for (int at = column; at < static_cast<int>(band.cells.size()); ++at)
    if (!band.cells[static_cast<std::size_t>(at)]) return at;
  return -1;
}

}  // namespace

int gridAdvance(const Grid* grid, std::size_t count) {
  return trvProgressAdvance(trvGetProgress(), grid->stageShare / static_cast<float>(count)) ? kErrUserCancel : 0;
}

int findGridLines(Grid* grid) {
  const float reach = grid->minLineHeight * kBandReach;
  for (const GridElement& element : grid->elements) {
    const float centre = centreOf(element);
    if (!bandHolding(grid, centre) && grid->bands.size() < kMaxGridBands)
      grid->bands.push_back({centre + reach, centre - reach, {}});
    if (int rc = gridAdvance(grid, grid->elements.size())) return rc;
  }
  std::stable_sort(grid->bands.begin(), grid->bands.end(),
                   [](const GridBand& a, const GridBand& b) { return a.upper > b.upper; });
  return 0;
}

int setLeftEdges(Grid* grid) {
  std::vector<float> edges;
  const float near = grid->charWidth / 2;
  for (GridElement& element : grid->elements) {
    auto seen = std::find_if(edges.begin(), edges.end(),
                             [&](float edge) { return std::fabs(element.rect.left - edge) < near; });
    if (seen != edges.end()) {
      element.rect.left = *seen;
    } else {
      edges.push_back(element.rect.left);
    }
    if (int rc = gridAdvance(grid, grid->elements.size())) return rc;
  }
  return 0;
}

int assignElementsToLines(Grid* grid) {
  // An area without width (or a box that is no number) is one column.
  const float width = grid->area.right - grid->area.left;
  const float span = width > 0 ? width / grid->charWidth : 0;
  const int columns = static_cast<int>(span > 0 ? std::min(span, float{kMaxGridColumns - 1}) : 0) + 1;
  for (GridBand& band : grid->bands) band.cells.assign(static_cast<std::size_t>(columns), nullptr);
  for (GridElement& element : grid->elements) {
    GridBand* band = bandHolding(grid, centreOf(element));
    if (band) {
      const float at = width > 0 ? static_cast<float>(columns) / width * (element.rect.left - grid->area.left) : 0;
      const int wanted = at > 0 ? static_cast<int>(std::min(at, float{kMaxGridColumns})) : 0;
      const int column = freeCell(*band, std::clamp(wanted, 0, columns - 1));
      if (column >= 0) band->cells[static_cast<std::size_t>(column)] = &element;
    }
    if (int rc = gridAdvance(grid, grid->elements.size())) return rc;
  }
  return 0;
}
