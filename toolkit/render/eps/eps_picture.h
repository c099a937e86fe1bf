#pragma once
// Pictures of single image nodes: an image node rendered alone into a
// picture file at its own size in samples, the output format a picture
// style's colour format and option word ask for, and an image written as
// EPS with its clipping paths.
#include <cstdint>

#include "core/base/progress.h"
#include "core/geometry/geometry_types.h"
#include "doc/content/vis_obj.h"
#include "doc/content/vis_obj_set.h"
#include "doc/page/page_record.h"

struct PicInfo;

// Option bits of a picture style that choose the file format, in the
// order they are tested.
constexpr uint32_t kPictureJPEG = 0x1;
constexpr uint32_t kPictureEPS = 0x2;
constexpr uint32_t kPictureTIFF = 0x4;
constexpr uint32_t kPicturePNG = 0x10;
constexpr uint32_t kPictureBMP = 0x20;
constexpr uint32_t kPictureMultiPageTIFF = 0x400000;

// The render request's colour device and format letter for a colour format
// (1 bilevel, 2 dithered, 3 grey, 4 RGB, 5 CMYK) and option word. 0, or
// 14 "Unknown image output format specified" (no format bit), 14 "Output
// format does not support colour depth requested" (another colour format),
// 24 "Bitmap output not available for JPEG", "Dithered output not available
// for JPEG" or "CMYK images supported for Tiff output only".
int pictureOutputFormat(int colourFormat, uint32_t options, int* device, int* formatLetter);

// Renders the image node alone (every other node of the page passed over,
// none of them marked) into `outputPath`
// at its width and height in samples (scaled down, in its proportions, to
// the pixels of the largest page at one pixel a point), in the file kind of option word
// `kind` and the colour format. 0, or pictureOutputFormat's or the render's
// error (no file is then left).
int renderVisObjToImageFile(FPPage* page, VisObj* node, const char* outputPath, uint32_t kind, int colourFormat);
// The same at `width` x `height` pixels (0 x 0: its size in samples).
int renderVisObjToImageFileSized(FPPage* page, VisObj* node, const char* outputPath, uint32_t kind, int colourFormat,
                                 int32_t width, int32_t height);

// Renders `area` of the page (page units; all zeros: the crop box) into a
// picture file at one pixel a point, width and height floor(side + 0.5),
// in the format and colour device pictureOutputFormat gives for the colour
// format and option word (JPEG at `quality`). A page turned by quarter
// turns is rendered upright into a temporary raw file first and written
// turned, so the picture shows the area as the page is seen (width and
// height swapped for a quarter turn). `*width` and `*height` receive the
// picture's size. The file appears only when complete; the raw file goes
// on every exit. 0, or pictureOutputFormat's, the render's or the writer's
// error.
int renderAreaToPicture(FPPage* page, const FPRect* area, int colourFormat, uint32_t options, int quality,
                        const char* outputPath, int* width, int* height);

// What an area render takes besides its area and format, for callers that
// set more than the quality: zeros give renderAreaToPicture's render.
struct AreaRenderSettings {
  int32_t quality;            // JPEG quality
  int32_t width, height;      // pixels of the upright render; 0: floor(side + 0.5)
  int32_t dpi;                // written into the file; 0: 72
  const char* firstText;      // texts handed to the picture file (caption, credit)
  const char* secondText;
  PicInfo* stream;            // an open multi-page TIFF stream to add the picture to, or null
  uint8_t greekingSize;
  uint8_t smoothingLimit;     // 0: 60
  ProgBar* progress;
  float progressShare;
  const VisObjSet* passOver;  // nodes left out of the picture; null: none
};
int renderAreaToPictureWith(FPPage* page, const FPRect* area, int colourFormat, uint32_t options,
                            const AreaRenderSettings* settings, const char* outputPath, int* width, int* height);

// The nodes an image picture's EPS holds: the image and, around it, the
// saves, restores and clipping paths (paint codes 10, 18, 19) of the
// smallest balanced range of saves that holds it. A new array (freed with
// free) and its count; null with the count 0 when the page has none.
VisObj** pictureSelectEPSNodes(FPPage* page, VisObj* image, int32_t* countOut);

// The image node as an EPS picture at `outputPath` (written beside it, put
// in place when complete): its own pixels as the TIFF preview (its samples
// as they are where they show it, as the picture writers write them; else
// the image drawn alone at its size in the colour format), the image
// at one unit a sample and, with `wholeStructure`, the saves and clipping
// paths around it (pictureSelectEPSNodes) as Photoshop path resources.
// `*boxOut` receives the bounding box (0, 0 to the image's size in
// samples). 0, or the errors of the preview render and the EPS writer.
int epsExportImageNode(FPPage* page, VisObj* image, const char* fontsFolder, int colourFormat, int wholeStructure,
                       const char* outputPath, FPRect* boxOut);

// The first image of the page meeting `area` as an EPS picture at
// `outputPath` (written beside it, put in place when complete): its own
// pixels as the TIFF preview, the image at one unit a sample, its clipping
// paths as Photoshop path resources. `*boxOut` receives the bounding box
// (0, 0 to the image's size in samples). 0, 15 "No image in the area", or
// the errors of the EPS writer.
int epsExportPagePicture(FPPage* page, const FPRect* area, const char* fontsFolder, int colourFormat,
                         const char* outputPath, FPRect* boxOut);
