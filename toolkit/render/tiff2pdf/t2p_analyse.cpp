// The analysis of one page: what its image is and how it goes into the PDF.
#include "render/tiff2pdf/t2p_internal.h"

namespace {

// Turns away a page before anything is derived from it: a dimension tag that is missing counts the
// same as one that is zero, and a codec libtiff was not built with fails here even for data that
// could later be passed through undecoded.
bool checkSize(T2P* t2p, TIFF* input, T2PImage* image) {
  image->compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(input, TIFFTAG_COMPRESSION, &image->compression);
  if (!TIFFGetField(input, TIFFTAG_IMAGEWIDTH, &image->width) || image->width == 0) {
    t2pError(t2p, "No support for %s with zero width", t2p->inputName);
    return false;
  }
  if (!TIFFGetField(input, TIFFTAG_IMAGELENGTH, &image->length) || image->length == 0) {
    t2pError(t2p, "No support for %s with zero length", t2p->inputName);
    return false;
  }
  if (!TIFFIsCODECConfigured(image->compression)) {
    t2pError(t2p, "No support for %s with compression type %u:  not configured", t2p->inputName,
             image->compression);
    return false;
  }
  return true;
}

// Leaves bitsPerSample as 1, 2, 4 or 8 and samplesPerPixel as 1 to 4, which the colour, planar and
// transfer steps then read. Zero counts are repaired to 1 with a warning; other values outside
// those ranges fail.
bool checkSamples(T2P* t2p, TIFF* input, T2PImage* image) {
  TIFFGetFieldDefaulted(input, TIFFTAG_BITSPERSAMPLE, &image->bitsPerSample);
  switch (image->bitsPerSample) {
    case 0:
      t2pWarning("Image %s has 0 bits per sample, assuming 1", t2p->inputName);
      image->bitsPerSample = 1;
      break;
    case 1: case 2: case 4: case 8: break;
    default:
      t2pError(t2p, "No support for %s with %u bits per sample", t2p->inputName, image->bitsPerSample);
      return false;
  }
  TIFFGetFieldDefaulted(input, TIFFTAG_SAMPLESPERPIXEL, &image->samplesPerPixel);
  if (image->samplesPerPixel > 4) {
    t2pError(t2p, "No support for %s with %u samples per pixel", t2p->inputName, image->samplesPerPixel);
    return false;
  }
  if (image->samplesPerPixel == 0) {
    t2pWarning("Image %s has 0 samples per pixel, assuming 1", t2p->inputName);
    image->samplesPerPixel = 1;
  }
  uint16_t format = 0;
  // A file without the tag passes, as does an explicit 0; signed and floating-point samples are
  // refused.
  if (TIFFGetField(input, TIFFTAG_SAMPLEFORMAT, &format) && format != 0 && format != SAMPLEFORMAT_UINT &&
      format != SAMPLEFORMAT_VOID) {
    t2pError(t2p, "No support for %s with sample format %u", t2p->inputName, format);
    return false;
  }
  image->fillOrder = FILLORDER_MSB2LSB;
  TIFFGetFieldDefaulted(input, TIFFTAG_FILLORDER, &image->fillOrder);
  return true;
}

// The pixel conversions work on whole bytes of the layout they expect.
bool checkConversion(T2P* t2p, T2PImage* image) {
  const bool needs8 = image->sample == T2PSample::kDropAlpha || image->sample == T2PSample::kCompositeAlpha ||
                      image->sample == T2PSample::kLabSignedToUnsigned;
  if (needs8 && image->bitsPerSample != 8) {
    t2pError(t2p, "No support for %s with %u bits per sample", t2p->inputName, image->bitsPerSample);
    return false;
  }
  // The test is for equality, so it must run before colourRefinements, which may add the ICC bit
  // to colourSpace; a Lab page with a profile would then no longer match.
  if (image->colourSpace == kT2PLab && image->samplesPerPixel != 3) {
    t2pError(t2p, "No support for %s with %u samples per pixel", t2p->inputName, image->samplesPerPixel);
    return false;
  }
  return true;
}

bool planarConfiguration(T2P* t2p, TIFF* input, T2PImage* image) {
  image->planar = PLANARCONFIG_CONTIG;
  if (!TIFFGetField(input, TIFFTAG_PLANARCONFIG, &image->planar)) return true;
  switch (image->planar) {
    case 0:
      t2pWarning("Image %s has planar configuration 0, assuming 1", t2p->inputName);
      image->planar = PLANARCONFIG_CONTIG;
      return true;
    case PLANARCONFIG_CONTIG: return true;
    case PLANARCONFIG_SEPARATE:
      // The depth is tested before the sample count, so even a one-sample page marked separate
      // must have 8 bits. With one sample the single plane already has the contiguous layout, and
      // separatePlanes stays false.
      if (image->bitsPerSample != 8) {
        t2pError(t2p, "No support for %s with separated planar configuration and %u bits per sample",
                 t2p->inputName, image->bitsPerSample);
        return false;
      }
      // libtiff's RGBA reader reads separate planes itself.
      image->separatePlanes = image->sample != T2PSample::kYCbCrToRGB && image->samplesPerPixel > 1;
      return true;
    default:
      t2pError(t2p, "No support for %s with planar configuration %u", t2p->inputName, image->planar);
      return false;
  }
}

void orientationAndResolution(TIFF* input, T2P* t2p, T2PImage* image) {
  image->orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(input, TIFFTAG_ORIENTATION, &image->orientation);
  if (image->orientation > 8) {
    t2pWarning("Image %s has orientation %u, assuming 0", t2p->inputName, image->orientation);
    image->orientation = 0;
  }
  // Zero stands for a missing tag, so the range test below replaces it with the default.
  image->xres = 0;
  image->yres = 0;
  TIFFGetField(input, TIFFTAG_XRESOLUTION, &image->xres);
  TIFFGetField(input, TIFFTAG_YRESOLUTION, &image->yres);
  uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(input, TIFFTAG_RESOLUTIONUNIT, &unit);
  // Converts dots per centimetre to dots per inch: 100 becomes 254. Any other unit is taken as
  // inches.
  if (unit == RESUNIT_CENTIMETER) {
    image->xres *= 2.54f;
    image->yres *= 2.54f;
  }
  // The negated comparisons also catch NaN, which fails every comparison. The defaults come in
  // after the unit scaling, so they are never multiplied by 2.54.
  if (!(image->xres > 0) || !(image->xres < 1e9f)) image->xres = t2p->defaultXres;
  if (!(image->yres > 0) || !(image->yres < 1e9f)) image->yres = t2p->defaultYres;
}

// Adds to the colour space already chosen by setting further bits on it, so the base bits stay
// readable. The curves and the profile are pointers into memory libtiff owns, valid only while
// this directory stays current; white point and primaries are copied.
void colourRefinements(TIFF* input, T2PImage* image) {
  uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  if (TIFFGetField(input, TIFFTAG_TRANSFERFUNCTION, &red, &green, &blue)) {
    uint16_t extra = 0;
    uint16_t* kinds = nullptr;
    TIFFGetFieldDefaulted(input, TIFFTAG_EXTRASAMPLES, &extra, &kinds);
    // libtiff hands out three curves only when more than one colour sample remains besides the
    // extras; otherwise green and blue stay null. RGB with alpha gives 4 > 2, so 3 curves; grey
    // with alpha gives 2 > 2, false, so 1.
    image->curveCount = image->samplesPerPixel > extra + 1 ? 3 : 1;
    image->curves[0] = red;
    image->curves[1] = green;
    image->curves[2] = blue;
  }
  float* white = nullptr;
  if (TIFFGetField(input, TIFFTAG_WHITEPOINT, &white)) {
    image->whitePoint[0] = white[0];
    image->whitePoint[1] = white[1];
    if (image->colourSpace & kT2PGray) image->colourSpace |= kT2PCalGray;
    if (image->colourSpace & kT2PRGB) image->colourSpace |= kT2PCalRGB;
  }
  float* primaries = nullptr;
  if (TIFFGetField(input, TIFFTAG_PRIMARYCHROMATICITIES, &primaries)) {
    for (int i = 0; i < 6; ++i) image->primaries[i] = primaries[i];
    if (image->colourSpace & kT2PRGB) image->colourSpace |= kT2PCalRGB;
  }
  // A PDF Lab space must state a white point, so one is supplied when the file has none.
  if ((image->colourSpace & kT2PLab) && !white) {
    image->whitePoint[0] = 0.3457f;
    image->whitePoint[1] = 0.3585f;
  }
  uint32_t length = 0;
  void* profile = nullptr;
  // An empty profile is ignored, leaving the colour space as it was.
  if (TIFFGetField(input, TIFFTAG_ICCPROFILE, &length, &profile) && length > 0 && profile) {
    image->iccLength = length;
    image->icc = static_cast<const uint8_t*>(profile);
    image->colourSpace |= kT2PICCBased;
  }
}

// Reads sample and separatePlanes, so colour and planar analysis must come first. Group 4 strips
// are coded independently and cannot be joined by appending their bytes, hence the single strip;
// tiles qualify in any number.
void transferAndCompression(TIFF* input, T2PImage* image) {
  const bool oneStrip = !TIFFIsTiled(input) && TIFFNumberOfStrips(input) == 1;
  image->passThrough = image->compression == COMPRESSION_CCITTFAX4 && (TIFFIsTiled(input) || oneStrip) &&
                       image->sample == T2PSample::kNone && !image->separatePlanes;
  // One-bit, one-sample pages set g4 without passThrough when, say, they are LZW-coded or split
  // over several strips.
  image->g4 = image->passThrough || (image->bitsPerSample == 1 && image->samplesPerPixel == 1);
}

}  // namespace

