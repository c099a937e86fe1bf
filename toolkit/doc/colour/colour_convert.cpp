#include "doc/colour/colour_convert.h"

#include <lcms2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "doc/colour/colour_ahead_internal.h"
#include "doc/colour/colour_formula.h"

namespace {

// The process-wide converters (see the header): null members do not exist.
// A transform is made at its first use (`tried` marks it), since making one
// costs more than most documents' whole use of it; so are the built-in
// profiles when no profile of the user's is set up (`builtInWanted`). The
// CMYK-to-RGB transform may come made ahead for the same profiles (its
// context then in `cmykToRgbAhead`).
struct Converters {
  cmsHPROFILE rgb, cmyk, lab;
  cmsHTRANSFORM rgbToCmyk, cmykToRgb, labToCmyk, cmykToLab, labToRgb, rgbToLab;
  uint32_t tried;
  bool builtInWanted;
  std::string rgbPath, cmykPath;  // the profiles' files; empty: built in, none
  ColourAheadTransform cmykToRgbAhead;
};
Converters gConverters;

// One transform of the set-up: its slot, the profiles and sample layouts it
// joins, their colour spaces, and what its failure reports.
struct TransformStep {
  cmsHTRANSFORM Converters::*slot;
  cmsHPROFILE Converters::*from;
  cmsUInt32Number fromType;
  cmsColorSpaceSignature fromSpace;
  cmsHPROFILE Converters::*to;
  cmsUInt32Number toType;
  cmsColorSpaceSignature toSpace;
  const char* failure;
};

// The CMYK steps first: they exist only with a CMYK profile.
const TransformStep kSteps[] = {
    {&Converters::rgbToCmyk, &Converters::rgb, TYPE_RGB_8, cmsSigRgbData, &Converters::cmyk, TYPE_CMYK_8,
     cmsSigCmykData, "Could not create the rgb to cmyk transform"},
    {&Converters::cmykToRgb, &Converters::cmyk, TYPE_CMYK_8, cmsSigCmykData, &Converters::rgb, TYPE_RGB_8,
     cmsSigRgbData, "Could not create the cmyk to rgb transform"},
    {&Converters::labToCmyk, &Converters::lab, TYPE_Lab_8, cmsSigLabData, &Converters::cmyk, TYPE_CMYK_8,
     cmsSigCmykData, "Could not create the lab to cmyk transform"},
    {&Converters::cmykToLab, &Converters::cmyk, TYPE_CMYK_8, cmsSigCmykData, &Converters::lab, TYPE_Lab_8,
     cmsSigLabData, "Could not create the cmyk to lab transform"},
    {&Converters::labToRgb, &Converters::lab, TYPE_Lab_8, cmsSigLabData, &Converters::rgb, TYPE_RGB_8,
     cmsSigRgbData, "Could not create the lab to rgb transform"},
    {&Converters::rgbToLab, &Converters::rgb, TYPE_RGB_8, cmsSigRgbData, &Converters::lab, TYPE_Lab_8,
     cmsSigLabData, "Could not create the rgb to lab transform"},
};
constexpr std::size_t kCmykStepCount = 4;

bool hasStep(const TransformStep& step) { return gConverters.*step.from && gConverters.*step.to; }

// Whether `profile` has the tables for the intent in that direction; the
// built-in Lab profile serves both ways (as an identity, whatever its
// tables say).
bool servesIntent(cmsHPROFILE profile, cmsUInt32Number direction) {
  return profile == gConverters.lab || cmsIsIntentSupported(profile, INTENT_PERCEPTUAL, direction);
}

// What a transform needs of its profiles, checked without making it: the
// colour spaces of its sample layouts and the tables for the intent in
// each direction.
bool transformPossible(const TransformStep& step) {
  cmsHPROFILE from = gConverters.*step.from, to = gConverters.*step.to;
  return cmsGetColorSpace(from) == step.fromSpace && cmsGetColorSpace(to) == step.toSpace &&
         servesIntent(from, LCMS_USED_AS_INPUT) && servesIntent(to, LCMS_USED_AS_OUTPUT);
}

int checkTransforms() {
  for (std::size_t i = gConverters.cmyk ? 0 : kCmykStepCount; i < std::size(kSteps); ++i) {
    if (!transformPossible(kSteps[i])) return trvSetError(kErrCreateFailed, "%s", kSteps[i].failure);
  }
  return 0;
}

// The built-in sRGB and Lab profiles, made at the first conversion that
// needs a transform. They need no check: every transform between them can be
// made. One that cannot be made (no memory) leaves the formulas.
void openBuiltInProfiles() {
  gConverters.builtInWanted = false;
  gConverters.rgb = cmsCreate_sRGBProfile();
  gConverters.lab = cmsCreateLab4Profile(nullptr);
}

// The CMYK-to-RGB transform made ahead for the profiles set up, or null.
cmsHTRANSFORM takeMadeAhead(cmsHTRANSFORM Converters::*slot) {
  if (slot != &Converters::cmykToRgb) return nullptr;
  const std::string& rgb = gConverters.rgbPath;
  gConverters.cmykToRgbAhead = colourAheadTake(rgb.empty() ? nullptr : rgb.c_str(), gConverters.cmykPath.c_str());
  return gConverters.cmykToRgbAhead.transform;
}

// The transform of a slot, made at its first use; null without its
// profiles, or when making it failed (the formulas then serve).
cmsHTRANSFORM converter(cmsHTRANSFORM Converters::*slot) {
  if (gConverters.builtInWanted) openBuiltInProfiles();
  for (std::size_t i = 0; i < std::size(kSteps); ++i) {
    const TransformStep& step = kSteps[i];
    if (step.slot != slot) continue;
    const uint32_t bit = 1u << i;
    if (!(gConverters.tried & bit) && hasStep(step)) {
      gConverters.tried |= bit;
      gConverters.*slot = takeMadeAhead(slot);
      if (!(gConverters.*slot))
        gConverters.*slot = cmsCreateTransform(gConverters.*step.from, step.fromType, gConverters.*step.to,
                                               step.toType, INTENT_PERCEPTUAL, 0);
    }
    break;
  }
  return gConverters.*slot;
}

int openProfiles(const char* rgbProfilePath, const char* cmykProfilePath) {
  gConverters.rgbPath = rgbProfilePath ? rgbProfilePath : "";
  gConverters.rgb = rgbProfilePath ? cmsOpenProfileFromFile(rgbProfilePath, "r") : cmsCreate_sRGBProfile();
  if (!gConverters.rgb) return trvSetError(kErrOpenFailed, "Could not open the rgb colour profile");
  if (cmykProfilePath && *cmykProfilePath) {
    gConverters.cmykPath = cmykProfilePath;
    gConverters.cmyk = cmsOpenProfileFromFile(cmykProfilePath, "r");
    if (!gConverters.cmyk) return trvSetError(kErrOpenFailed, "Could not open the cmyk colour profile");
  }
  // The built-in Lab profile with its default (D50) white point; its 8-bit
  // encoding is the toolkit's byte Lab. Lab of other whites is adapted to it.
  gConverters.lab = cmsCreateLab4Profile(nullptr);
  if (!gConverters.lab) return trvSetError(kErrOpenFailed, "Could not open the lab colour profile");
  return 0;
}

int setUp(const char* rgbProfilePath, const char* cmykProfilePath) {
  // A program that converts no colour then never makes a profile.
  if (!rgbProfilePath && !(cmykProfilePath && *cmykProfilePath)) {
    gConverters.builtInWanted = true;
    return 0;
  }
  if (int code = openProfiles(rgbProfilePath, cmykProfilePath)) return code;
  return checkTransforms();
}

// Runs whole pixels through a transform, in pieces its 32-bit pixel count can hold.
void runTransform(cmsHTRANSFORM transform, const std::uint8_t* in, int inSize, std::uint8_t* out, int outSize,
                  std::size_t pixels) {
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  while (pixels > 0) {
    std::size_t count = std::min(pixels, kPiece);
    cmsDoTransform(transform, in, out, static_cast<cmsUInt32Number>(count));
    in += count * inSize;
    out += count * outSize;
    pixels -= count;
  }
}

// Calls `convert(input, pixels)` over the whole pixels of `in`; when `out` is
// `in` the input is a heap copy tagged `tag`, since an output wider than its
// input would overwrite pixels not yet read.
template <typename Convert>
void convertBytes(std::uint8_t* out, const std::uint8_t* in, std::size_t len, int inSize, const char* tag,
                  Convert convert) {
  std::size_t pixels = len / inSize;
  if (pixels == 0) return;
  if (out != in) {
    convert(in, pixels);
    return;
  }
  std::unique_ptr<std::uint8_t, decltype(&std::free)> copy(static_cast<std::uint8_t*>(trvMalloc(pixels * inSize, tag)),
                                                           &std::free);
  if (!copy) return;
  std::memcpy(copy.get(), in, pixels * inSize);
  convert(copy.get(), pixels);
}

// A transform-only conversion: nothing happens without its transform.
void convertThrough(cmsHTRANSFORM transform, std::uint8_t* out, const std::uint8_t* in, std::size_t len, int inSize,
                    int outSize, const char* tag) {
  if (!transform) return;
  convertBytes(out, in, len, inSize, tag, [&](const std::uint8_t* input, std::size_t pixels) {
    runTransform(transform, input, inSize, out, outSize, pixels);
  });
}

bool hasOwnWhite(const float* whitePoint) {
  return whitePoint && whitePoint[0] > 0 && whitePoint[1] > 0 && whitePoint[2] > 0;
}

std::uint8_t roundedByte(double v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); }

