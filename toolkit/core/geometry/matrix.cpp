#include "core/geometry/matrix.h"

#include <charconv>
#include <cfloat>
#include <cmath>

#include "core/base/error_status.h"

void fpMatrixIdentity(FPMatrix* out) { *out = {1, 0, 0, 1, 0, 0}; }

void fpMatrixQuarterTurn(FPMatrix* out, int code) {
  switch (code) {
    case 1: *out = {0, 1, -1, 0, 0, 0}; break;
    case 2: *out = {-1, 0, 0, -1, 0, 0}; break;
    case 3: *out = {0, -1, 1, 0, 0, 0}; break;
    default: fpMatrixIdentity(out); break;
  }
}

void fpMatrixConcat(FPMatrix* out, const FPMatrix* first, const FPMatrix* second) {
  const FPMatrix& p = *first;
  const FPMatrix& q = *second;
  // Formed whole before storing: `out` may alias either input.
  *out = {p.a * q.a + p.b * q.c,       p.a * q.b + p.b * q.d,
          p.c * q.a + p.d * q.c,       p.c * q.b + p.d * q.d,
          p.e * q.a + p.f * q.c + q.e, p.e * q.b + p.f * q.d + q.f};
}

namespace {

// False for infinities and NaN too.
bool fitsFloat(double value) { return std::fabs(value) <= FLT_MAX; }

}  // namespace

int calcInverseMatrix(FPMatrix* out, const FPMatrix* m) {
  const double a = m->a, b = m->b, c = m->c, d = m->d, e = m->e, f = m->f;
  // Any non-zero determinant inverts: font matrices such as [0.001 0 0 0.001 0 0]
  // have determinants far below any fixed threshold one might pick.
  const double det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) return trvSetError(kErrOutOfRange, "non-invertable matrix");
  const double inverse[6] = {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
  for (double value : inverse) {
    if (!fitsFloat(value)) return trvSetError(kErrOutOfRange, "non-invertable matrix");
  }
  *out = {static_cast<float>(inverse[0]), static_cast<float>(inverse[1]), static_cast<float>(inverse[2]),
          static_cast<float>(inverse[3]), static_cast<float>(inverse[4]), static_cast<float>(inverse[5])};
  return 0;
}

void fpMatrixScales(float* xScale, float* yScale, const FPMatrix* m) {
  *xScale = static_cast<float>(std::hypot(double{m->a}, double{m->b}));
  *yScale = static_cast<float>(std::hypot(double{m->c}, double{m->d}));
}

double fpMatrixAngle(const FPMatrix* m) { return std::atan2(double{m->b}, double{m->a}); }

void fpMatrixRotateAbout(FPMatrix* out, double radians, const FPPoint* centre) {
  const float cosine = static_cast<float>(std::cos(radians));
  const float sine = static_cast<float>(std::sin(radians));
  const FPMatrix toOrigin = {1, 0, 0, 1, -centre->x, -centre->y};
  const FPMatrix turn = {cosine, sine, -sine, cosine, 0, 0};
  const FPMatrix back = {1, 0, 0, 1, centre->x, centre->y};
  fpMatrixConcat(out, &toOrigin, &turn);
  fpMatrixConcat(out, out, &back);
}

const char* fpMatrixToText(const FPMatrix* m) {
  // Six numbers of at most 13 characters each ("-1.17549e-38") fit with room.
  static char text[128];
  const float values[6] = {m->a, m->b, m->c, m->d, m->e, m->f};
  char* end = text + sizeof text - 2;  // room for "]" and the terminator
  char* out = text;
  *out++ = '[';
  for (int i = 0; i < 6; ++i) {
    if (i > 0) *out++ = ' ';
    // General format with precision 6 is %g's own definition, minus the locale.
    out = std::to_chars(out, end, values[i], std::chars_format::general, 6).ptr;
  }
  *out++ = ']';
  *out = '\0';
  return text;
}
