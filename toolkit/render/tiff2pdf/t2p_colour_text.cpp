// The colour space of an image XObject as PDF text.
#include "render/tiff2pdf/t2p_internal.h"

namespace {

uint64_t writeTriple(T2POut* out, double x, double y, double z) {
  return t2pWriteText(out, "[") + t2pWriteFixed(out, x) + t2pWriteText(out, " ") + t2pWriteFixed(out, y) +
         t2pWriteText(out, " ") + t2pWriteFixed(out, z) + t2pWriteText(out, "] \r");
}

// Scales the chromaticity x, y to an XYZ white with Y = 1: X = x / y and Z = (1 - x - y) / y. For
// 0.3127, 0.3290 that is about 0.9505, 1, 1.0891. A zero y is replaced by 1 to keep the division
// defined.
uint64_t writeWhitePoint(T2POut* out, const float* white) {
  const double x = white[0], y = white[1] != 0 ? white[1] : 1;
  return t2pWriteText(out, "/WhitePoint ") + writeTriple(out, x / y, 1.0, (1 - x - y) / y);
}

uint64_t writeCalGray(T2POut* out, const T2PImage& image) {
  return t2pWriteText(out, "[/CalGray << \r") + writeWhitePoint(out, image.whitePoint) +
         t2pWriteText(out, "/Gamma 2.2 \r>>] \r");
}

// XYZ of the white point and the primaries from their chromaticities.
uint64_t writeCalRGB(T2POut* out, const T2PImage& image) {
  const double xw = image.whitePoint[0], yw = image.whitePoint[1];
  const double xr = image.primaries[0], yr = image.primaries[1], xg = image.primaries[2], yg = image.primaries[3];
  const double xb = image.primaries[4], yb = image.primaries[5];
  // The common divisor of the three luminances below. It is zero when the white's y is zero or the
  // three primaries lie on one line, and then no mix of them can be solved for.
  const double zw = yw * ((xg - xb) * yr - (xr - xb) * yg + (xr - xg) * yb);
  double m[9] = {};
  double white[3] = {xw, 1, 0};
  if (zw != 0 && yr != 0 && yg != 0 && yb != 0) {
    // Yr, Yg and Yb are the luminances at which the primaries add up to the white. With primaries
    // (0.64, 0.33), (0.30, 0.60), (0.15, 0.06) and white (0.3127, 0.3290) they come to about
    // 0.2126, 0.7152 and 0.0722.
    const double Yr = yr * ((xg - xb) * yw - (xw - xb) * yg + (xw - xg) * yb) / zw;
    const double Yg = -yg * ((xr - xb) * yw - (xw - xb) * yr + (xw - xr) * yb) / zw;
    const double Yb = yb * ((xr - xg) * yw - (xw - xg) * yr + (xw - xr) * yg) / zw;
    // Each primary gives X, Y, Z in turn, the order /Matrix takes; (1 - x) / y - 1 is (1 - x - y)
    // / y, the Z for Y = 1.
    const double rows[9] = {Yr * xr / yr, Yr, Yr * ((1 - xr) / yr - 1), Yg * xg / yg, Yg, Yg * ((1 - xg) / yg - 1),
                            Yb * xb / yb, Yb, Yb * ((1 - xb) / yb - 1)};
    for (int i = 0; i < 9; ++i) m[i] = rows[i];
    const double sumY = Yr + Yg + Yb;
    if (sumY != 0) {
      // The white is the sum of the three primaries scaled to Y = 1, so it agrees with the matrix.
      white[0] = (m[0] + m[3] + m[6]) / sumY;
      white[2] = (m[2] + m[5] + m[8]) / sumY;
    }
  }
  uint64_t n = t2pWriteText(out, "[/CalRGB << \r/WhitePoint ") + writeTriple(out, white[0], white[1], white[2]);
  n += t2pWriteText(out, "/Matrix [");
  for (int i = 0; i < 9; ++i) n += t2pWriteFixed(out, m[i]) + t2pWriteText(out, i < 8 ? " " : "] \r");
  return n + t2pWriteText(out, "/Gamma [2.2 2.2 2.2] \r>>] \r");
}

uint64_t writeLab(T2POut* out, const T2PImage& image) {
  uint64_t n = t2pWriteText(out, "[/Lab << \r") + writeWhitePoint(out, image.whitePoint) + t2pWriteText(out, "/Range [");
  for (int i = 0; i < 4; ++i) n += t2pWriteSigned(out, image.labRange[i]) + t2pWriteText(out, i < 3 ? " " : "] \r");
  return n + t2pWriteText(out, ">>] \r");
}

uint64_t writeSpace(const T2PImage& image, T2POut* out, uint32_t space, uint32_t iccObject, uint32_t paletteObject) {
  // Tested first because the base space's bit is set as well: a later test would name the base
  // alone and lose the palette. The recursion goes one level deep, as the flag is cleared for it.
  if (space & kT2PIndexed) {
    return t2pWriteText(out, "[ /Indexed ") + writeSpace(image, out, space & ~kT2PIndexed, iccObject, 0) +
           t2pWriteUnsigned(out, image.paletteEntries - 1) + t2pWriteText(out, " ") +
           t2pWriteUnsigned(out, paletteObject) + t2pWriteText(out, " 0 R ]\r");
  }
  // This flag can stand beside a device or Lab space, which t2pWriteAlternateSpace uncovers by
  // clearing it, so it has to be tested before them.
  if (space & kT2PICCBased) {
    return t2pWriteText(out, "[/ICCBased ") + t2pWriteUnsigned(out, iccObject) + t2pWriteText(out, " 0 R] \r");
  }
  if (space & kT2PCalGray) return writeCalGray(out, image);
  if (space & kT2PCalRGB) return writeCalRGB(out, image);
  if (space & (kT2PBilevel | kT2PGray)) return t2pWriteText(out, "/DeviceGray \r");
  if (space & kT2PRGB) return t2pWriteText(out, "/DeviceRGB \r");
  if (space & kT2PCMYK) return t2pWriteText(out, "/DeviceCMYK \r");
  // Lab is what remains when no earlier flag matched.
  return writeLab(out, image);
}

}  // namespace

uint64_t t2pWriteColourSpace(T2P* t2p, T2POut* out) {
  // A palette's profile describes the palette's colours: it is the base of
  // the indexed space.
  return writeSpace(t2p->image, out, t2p->image.colourSpace, t2p->iccObject, t2p->paletteObject);
}

uint64_t t2pWriteAlternateSpace(T2P* t2p, T2POut* out) {
  // With both flags cleared, neither branch that prints an object number is taken, so the zeros
  // are never written.
  return writeSpace(t2p->image, out, t2p->image.colourSpace & ~(kT2PICCBased | kT2PIndexed), 0, 0);
}

uint32_t t2pColourComponents(const T2PImage& image) {
  // Counts the components of the palette's colours, not the stored samples: an indexed RGB page
  // gives 3 though each pixel is one index.
  if (image.colourSpace & kT2PIndexed) return image.paletteComponents;
  if (image.colourSpace & (kT2PBilevel | kT2PGray)) return 1;
  if (image.colourSpace & kT2PCMYK) return 4;
  return 3;
}