// Byte Lab relative to `white` re-expressed relative to D50: to XYZ under its
// own white, Bradford-adapted to D50, back to Lab.
void labBytesToD50(std::uint8_t* lab, const cmsCIEXYZ& white) {
  cmsCIELab own = {lab[0] * 100.0 / 255, lab[1] - 128.0, lab[2] - 128.0};
  cmsCIEXYZ xyz, adapted;
  cmsLab2XYZ(&white, &xyz, &own);
  cmsAdaptToIlluminant(&adapted, &white, cmsD50_XYZ(), &xyz);
  cmsCIELab d50;
  cmsXYZ2Lab(cmsD50_XYZ(), &d50, &adapted);
  lab[0] = roundedByte(d50.L * 255 / 100);
  lab[1] = roundedByte(d50.a + 128);
  lab[2] = roundedByte(d50.b + 128);
}

// Runs Lab pixels relative to `whitePoint` through a transform from D50 Lab,
// adapting them a piece at a time.
void runLabTransform(cmsHTRANSFORM transform, const std::uint8_t* in, std::uint8_t* out, int outSize,
                     std::size_t pixels, const float* whitePoint) {
  if (!hasOwnWhite(whitePoint)) return runTransform(transform, in, 3, out, outSize, pixels);
  const cmsCIEXYZ white = {whitePoint[0], whitePoint[1], whitePoint[2]};
  constexpr std::size_t kPiece = 256;
  std::uint8_t piece[3 * kPiece];
  while (pixels > 0) {
    std::size_t count = std::min(pixels, kPiece);
    std::memcpy(piece, in, 3 * count);
    for (std::size_t i = 0; i < count; ++i) labBytesToD50(piece + 3 * i, white);
    cmsDoTransform(transform, piece, out, static_cast<cmsUInt32Number>(count));
    in += 3 * count;
    out += count * outSize;
    pixels -= count;
  }
}