// Maps the page index to its TIFF directory, since the two need not be equal. Changing directory
// invalidates pointers obtained from the previous one.
bool t2pSelectPage(T2P* t2p, TIFF* input, uint32_t index) {
  const uint16_t directory = t2p->pages[index].directory;
  if (TIFFSetDirectory(input, directory)) return true;
  t2pError(t2p, "Can't set directory %u of input file %s", directory, t2p->inputName);
  return false;
}

// Starts from a cleared image, so nothing carries over from the page before. Each step relies on
// fields set by earlier ones, and the first failure stops the run with the image partly filled;
// the last three steps cannot fail.
bool t2pAnalysePage(T2P* t2p, TIFF* input, uint32_t index, T2PImage* image) {
  *image = T2PImage{};
  if (!t2pSelectPage(t2p, input, index)) return false;
  if (!checkSize(t2p, input, image) || !checkSamples(t2p, input, image)) return false;
  TIFFGetFieldDefaulted(input, TIFFTAG_PHOTOMETRIC, &image->photometric);
  if (!t2pAnalyseColour(t2p, input, image) || !planarConfiguration(t2p, input, image)) return false;
  if (!checkConversion(t2p, image)) return false;
  orientationAndResolution(input, t2p, image);
  transferAndCompression(input, image);
  colourRefinements(input, image);
  return true;
}

void t2p_read_tiff_image(T2P* t2p, TIFF* input) {
  T2PTiles* tiles = &t2p->tiles[t2p->currentPage];
  if (!t2pAnalysePage(t2p, input, t2p->currentPage, &t2p->image)) return;
  // Null tells the geometry step that the page has no tiles.
  t2pComposeGeometry(t2p->image, tiles->count ? tiles : nullptr);
}
