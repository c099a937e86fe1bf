#pragma once
// What the picture writers read of a picture of a layout page (the content
// analysis keeps one per image of a page), the picture style they follow,
// and the picture routines around them: the palette, the photometric code
// of a colour space and the name of a picture's colour space.
#include <cstdint>

#include "core/objects/object.h"
#include "doc/content/image_info.h"
#include "doc/content/vis_obj.h"
#include "doc/page/page_record.h"

struct PicInfo;

struct PictureItem {
  const char* documentName;  // the layout document's file name (UTF-8)
  int32_t pageNumber;        // from 0
  int32_t pictureNumber;     // among the page's pictures, from 0
  FPPage* page;
  VisObj* imageNode;
  FPObj* streamObject;       // the image's stream
  FPImageInfo* image;        // size in samples, bits, Decode values, colour space
  int32_t components;        // samples a pixel (1 for a paletted picture)
  uint8_t bottomUp;          // stored bottom row first
  uint8_t mirrored;
  // The caption and credit of the export style, expanded for this picture
  // by the caller (the export's macro language lives above the renderer);
  // null counts as empty.
  const char* caption;
  const char* credit;
  // The palette, once pictureLoadPalette has loaded it (in the page's chain).
  const char* paletteBase;   // the base space's family name
  int32_t paletteEntryBytes;
  int32_t paletteEntries;
  const uint8_t* palette;
};

// Option bits of a picture style.
constexpr uint32_t kPicStyleJPEG = 0x1;
constexpr uint32_t kPicStyleEPS = 0x2;
constexpr uint32_t kPicStyleTIFF = 0x4;
constexpr uint32_t kPicStylePNG = 0x10;
constexpr uint32_t kPicStyleBMP = 0x20;
constexpr uint32_t kPicStyleProgressive = 0x40;
constexpr uint32_t kPicStyleCCITT3 = 0x200;
constexpr uint32_t kPicStyleCCITT4 = 0x400;
constexpr uint32_t kPicStyleCMYKToRGB = 0x1000;
constexpr uint32_t kPicStyleLabToRGB = 0x2000;
constexpr uint32_t kPicStyleOneTIFF = 0x400000;

// How pictures are written: a record of the export style that the
// renderer's writers read.
struct TRVPicStyle {
  uint32_t options;             // 0x3001 by default
  uint8_t colourFormat;
  int32_t quality;              // JPEG quality, 85
  uint8_t smoothingLimit;       // 60
  uint8_t greekingSize;
  int32_t widthParam, heightParam;  // the output size's parameters, 0
  int32_t sizeMode;                 // how they count: 1 pixels (the only mode areas take), 0 native
  const char* captionTemplate;  // "Taken from page [PAGENUM] of [TITLE]"
  const char* creditTemplate;   // "[AUTHOR]"
  PicInfo* tiffStream;          // the multi-page TIFF kept across area renders, or null
};

// The defaults above (colour format RGB, no kept stream).
void trvPicStyleInit(TRVPicStyle* style);
void trvPicStyleSetFlags(TRVPicStyle* style, uint32_t options);
// The output size's parameters and their mode.
void trvPicStyleSetSize(TRVPicStyle* style, int32_t width, int32_t height, int32_t mode);
// The second rendering option byte (the text size below which text is
// greeked).
void trvPicStyleSetRenderOption(TRVPicStyle* style, uint8_t option);
// The caption and credit templates the writers expand into a picture
// file's texts: a non-null text replaces its template (it is not copied:
// it outlives the style, a string literal as a rule).
void trvPicStyleSetTemplates(TRVPicStyle* style, const char* caption, const char* credit);
void trvPicStyleGetTemplates(const TRVPicStyle* style, const char** caption, const char** credit);
// Colour format 1 to 5; 0, or error 19 "Render colour format" (the format
// is kept).
int trvPicStyleSetColourFormat(TRVPicStyle* style, int format);
// Closes the kept multi-page TIFF stream and forgets it; 0 or the close's error.
int trvPicStyleCloseStream(TRVPicStyle* style);

// Loads a paletted picture's colour lookup: entries of the base space's
// device colours (a Lab base read as RGB), a CMYK table converted to RGB
// in a copy (the page's own table is left as it is). 0, or the lookup's
// error, or 14 "Picture is not paletted".
int pictureLoadPalette(PictureItem* picture);

// The name object of the family of the picture's colour space.
FPObj* pictureGetColourSpaceName(const PictureItem* picture);

// The family name of the picture's colour space, an ICCBased space's
// alternate's with `alternate` set.
const char* pictureFamily(const PictureItem* picture, bool alternate);

// True when the picture's own samples, as the writers read them, show its
// image at `width` x `height` as a render of it alone would: no image mask,
// no Decode array but a plain one, a size the feed scales to and no larger
// than the largest page at a pixel a point, a colour model a picture file
// holds. How the page turns or mirrors the image is the caller's to judge.
bool pictureSamplesShowImage(const PictureItem* picture, int32_t width, int32_t height);

// The photometric code of a colour-space family: 1 DeviceGray, Mask and
// CalGray; 2 DeviceRGB and CalRGB; 5 DeviceCMYK; 8 Lab; 3 Indexed;
// ICCBased 1, 2 or 5 for 1, 3 or 4 components; -1 otherwise.
int colourSpaceToPhotometric(const char* family, int components);