// Component in 0..1 to a byte, truncated; outside values are held to the range.
std::uint8_t unitToByte(float v) { return v > 0 ? static_cast<std::uint8_t>(std::min(v, 1.0f) * 255) : 0; }

}  // namespace

int fpColourSetUp(const char* rgbProfilePath, const char* cmykProfilePath) {
  freeColourConverters();
  int code = setUp(rgbProfilePath, cmykProfilePath);
  if (code) freeColourConverters();
  return code;
}

void freeColourConverters() {
  // One made ahead is deleted with its own context.
  if (gConverters.cmykToRgbAhead.transform) gConverters.cmykToRgb = nullptr;
  colourAheadFree(&gConverters.cmykToRgbAhead);
  for (cmsHTRANSFORM* transform : {&gConverters.rgbToCmyk, &gConverters.cmykToRgb, &gConverters.labToCmyk,
                                   &gConverters.cmykToLab, &gConverters.labToRgb, &gConverters.rgbToLab}) {
    if (*transform) cmsDeleteTransform(*transform);
    *transform = nullptr;
  }
  for (cmsHPROFILE* profile : {&gConverters.rgb, &gConverters.cmyk, &gConverters.lab}) {
    if (*profile) cmsCloseProfile(*profile);
    *profile = nullptr;
  }
  gConverters.tried = 0;
  gConverters.builtInWanted = false;
  gConverters.rgbPath.clear();
  gConverters.cmykPath.clear();
}

void convertRGBtoLab(std::uint8_t* out, const std::uint8_t* in, std::size_t len) {
  convertThrough(converter(&Converters::rgbToLab), out, in, len, 3, 3, "convertRGBtoLab");
}

void convertCMYKtoLAB(std::uint8_t* out, const std::uint8_t* in, std::size_t len) {
  convertThrough(converter(&Converters::cmykToLab), out, in, len, 4, 3, "convertCMYKtoLAB");
}

void convertLABtoCMYK(std::uint8_t* out, const std::uint8_t* in, std::size_t len, const float* whitePoint) {
  cmsHTRANSFORM transform = converter(&Converters::labToCmyk);
  if (!transform) return;
  convertBytes(out, in, len, 3, "convertLABtoCMYK", [&](const std::uint8_t* input, std::size_t pixels) {
    runLabTransform(transform, input, out, 4, pixels, whitePoint);
  });
}

