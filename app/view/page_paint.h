#pragma once
// Painting the page view: the page centred in the window with workspace
// bands around it, the damaged part of the page rendered through the window
// device, and the render request that describes one such render. The
// window class and the probe paint through the same calls.
#include <string>

#include "render/context/render_request.h"
#include "view/page_picture.h"
#include "view/page_view_model.h"

// The render request of a window render of `area` (in the page's own,
// unturned space) at `zoom` into `width` x `height` window pixels: device
// callbacks for the page's rotation, 72 dpi, width and height swapped for
// quarter turns, a band budget of max(1, trunc(width x height x 4 / 1024 +
// 1)) KB, text greeked below 7 pixels and smoothed up to 60.
RenderRequest buildRenderRequest(FPDoc* document, FPPage* page, const FPRect* area, float width, float height,
                                 const char* fontsFolder, bool greyBoxPictures, float zoom);

// What a paint draws from.
struct PagePaintSource {
  FPDoc* document;
  FPPage* page;  // null: nothing to show
  const char* fontsFolder;
  bool greyBoxPictures;
};

// Where a paint goes: a picture whose pixel (0, 0) is view point (x, y).
struct PaintTarget {
  PagePicture* picture;
  int x, y;
};

// Paints the view rectangle `clip` (view coordinates): workspace outside
// the page, the page's part rendered on white. 0, or the render's error
// code with its message in `*message` (the picture keeps what was drawn).
int paintPageView(const PageViewModel& view, const PagePaintSource& source, ViewRect clip, PaintTarget target,
                  std::string* message);

// The page's part of `clip` (view coordinates) rendered into the target.
int RenderPage(const PageViewModel& view, const PagePaintSource& source, ViewRect clip, PaintTarget target);

// The upright crop box of a page, as the view shows it.
FPRect uprightCropBox(FPPage* page);

// The upright crop boxes of a document's pages, for the view's model.
PageViewModel::PageBoxes documentPageBoxes(FPDoc* document);
