#include <algorithm>
#include <cmath>

#include "core/geometry/matrix.h"
#include "render/eps/eps_image_internal.h"

namespace {

// The unit square's part the area shows: its corners mapped back through
// the image's matrix, bounded to the square. False when it is empty (or
// the matrix has no inverse: then the whole square).
bool visiblePart(const EpsContext* eps, const FPMatrix& ctm, double* u0, double* u1, double* v0, double* v1) {
  *u0 = *v0 = 0;
  *u1 = *v1 = 1;
  const double det = double{ctm.a} * ctm.d - double{ctm.b} * ctm.c;
  if (!eps->hasArea || !std::isfinite(det) || std::fabs(det) < 1e-12) return true;
  const FPRect& area = eps->area;
  const double xs[2] = {area.left, area.right}, ys[2] = {area.bottom, area.top};
  double lowU = 1, highU = 0, lowV = 1, highV = 0;
  for (double x : xs) {
    for (double y : ys) {
      const double dx = x - ctm.e, dy = y - ctm.f;
      const double u = (dx * ctm.d - dy * ctm.c) / det, v = (dy * ctm.a - dx * ctm.b) / det;
      lowU = std::min(lowU, u), highU = std::max(highU, u);
      lowV = std::min(lowV, v), highV = std::max(highV, v);
    }
  }
  *u0 = std::max(0.0, lowU), *u1 = std::min(1.0, highU);
  *v0 = std::max(0.0, lowV), *v1 = std::min(1.0, highV);
  return *u0 < *u1 && *v0 < *v1;
}

// Samples along one side: the source's own over the part, at most what
// `extent` points need at kEpsImageDpi.
int32_t samplesFor(int32_t count, double part, double extent, bool limited) {
  const double own = std::max(1.0, std::ceil(count * part - 1e-9));
  if (!limited) return static_cast<int32_t>(own);
  const double needed = std::max(1.0, std::ceil(extent * kEpsImageDpi / 72));
  return static_cast<int32_t>(std::min(own, needed));
}

bool inOrder(const std::vector<int32_t>& sources) {
  for (std::size_t i = 0; i < sources.size(); ++i)
    if (sources[i] != static_cast<int32_t>(i)) return false;
  return true;
}

}  // namespace

bool epsImageGrid(const EpsContext* eps, int32_t sourceColumns, int32_t sourceRows, uint64_t pixelBits,
                  const FPMatrix& ctm, EpsImageGrid* grid) {
  double u0, u1, v0, v1;
  if (!visiblePart(eps, ctm, &u0, &u1, &v0, &v1)) return false;
  const bool limited = eps->hasArea && eps->nesting == 0 && !eps->clipPathMode;
  const double across = std::hypot(double{ctm.a}, double{ctm.b}) * (u1 - u0);
  const double down = std::hypot(double{ctm.c}, double{ctm.d}) * (v1 - v0);
  grid->u0 = u0, grid->u1 = u1, grid->t0 = 1 - v1, grid->t1 = 1 - v0;
  grid->columns = samplesFor(sourceColumns, u1 - u0, across, limited);
  grid->rows = samplesFor(sourceRows, v1 - v0, down, limited);
  while ((uint64_t(grid->columns) * pixelBits + 7) / 8 * uint64_t(grid->rows) > kEpsHeldBytes &&
         (grid->columns > 1 || grid->rows > 1)) {
    grid->columns = std::max(1, grid->columns / 2);
    grid->rows = std::max(1, grid->rows / 2);
  }
  // The grid's unit square is the part of the image's: x from u0 to u1, y
  // from v0 to v1.
  const double du = u1 - u0, dv = v1 - v0;
  grid->matrix = {static_cast<float>(du * ctm.a), static_cast<float>(du * ctm.b), static_cast<float>(dv * ctm.c),
                  static_cast<float>(dv * ctm.d), static_cast<float>(ctm.e + u0 * ctm.a + v0 * ctm.c),
                  static_cast<float>(ctm.f + u0 * ctm.b + v0 * ctm.d)};
  return true;
}

int32_t epsGridSource(double start, double end, int32_t index, int32_t written, int32_t count) {
  const double at = (start + (index + 0.5) * (end - start) / written) * count;
  return std::clamp(static_cast<int32_t>(std::floor(at)), 0, count - 1);
}

FPMatrix epsGridRows(const EpsImageGrid& grid, int32_t first, int32_t end) {
  // Rows count from the top: rows first..end are y from 1 - end / rows up
  // to 1 - first / rows of the grid's square.
  const double low = 1 - double(end) / grid.rows, high = 1 - double(first) / grid.rows;
  const FPMatrix& m = grid.matrix;
  return {m.a, m.b, static_cast<float>((high - low) * m.c), static_cast<float>((high - low) * m.d),
          static_cast<float>(m.e + low * m.c), static_cast<float>(m.f + low * m.d)};
}

void epsPickPixels(const uint8_t* in, const std::vector<int32_t>& sources, uint64_t pixelBits, uint8_t* out) {
  if (inOrder(sources)) {
    // The row at its own width (a scanned page written whole): its bytes as
    // they are, the bits past its last pixel cleared.
    const uint64_t bits = sources.size() * pixelBits;
    std::copy_n(in, (bits + 7) / 8, out);
    if (bits % 8) out[bits / 8] &= static_cast<uint8_t>(0xFF00 >> (bits % 8));
    return;
  }
  if (pixelBits % 8 == 0) {
    const uint64_t bytes = pixelBits / 8;
    for (std::size_t i = 0; i < sources.size(); ++i)
      std::copy_n(in + uint64_t(sources[i]) * bytes, bytes, out + i * bytes);
    return;
  }
  std::fill_n(out, (sources.size() * pixelBits + 7) / 8, uint8_t{0});
  for (std::size_t i = 0; i < sources.size(); ++i) {
    for (uint64_t b = 0; b < pixelBits; ++b) {
      const uint64_t from = uint64_t(sources[i]) * pixelBits + b, to = i * pixelBits + b;
      if ((in[from / 8] >> (7 - from % 8)) & 1) out[to / 8] |= static_cast<uint8_t>(0x80 >> (to % 8));
    }
  }
}

std::vector<int32_t> epsGridColumns(const EpsImageGrid& grid, int32_t count) {
  std::vector<int32_t> sources(static_cast<std::size_t>(grid.columns));
  for (int32_t i = 0; i < grid.columns; ++i) sources[static_cast<std::size_t>(i)] = epsGridSource(grid.u0, grid.u1, i, grid.columns, count);
  return sources;
}

void epsHoldRows(const EpsImageGrid& grid, int32_t sourceRows, uint64_t sourceRowBytes, uint64_t writtenRowBytes,
                 EpsRowReader read, void* source, EpsRowMaker make, const void* maker, EpsHeldRows* held) {
  held->rowBytes = writtenRowBytes;
  held->bytes.assign(static_cast<std::size_t>(writtenRowBytes * uint64_t(grid.rows)), 0);
  held->rowsWithData = 0;
  std::vector<uint8_t> row(static_cast<std::size_t>(sourceRowBytes));
  int32_t next = 0;  // the source row read next
  for (int32_t j = 0; j < grid.rows; ++j) {
    const int32_t wanted = epsGridSource(grid.t0, grid.t1, j, grid.rows, sourceRows);
    for (; next <= wanted; ++next)
      if (!read(source, &row)) return;
    make(maker, row.data(), held->bytes.data() + uint64_t(j) * writtenRowBytes);
    held->rowsWithData = j + 1;
  }
}
