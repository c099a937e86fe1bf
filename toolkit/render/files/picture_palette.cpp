/*
 * Keeps the settings that picture writers follow and answers their questions about a picture's
 * colour space. The style functions set defaults, replace single settings and close the TIFF
 * stream kept in the style. The colour functions turn a space into a family name, and a family
 * name into a photometric code. pictureLoadPalette fills the picture's palette fields, which are
 * to be read only after it returns 0.
 */
#include <cstring>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "doc/colour/colour_convert.h"
#include "doc/colour/colour_space.h"
#include "render/files/pic_info.h"
#include "render/files/picture_item.h"

namespace {

bool is(const char* family, const char* name) { return std::strcmp(family, name) == 0; }

}  // namespace

// Overwrites the whole record, so a TIFF stream still kept in it would be lost unclosed;
// trvPicStyleCloseStream has to run first.
void trvPicStyleInit(TRVPicStyle* style) {
  *style = TRVPicStyle{};
  // The JPEG bit with both conversions to RGB: 0x1 + 0x1000 + 0x2000.
  style->options = 0x3001;
  style->colourFormat = kColourFormatRGB;
  style->quality = 85;
  style->smoothingLimit = 60;
  style->captionTemplate = "Taken from page [PAGENUM] of [TITLE]";
  style->creditTemplate = "[AUTHOR]";
}

// Replaces the whole option word: passing a format bit alone also switches the RGB conversions
// off.
void trvPicStyleSetFlags(TRVPicStyle* style, uint32_t options) { style->options = options; }

void trvPicStyleSetSize(TRVPicStyle* style, int32_t width, int32_t height, int32_t mode) {
  style->widthParam = width;
  style->heightParam = height;
  style->sizeMode = mode;
}

void trvPicStyleSetRenderOption(TRVPicStyle* style, uint8_t option) { style->greekingSize = option; }

void trvPicStyleSetTemplates(TRVPicStyle* style, const char* caption, const char* credit) {
  if (caption) style->captionTemplate = caption;
  if (credit) style->creditTemplate = credit;
}

void trvPicStyleGetTemplates(const TRVPicStyle* style, const char** caption, const char** credit) {
  *caption = style->captionTemplate;
  *credit = style->creditTemplate;
}

int trvPicStyleSetColourFormat(TRVPicStyle* style, int format) {
  // Checked as an int, before narrowing: 257 cast to a byte would pass as 1.
  if (format < kColourFormatBilevel || format > kColourFormatCMYK)
    return trvSetError(kErrOutOfRange, "Render colour format");
  style->colourFormat = static_cast<uint8_t>(format);
  return 0;
}

int trvPicStyleCloseStream(TRVPicStyle* style) {
  PicInfo* stream = style->tiffStream;
  // Forgotten before the close, which frees the stream even when it fails, so a second call finds
  // nothing and returns 0.
  style->tiffStream = nullptr;
  return stream ? stream->close(stream) : 0;
}

const char* pictureFamily(const PictureItem* picture, bool alternate) {
  const FPColour* colour = &picture->image->colour;
  // An ICCBased space without a base keeps its own family name.
  if (alternate && colour->space == kSpaceICCBased && fpColourInfo(*colour).base) colour = fpColourInfo(*colour).base;
  return fpColourSpaceKindText(colour->space);
}

FPObj* pictureGetColourSpaceName(const PictureItem* picture) {
  return fpColourSpaceGetName(picture->image->colour.space);
}

int colourSpaceToPhotometric(const char* family, int components) {
  if (is(family, "DeviceGray") || is(family, "Mask") || is(family, "CalGray")) return 1;
  if (is(family, "DeviceRGB") || is(family, "CalRGB")) return 2;
  if (is(family, "DeviceCMYK")) return 5;
  if (is(family, "Lab")) return 8;
  if (is(family, "Indexed")) return 3;
  // Only here does the component count matter: 3 gives 2, and 2 gives -1.
  if (is(family, "ICCBased")) return components == 1 ? 1 : components == 3 ? 2 : components == 4 ? 5 : -1;
  return -1;
}

int pictureLoadPalette(PictureItem* picture) {
  FPColour* colour = &picture->image->colour;
  if (colour->space != kSpaceIndexed) return trvSetError(kErrUnexpectedFormat, "Picture is not paletted");
  FPColour* device = fpColourIndexedDevice(picture->page, colour);
  // An error left by the lookup is passed on; otherwise one is set here, so that a missing table
  // is not returned as 0.
  if (!device || !fpColourInfo(*device).lookup) return trvGetError() ? trvGetError() : trvSetError(kErrNoSuchObject, "color look up");
  int entries = colour->entries;
  picture->paletteEntries = entries;
  if (device->space != kSpaceDeviceCMYK && device->space != kSpaceCalCMYK) {
    picture->paletteBase = fpColourSpaceKindText(device->space);
    picture->paletteEntryBytes = device->count;
    // Points into the colour's own table, without a copy, so the picture must not free or change
    // it.
    picture->palette = fpColourInfo(*device).lookup;
    return 0;
  }
  // Three bytes an entry, and one more that keeps the request above zero for an empty table: 256
  // entries take 769 bytes, converted from 1024 bytes of CMYK. The block belongs to the page's
  // chain, so the palette must not outlive it.
  auto* rgb = static_cast<uint8_t*>(trvChainAllocr(picture->page->chain, std::size_t(entries) * 3 + 1));
  if (!rgb) return trvGetError();
  convertCMYKtoRGB(rgb, fpColourInfo(*device).lookup, std::size_t(entries) * 4);
  picture->paletteBase = "DeviceRGB";
  picture->paletteEntryBytes = 3;
  picture->palette = rgb;
  return 0;
}