void convertCMYKtoRGB(std::uint8_t* out, const std::uint8_t* in, std::size_t len) {
  convertBytes(out, in, len, 4, "convertCMYKtoRGB", [&](const std::uint8_t* input, std::size_t pixels) {
    if (cmsHTRANSFORM transform = converter(&Converters::cmykToRgb)) return runTransform(transform, input, 4, out, 3, pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
      const std::uint8_t* cmyk = input + 4 * i;
      for (int c = 0; c < 3; ++c) out[3 * i + c] = static_cast<std::uint8_t>(255 - std::min(255, cmyk[c] + cmyk[3]));
    }
  });
}

void convertLabtoRGB(std::uint8_t* out, const std::uint8_t* in, std::size_t len, const float* whitePoint) {
  convertBytes(out, in, len, 3, "convertLabtoRGB", [&](const std::uint8_t* input, std::size_t pixels) {
    if (cmsHTRANSFORM transform = converter(&Converters::labToRgb))
      return runLabTransform(transform, input, out, 3, pixels, whitePoint);
    for (std::size_t i = 0; i < pixels; ++i) {
      const std::uint8_t* lab = input + 3 * i;
      std::uint8_t* rgb = out + 3 * i;
      float x, y, z;
      fpLabBytesToXYZ(lab[0], lab[1], lab[2], &x, &y, &z);
      fpXYZToRGBBytes(x, y, z, &rgb[0], &rgb[1], &rgb[2]);
    }
  });
}

void convertRGBtoCMYK(std::uint8_t* out, const std::uint8_t* in, std::size_t len) {
  convertBytes(out, in, len, 3, "convertRGBtoCMYK", [&](const std::uint8_t* input, std::size_t pixels) {
    if (cmsHTRANSFORM transform = converter(&Converters::rgbToCmyk)) return runTransform(transform, input, 3, out, 4, pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
      const std::uint8_t* rgb = input + 3 * i;
      std::uint8_t* cmyk = out + 4 * i;
      int c = 255 - rgb[0], m = 255 - rgb[1], y = 255 - rgb[2];
      int k = std::min({c, m, y});
      cmyk[0] = static_cast<std::uint8_t>(c - k);
      cmyk[1] = static_cast<std::uint8_t>(m - k);
      cmyk[2] = static_cast<std::uint8_t>(y - k);
      cmyk[3] = static_cast<std::uint8_t>(k);
    }
  });
}

void fpColourLabToRGB(float* r, float* g, float* b, float labL, float labA, float labB, const float* whitePoint) {
  cmsHTRANSFORM transform = converter(&Converters::labToRgb);
  if (!transform) return fpLabFormulaToRGB(labL, labA, labB, r, g, b);
  std::uint8_t lab[3] = {unitToByte(labL), unitToByte(labA), unitToByte(labB)};
  std::uint8_t rgb[3];
  runLabTransform(transform, lab, rgb, 3, 1, whitePoint);
  *r = rgb[0] / 255.0f;
  *g = rgb[1] / 255.0f;
  *b = rgb[2] / 255.0f;
}

void fpColourCMYKToRGBf(float* rgb, const float* cmyk) {
  cmsHTRANSFORM transform = converter(&Converters::cmykToRgb);
  if (!transform) {
    for (int c = 0; c < 3; ++c) rgb[c] = 1 - std::min(1.0f, cmyk[c] + cmyk[3]);
    return;
  }
  std::uint8_t in[4], out[3];
  for (int c = 0; c < 4; ++c) in[c] = unitToByte(cmyk[c]);
  cmsDoTransform(transform, in, out, 1);
  for (int c = 0; c < 3; ++c) rgb[c] = out[c] / 255.0f;
}

void fpColourRGBToCMYKf(float* cmyk, const float* rgb) {
  cmsHTRANSFORM transform = converter(&Converters::rgbToCmyk);
  if (!transform) {
    float c = 1 - rgb[0], m = 1 - rgb[1], y = 1 - rgb[2];
    float k = fpMin3(c, m, y);
    cmyk[0] = c - k;
    cmyk[1] = m - k;
    cmyk[2] = y - k;
    cmyk[3] = k;
    return;
  }
  std::uint8_t in[3], out[4];
  for (int c = 0; c < 3; ++c) in[c] = unitToByte(rgb[c]);
  cmsDoTransform(transform, in, out, 1);
  for (int c = 0; c < 4; ++c) cmyk[c] = out[c] / 255.0f;
}
