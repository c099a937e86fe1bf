// Rendering a page into an image file: the render context, the band loop
// and the sink that writes the bands.
#include <cmath>
#include <cstdlib>

#include "core/base/alloc.h"

#include "core/base/error_status.h"
#include "core/base/path_utils.h"
#include "core/parser/run_budget.h"
#include "render/context/render_band.h"
#include "render/context/render_context.h"
#include "render/context/render_output.h"
#include "render/context/render_request.h"
#include "render/context/render_walker.h"
#include "render/ops/render_clip.h"
#include "render/ops/render_prepare.h"
#include "render/ops/render_undrawn.h"
#include "render/ops/render_walk.h"
#include "render/view/view_device.h"

namespace {

// The rasteriser keeps process-wide state (the dither row builder's bit
// position, the last progress percentage): one render at a time.
bool gRenderRunning = false;
// The last render put its picture in place.
bool gRenderWroteFile = false;

class RenderRunning {
 public:
  RenderRunning() { gRenderRunning = true; }
  ~RenderRunning() { gRenderRunning = false; }
  RenderRunning(const RenderRunning&) = delete;
  RenderRunning& operator=(const RenderRunning&) = delete;
};

void copyRequest(RendStruct* context, const RenderRequest* request) {
  context->page = request->page;
  context->fileRender = 1;
  context->greyBoxPictures = request->greyBoxPictures;
  context->greekingSize = request->greekingSize;
  context->smoothingLimit = request->smoothingLimit;
  context->uprightTextOnly = request->uprightTextOnly != 0;
  context->passOver = request->passOver;
  context->dpi = request->dpi ? request->dpi : 72;
  context->imageStream = request->imageStream;
  context->firstText = request->firstText;
  context->secondText = request->secondText;
  context->outputPath = request->outputPath;
  context->jpegQuality = request->jpegQuality;
  context->budget = int64_t{request->memoryBudget} * 1024;
  context->progress = request->progress;
  context->progressShare = request->progressShare;
  context->imageProgress = request->imageProgress;
}

void reportProcessing(const RendStruct* context, const RenderRequest* request) {
  char name[1024] = "";
  const char* path = request->document->fileName;
  if (path) pathSplit(nullptr, 0, name, sizeof name, path);
  // The name part keeps a '/' separator before it; the message shows the name.
  const char* shown = name[0] == '/' ? name + 1 : name;
  trvProgressMessage(context->progress, 1, "Processing %s page %d...", shown, request->page->index + 1);
}

// One band: drawn, checked and released. 0 or the band's error; a cancel
// during the walk is error 31.
int drawBand(RendStruct* context, Render* walker) {
  renderUseDeviceWriters(context);
  // What the band reads on the way (glyph procedures in glyph procedures,
  // patterns' and masks' content, font programs) shares one budget.
  if (int rc = fpRunWithBudget(walker->document, kRenderRunLimits, nullptr, [&] { return renderBand(context, walker); }))
    return rc;
  if (context->cancelled) return trvSetError(kErrUserCancel, "User cancel");
  if (!context->band) return trvSetError(kErrOutOfMemory, "Render bitmap");
  renderFreeBandMemory(context);
  return 0;
}

// The full stripes numbered from 1, then the rows left as band 0 (in
// several bands when memory made the stripes smaller on the way: a band 0
// never becomes band 1, which starts the page over).
int bandLoop(RendStruct* context, Render* walker) {
  int64_t rowsDone = 0;
  do {
    if (int rc = drawBand(context, walker)) return rc;
    rowsDone += context->bandRows;
    const bool fullStripe = context->bandNumber != 0 && rowsDone < context->fullStripeRows;
    context->bandNumber = fullStripe ? context->bandNumber + 1 : 0;
  } while (rowsDone < context->outHeight);
  return 0;
}

// What the render reports once its file is complete.
int finalStatus(const RendStruct* context, const Render* walker) {
  if (walker->parseError && !walker->page->incomplete)
    return trvSetError(walker->parseError, "An error occured when parsing the page, the page may not render correctly");
  trvClearError();
  return renderUndrawnReport(context);
}

// The walker over the request's page, prepared for the band loop.
int startWalker(RendStruct* context, const RenderRequest* request, Render** walkerOut) {
  Render* walker = renderNew(request->document, request->page, &context->ops);
  if (!walker) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfMemory, "Render");
  *walkerOut = walker;
  return renderPrepare(walker);
}

int renderWithContext(RendStruct* context, const RenderRequest* request, Render** walkerOut) {
  copyRequest(context, request);
  if (int rc = renderSelectOutput(context, request->formatLetter, request->colourDevice)) return rc;
  if (int rc = renderSelectDevice(context, request->colourDevice)) return rc;
  if (int rc = renderSetup(context, request)) return rc;
  reportProcessing(context, request);
  if (int rc = startWalker(context, request, walkerOut)) return rc;
  Render* walker = *walkerOut;
  if (int rc = bandLoop(context, walker)) {
    if (context->sink.abort) context->sink.abort(context);
    return rc;
  }
  if (int rc = context->sink.close(context)) return rc;
  gRenderWroteFile = true;
  if (context->imageProgress == 1) trvProgressMessage(context->progress, 1, "%s", "");
  return finalStatus(context, walker);
}

