#include "doc/colour/dither.h"

void fpDitherRowTo1Bit(std::uint8_t* row, int* errorRow, int* workRow, int count, bool invert, bool* clean) {
  for (int i = 0; i < count; ++i) {
    workRow[i] = row[i] + (*clean ? 0 : errorRow[i]);
    row[i] = 0;  // the packed bits are written over the row as it empties
    errorRow[i] = 0;
  }
  bool anyError = false;
  for (int i = 0; i < count; ++i) {
    int v = workRow[i];
    int e = v > 128 ? v - 255 : v;
    if (e != 0) {
      anyError = true;
      // Floyd-Steinberg weights; the rounding remainder goes below right.
      if (i + 1 < count) {
        workRow[i + 1] += 7 * e / 16;
        errorRow[i + 1] = e - (7 * e / 16 + 3 * e / 16 + 5 * e / 16);
      }
      errorRow[i] += 5 * e / 16;
      if (i > 0) errorRow[i - 1] += 3 * e / 16;
    }
    if ((v > 128) != invert) row[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
  }
  *clean = !anyError;
}
