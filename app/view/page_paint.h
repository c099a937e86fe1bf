#pragma once
// Painting the page view: the page centred in the window with workspace
// bands around it, the damaged part of the page rendered through the window
// device, and the render request that describes one such render. The
// window class and the probe paint through the same calls.
#include <memory>
#include <string>

#include "render/context/render_request.h"
#include "view/page_picture.h"
#include "view/page_view_model.h"

class WinDevice;

// The render request of a window render of `area` (in the page's own,
// unturned space) at `zoom` into `width` x `height` window pixels: device
// callbacks for the page's rotation, 72 dpi, width and height swapped for
// quarter turns, a band budget of max(1, trunc(width x height x 4 / 1024 +
// 1)) KB, text smoothed up to 60 pixels and drawn at every size, or with
// `greekText` as a grey bar when 7 pixels high or less.
RenderRequest buildRenderRequest(FPDoc* document, FPPage* page, const FPRect* area, float width, float height,
                                 const char* fontsFolder, bool greyBoxPictures, float zoom, bool greekText = false);

// Where a paint goes: a picture whose pixel (0, 0) is view point (x, y).
struct PaintTarget {
  PagePicture* picture;
  int x, y;
};

// Zeroes a request after its render.
void clearRenderRequest(RenderRequest* request);

// The window device of one render, attached to the target's picture with
// the clip's `left` and `top` (view coordinates) as origin; DeleteDevice
// releases its pen and destroys it.
std::unique_ptr<WinDevice> CreateDevice(const PaintTarget& target, int left, int top);
void DeleteDevice(std::unique_ptr<WinDevice>* device);

// The status text once a paint or a tool's step is done: in the article
// mode (2) while the article frame marks a bead, how to complete the
// article (by a double click, or by Escape while a thread is being
// extended); in the Hand mode (0) over a link, what the link does
// (`linkText`, empty off links: shell/page_links.h linkStatusText); else
// the idle text.
void UpdateStatusText(int mouseMode, bool beadMarked, bool extendingThread, const std::string& linkText = {});

// What a paint draws from.
struct PagePaintSource {
  FPDoc* document;
  FPPage* page;  // null: nothing to show
  const char* fontsFolder;
  bool greyBoxPictures;
  bool greekText = false;  // small text as grey bars (the preference)
  bool showChanges = false;  // changed text in the change colour (the preference)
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
