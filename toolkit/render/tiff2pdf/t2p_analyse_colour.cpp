// The colour space of a page from its photometric interpretation.
#include "render/tiff2pdf/t2p_internal.h"

namespace {

// Turns libtiff's three 16-bit colour-map arrays into one packed table of `components` bytes an
// entry, 3 for RGB or 4 for CMYK. The arrays stay libtiff's and are only read. A missing map is
// reported before the palette fields are touched.
bool takeRGBPalette(T2P* t2p, TIFF* input, T2PImage* image, uint32_t components) {
  uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  if (!TIFFGetField(input, TIFFTAG_COLORMAP, &red, &green, &blue)) {
    t2pError(t2p, "Palettized image %s has no color map", t2p->inputName);
    return false;
  }
  // One entry for each value a sample can take: 4 bits give 16 entries, 8 bits give 256. The map's
  // arrays are sized by the same rule, which keeps the loop below inside them.
  image->paletteEntries = 1u << image->bitsPerSample;
  image->paletteComponents = components;
  // Every byte is defined: a CMYK palette built from the three colour-map
  // arrays has no black ink.
  image->palette.assign(static_cast<std::size_t>(image->paletteEntries) * components, 0);
  for (uint32_t i = 0; i < image->paletteEntries; ++i) {
    uint8_t* entry = &image->palette[static_cast<std::size_t>(i) * components];
    // The high byte is kept: 0x80FF becomes 0x80.
    entry[0] = static_cast<uint8_t>(red[i] >> 8);
    entry[1] = static_cast<uint8_t>(green[i] >> 8);
    entry[2] = static_cast<uint8_t>(blue[i] >> 8);
  }
  // The base space keeps its own bit beside the indexed flag; writeSpace clears the flag to name
  // the base.
  image->colourSpace = (components == 3 ? kT2PRGB : kT2PCMYK) | kT2PIndexed;
  return true;
}

bool palettized(T2P* t2p, TIFF* input, T2PImage* image) {
  if (image->samplesPerPixel != 1) {
    t2pError(t2p, "No support for palettized image %s with not one sample per pixel", t2p->inputName);
    return false;
  }
  return takeRGBPalette(t2p, input, image, 3);
}

// An absent tag and a value other than 1 both mean direct samples.
bool indexedTag(TIFF* input) {
  uint16_t indexed = 0;
  return TIFFGetField(input, TIFFTAG_INDEXED, &indexed) && indexed == 1;
}

bool rgb(T2P* t2p, TIFF* input, T2PImage* image) {
  image->colourSpace = kT2PRGB;
  // Three samples settle the matter before the Indexed tag is read. Past this point an indexed
  // page needs exactly one sample, which palettized checks.
  if (image->samplesPerPixel == 3) return true;
  if (indexedTag(input)) return palettized(t2p, input, image);
  if (image->samplesPerPixel == 4) {
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    if (TIFFGetField(input, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count > 0) {
      // Associated alpha means the colours are already multiplied by it, so they are composited.
      // For other kinds the fourth sample is dropped, with a warning unless it is declared as
      // unassociated alpha.
      if (kinds[0] == EXTRASAMPLE_ASSOCALPHA) {
        image->sample = T2PSample::kCompositeAlpha;
      } else {
        if (kinds[0] != EXTRASAMPLE_UNASSALPHA)
          t2pWarning("RGB image %s has 4 samples per pixel, assuming RGBA", t2p->inputName);
        image->sample = T2PSample::kDropAlpha;
      }
      return true;
    }
    // Reached when ExtraSamples is absent or lists nothing: the fourth sample is then taken as
    // ink, and the RGB space set at the top is replaced.
    t2pWarning("RGB image %s has 4 samples per pixel, assuming inverse CMYK", t2p->inputName);
    image->colourSpace = kT2PCMYK;
    image->invert = true;
    return true;
  }
  t2pError(t2p, "No support for RGB image %s with %u samples per pixel", t2p->inputName, image->samplesPerPixel);
  return false;
}

bool separated(T2P* t2p, TIFF* input, T2PImage* image) {
  // Asked before the sample count, since an indexed CMYK page has one sample and would fail the
  // test for four.
  if (indexedTag(input)) {
    if (image->samplesPerPixel != 1) {
      t2pError(t2p, "No support for palettized CMYK image %s with not one sample per pixel", t2p->inputName);
      return false;
    }
    return takeRGBPalette(t2p, input, image, 4);
  }
  // The default stands when the tag is absent, so a file that names no ink set passes as CMYK.
  uint16_t inkSet = INKSET_CMYK;
  if (TIFFGetField(input, TIFFTAG_INKSET, &inkSet) && inkSet != INKSET_CMYK) {
    t2pError(t2p, "No support for %s because its inkset is not CMYK", t2p->inputName);
    return false;
  }
  if (image->samplesPerPixel != 4) {
    t2pError(t2p, "No support for %s because it has %u samples per pixel", t2p->inputName, image->samplesPerPixel);
    return false;
  }
  image->colourSpace = kT2PCMYK;
  return true;
}

// The range is stored as a minimum, a maximum, b minimum, b maximum, the order in which writeLab
// prints it. `shift` asks t2pConvertPixels to move signed a and b samples to unsigned ones.
void lab(T2PImage* image, int32_t aMin, int32_t aMax, int32_t bMin, int32_t bMax, bool shift) {
  image->colourSpace = kT2PLab;
  image->labRange[0] = aMin;
  image->labRange[1] = aMax;
  image->labRange[2] = bMin;
  image->labRange[3] = bMax;
  if (shift) image->sample = T2PSample::kLabSignedToUnsigned;
}

}  // namespace

bool t2pAnalyseColour(T2P* t2p, TIFF* input, T2PImage* image) {
  const bool oneBit = image->bitsPerSample == 1;
  switch (image->photometric) {
    case PHOTOMETRIC_MINISWHITE:
      // Only this flag sets min-is-white apart; the space is chosen below for both.
      image->invert = true;
      [[fallthrough]];
    case PHOTOMETRIC_MINISBLACK: image->colourSpace = oneBit ? kT2PBilevel : kT2PGray; return true;
    case PHOTOMETRIC_RGB: return rgb(t2p, input, image);
    case PHOTOMETRIC_PALETTE: return palettized(t2p, input, image);
    case PHOTOMETRIC_SEPARATED: return separated(t2p, input, image);
    case PHOTOMETRIC_YCBCR:
      // A lone sample is luma, which is plain gray. The photometric value is rewritten too, so
      // that later code does not take the page for YCbCr.
      if (image->samplesPerPixel == 1) {
        image->colourSpace = kT2PGray;
        image->photometric = PHOTOMETRIC_MINISBLACK;
        return true;
      }
      image->colourSpace = kT2PRGB;
      // Unless the data is passed through raw, this sends an untiled page to readYCbCr, while
      // t2p_readwrite_pdf_image_tile refuses it.
      image->sample = T2PSample::kYCbCrToRGB;
      return true;
    case PHOTOMETRIC_CIELAB: lab(image, -127, 127, -127, 127, true); return true;
    case PHOTOMETRIC_ICCLAB: lab(image, 0, 255, 0, 255, false); return true;
    case PHOTOMETRIC_ITULAB: lab(image, -85, 85, -75, 124, true); return true;
    case PHOTOMETRIC_LOGL:
    case PHOTOMETRIC_LOGLUV:
      t2pError(t2p, "No support for %s with photometric interpretation LogL/LogLuv", t2p->inputName);
      return false;
    default:
      t2pError(t2p, "No support for %s with photometric interpretation %u", t2p->inputName, image->photometric);
      return false;
  }
}