// --- the view: bands handed to the window device -------------------------

// Each finished band row goes to the view's row callback as 32-bit pixels
// (blue, green, red, spare), the band's rows counted from its first.
int viewSinkWrite(RendStruct* context) {
  const int32_t width = context->outWidth;
  for (int32_t row = 0; row < context->bandRows; ++row) {
    const uint8_t* in = context->band + int64_t{row} * context->rowBytes;
    uint8_t* out = context->sinkRow;
    for (int32_t x = 0; x < width; ++x, in += 3, out += 4) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = 0;
    }
    context->glyphOutput.rowBytes(context, context->sinkRow, width, 0, row);
  }
  return 0;
}

int viewSinkClose(RendStruct*) { return 0; }

// The view's context: the 24-bit band device of a file render, so that
// every band is drawn as the file render draws it, and the zoom as the
// scale. Glyphs are drawn into the band too (no glyph callbacks).
int setUpView(RendStruct* context, const RenderRequest* request) {
  copyRequest(context, request);
  context->fileRender = 0;
  context->dpi = 72;
  context->jpegQuality = 100;
  context->outputPath = "";
  context->glyphOutput = RenderDeviceCallbacks{};
  context->glyphOutput.rowBytes = request->callbacks.rowBytes;
  context->sink = RenderSink{viewSinkWrite, viewSinkClose, nullptr, 0};
  if (!(std::fabs(std::trunc(request->width)) > 0) || !(std::fabs(std::trunc(request->height)) > 0))
    return trvSetError(kErrOutOfRange, "zero height or width of output");
  if (!(request->width < kRenderMaxPixels) || !(request->height < kRenderMaxPixels))
    return trvSetError(kErrOutOfRange, "output too large (%.0f x %.0f pixels)", double{request->width},
                       double{request->height});
  if (int rc = renderSelectDevice(context, kDeviceRGB)) return rc;
  if (int rc = renderSetup(context, request)) return rc;
  if (request->zoom > 0) {
    context->xScale = context->yScale = request->zoom;
    context->outWidth = static_cast<int32_t>(request->width + 0.5f);
    context->outHeight = static_cast<int32_t>(request->height + 0.5f);
  }
  const std::size_t rowBytes = static_cast<std::size_t>(context->outWidth) * 4;
  context->sinkRow = static_cast<uint8_t*>(trvMalloc(rowBytes, "Image line Blit"));
  return context->sinkRow ? 0 : trvGetError();
}

int renderViewWithContext(RendStruct* context, const RenderRequest* request, Render** walkerOut) {
  if (int rc = setUpView(context, request)) return rc;
  trvClearError();
  if (int rc = startWalker(context, request, walkerOut)) return rc;
  Render* walker = *walkerOut;
  if (int rc = bandLoop(context, walker)) return rc;
  if (walker->parseError && !walker->page->incomplete)
    return trvSetError(walker->parseError, "An error occured when parsing the page, the page may not display correctly");
  trvClearError();
  return renderUndrawnReport(context);
}

// The preparation of the page's display list alone, at scale 1 with the
// request's colour device: no band is drawn.
int prepareWithContext(RendStruct* context, const RenderRequest* request, Render** walkerOut) {
  copyRequest(context, request);
  if (int rc = renderSelectDevice(context, request->colourDevice)) return rc;
  if (int rc = renderSetup(context, request)) return rc;
  context->xScale = context->yScale = 1.0f;
  if (int rc = startWalker(context, request, walkerOut)) return rc;
  return renderPreparePaths(context, *walkerOut);
}

// Runs one render through `body` in a new context with the one-render guard.
template <typename Body>
int runRender(const RenderRequest* request, const char* entry, Body body) {
  if (!request || !request->document || !request->page)
    return trvSetError(kErrInvalidArgument, "%s: no document or page", entry);
  if (gRenderRunning) return trvSetError(kErrNotReady, "Another render is running");
  RenderRunning running;
  RendStruct* context = renderNewContext("RENDER");
  if (!context) return trvGetError();
  Render* walker = nullptr;
  int rc = body(context, request, &walker);
  renderFreeContext(context, walker);
  return rc;
}

}  // namespace

int ripRenderToDevice(const RenderRequest* request) {
  if (request && !request->callbacks.rowBytes)
    return trvSetError(kErrInvalidArgument, "ripRenderToDevice: no device callbacks");
  return runRender(request, "ripRenderToDevice", renderViewWithContext);
}

int ripRenderPage(const RenderRequest* request) {
  // A render refused while another runs leaves the last one's answer.
  if (request && request->document && request->page && !gRenderRunning) gRenderWroteFile = false;
  return runRender(request, "ripRenderPage", renderWithContext);
}

int ripPreparePaths(const RenderRequest* request) {
  return runRender(request, "ripPreparePaths", prepareWithContext);
}

int ripRenderWroteFile() { return gRenderWroteFile ? 1 : 0; }
