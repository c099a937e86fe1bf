#pragma once
// EPS pictures of a page: a DOS EPS file (a 30-byte header, a TIFF preview,
// Level 2 PostScript) holding a list of the page's display nodes, in area
// mode (an area of the page, its preview rendered by the rasteriser) or in
// clip-path mode (an image picture, its preview the picture's own TIFF and
// its clipping paths as Photoshop path resources).
#include <cstdint>
#include <cstdio>

#include "core/geometry/geometry_types.h"
#include "doc/content/vis_obj.h"
#include "doc/page/page_record.h"
#include "render/context/render_request.h"

// Size of the DOS EPS header.
constexpr int kEpsHeaderSize = 30;

// Writes the EPS file into `out` (open for writing, positioned at its
// start): the nodes in order, the bounding box `box` (page units in area
// mode, samples in clip-path mode), the built-in fonts folder, the preview's
// colour format (1 bilevel, 2 dithered, 3 grey, 4 RGB, 5 CMYK), with a
// DocumentFonts comment when `fontList`, in clip-path mode with `clipNode`
// the picture's image node. `picturePath` names the preview TIFF: in area
// mode a temporary name the preview is rendered into, in clip-path mode the
// picture's TIFF; either is removed whatever happens. 0, or: 16 "unable to
// create temporary file", 5 "unable to open temporary file", 20 "Graphics
// state nesting too deep", 22 for a failed write, or the preview render's
// error; nothing is written to `out` before the whole file is ready.
int epsWriteFile(FILE* out, VisObj** nodes, int32_t count, FPPage* page, const FPRect* box, const char* fontsFolder,
                 int colourFormat, int clipPathMode, int fontList, VisObj* clipNode, const char* picturePath);

// epsWriteFile into a new file at `outputPath`, written beside it and put
// in place only when complete (a failure leaves the target as it was).
int epsWriteFileAt(const char* outputPath, VisObj** nodes, int32_t count, FPPage* page, const FPRect* box,
                   const char* fontsFolder, int colourFormat, int clipPathMode, int fontList, VisObj* clipNode,
                   const char* picturePath);

// Renders the preview of area mode: the area at one pixel a point into a
// TIFF at `previewPath` in the colour device of `colourFormat`; nothing in
// clip-path mode. 0, or the render's error (the preview file is then
// removed).
int epsRenderPreview(FPPage* page, const char* fontsFolder, const char* previewPath, const FPRect* area,
                     int colourFormat, int clipPathMode);

// Writes the DOS EPS header and copies the TIFF and then the PostScript
// after it. 0, or 5 when a part cannot be opened, 22 for a failed write.
int epsAssembleFile(FILE* out, const char* tiffPath, const char* postScriptPath);

// A zeroed render request of the page into `path` with the format letter
// and colour device, at 72 dpi.
RenderRequest epsFileRequest(FPPage* page, const char* path, int formatLetter, int device);

// The colour device of a preview or picture render for a colour format
// (1: 99, 2: 101, 3: 100, 4: 5, 5: 211), 0 for another.
int epsPreviewDevice(int colourFormat);

// Prepares the page's display list as a render prepares it (shadings
// expanded into their steps) with the colour device of the picture's
// colour format (1 to 5). 0, or the preparation's error.
int epsPrepareDisplayList(FPPage* page, const char* fontsFolder, int colourFormat);

// The nodes an area's EPS holds: the page's nodes whose box meets the area,
// every save and restore, every clipping path; text only with `withText`.
// A new array (freed by the caller with free) and its count, or null with
// the count 0 (error set when the page cannot be read).
VisObj** epsCollectAreaNodes(FPPage* page, const FPRect* area, int withText, int32_t* countOut);

// An area of the page as an EPS file at `outputPath`, written beside it and
// put in place only when complete: the display list prepared, the area's
// nodes collected and written with the preview of `colourFormat`; text is
// left out without `withText`. 0, or the errors above.
int epsExportPageArea(FPPage* page, const FPRect* area, const char* fontsFolder, int colourFormat, int withText,
                      const char* outputPath);
