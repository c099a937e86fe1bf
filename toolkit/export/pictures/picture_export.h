#pragma once
// Pictures of a layout page written as files: an area of the page (a
// render zone) rendered into a picture file or written as EPS, and an
// image of the page written as an EPS picture. Areas are in page space.
#include <cstdint>

#include "core/base/progress.h"
#include "core/geometry/geometry_types.h"

struct DItem;
struct TRVPage;
struct TRVStyle;

// The caption or credit template (8-bit) expanded for the page through
// the style's output map, as a new 8-bit text in `*out` (the caller frees
// it): null for a null or empty template. 0, or the expansion's error.
int expandPictureText(const char* pictureTemplate, char** out, TRVPage* page, TRVStyle* style);

// Renders `area` of the page into a picture file at `outputPath` in the
// format and colour of the style's picture style, `width` x `height`
// pixels as the page is seen (0 x 0: a pixel a point), `dpi` written in the
// file. The caption and credit templates go into the file as its texts;
// unless the document keeps text in pictures ("Render Text"), the page's
// upright words are left out of the render and shown again afterwards,
// whatever the result. With the multi-page TIFF option the style keeps one
// open stream the areas go into; without it a kept stream is closed. 0, or
// error 12 "No picture style set in style", the format's, the expansion's
// or the render's error (no file is then left).
int trvRenderAreaToImage(TRVPage* page, const FPRect* area, int32_t width, int32_t height, int32_t dpi,
                         TRVStyle* style, const char* outputPath, ProgBar* progress, float share);

// The area of the page as an EPS file at `outputPath`, the preview in the
// picture style's colour format; the page's text only with "Render Text".
// `picture` (may be null) numbers the progress message. 0, or error 12, or
// the EPS writer's error.
int trvExportImageToEPS(TRVPage* page, const FPRect* area, TRVStyle* style, const char* outputPath, DItem* picture,
                        ProgBar* progress, float share);

// An image picture of the page as an EPS picture at `outputPath`: the
// image at one unit a sample, its own pixels as the preview and, with
// `wholeStructure`, the saves and clipping paths around it as clipping
// paths. 0, error 12, 24 "Not an image picture" for a render zone, or the
// EPS writer's error.
int trvExportPictureToEPS(TRVPage* page, DItem* picture, TRVStyle* style, const char* outputPath, ProgBar* progress,
                          float share, int wholeStructure);

// Writes a rectangle of the page (upright space; null: the analysis box)
// as a picture file: EPS with the picture style's EPS option, else a
// render as the page is seen, at the picture style's size in pixel mode
// (1), else a pixel a point. The document's current page
// is the page and its "Illustrations" option is on for the length of the
// call; the file name joins the toolkit's image names. A null progress
// record gets one of its own for the call. 0, or the errors above.
int trvPageExportArea(TRVPage* page, const FPRect* area, TRVStyle* style, const char* fileName, ProgBar* progress);
