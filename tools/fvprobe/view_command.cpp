// fvprobe view: a page as the page view shows it in a window of a given
// size, painted by the view's own code into a picture file.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "render/files/pic_info.h"
#include "view/page_paint.h"
#include "view/win_device.h"

namespace {

struct ViewArgs {
  const char* out = nullptr;
  int page = 1;
  float zoom = 0;    // 0: by the fit mode
  int fit = kFitWidth;
  int rotate = -1;   // degrees; -1: the page's own
  int width = 1024, height = 768;
};

// The whole text must be one number above zero, so "1.5x" is refused. Zero is refused too, because
// a zoom of 0 means the fit mode.
bool parseFloat(const char* text, float* value) {
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, *value);
  return error == std::errc() && stop == end && *value > 0;
}

// Takes the end as well as the start, so that parseSize can read a number that stops at the "x". A
// number below the limit is stored before it is refused, so the value must not be used after
// false.
bool parseInt(const char* text, const char* end, int low, int* value) {
  auto [stop, error] = std::from_chars(text, end, *value);
  return error == std::errc() && stop == end && *value >= low;
}

// Splits at the first "x": "800x600" gives a width of 800 and a height of 600, while "800x" fails
// on its empty second half.
bool parseSize(const char* text, ViewArgs* args) {
  const char* x = std::strchr(text, 'x');
  return x && parseInt(text, x, 1, &args->width) && parseInt(x + 1, text + std::strlen(text), 1, &args->height);
}

bool parseFit(const char* text, ViewArgs* args) {
  // setUpView looks at the zoom first, so without this a --fit given after --zoom would have no
  // effect.
  args->zoom = 0;
  if (std::strcmp(text, "page") == 0) args->fit = kFitInWindow;
  else if (std::strcmp(text, "width") == 0) args->fit = kFitWidth;
  else return false;
  return true;
}

bool parseRotate(const char* text, ViewArgs* args) {
  // Leaves 0, 90, 180 and 270. A typed -1 is refused, so that value keeps its meaning of no
  // rotation given.
  return parseInt(text, text + std::strlen(text), 0, &args->rotate) && args->rotate <= 270 && args->rotate % 90 == 0;
}

bool parseViewArgs(const DocArgs& doc, ViewArgs* args) {
  std::vector<const char*> positional;
  const bool parsed = splitProbeOptions(doc.rest, &positional, [args](const char* word, const char* value) {
    return std::strcmp(word, "--page") == 0     ? parseInt(value, value + std::strlen(value), 1, &args->page)
           : std::strcmp(word, "--zoom") == 0   ? parseFloat(value, &args->zoom)
           : std::strcmp(word, "--fit") == 0    ? parseFit(value, args)
           : std::strcmp(word, "--rotate") == 0 ? parseRotate(value, args)
           : std::strcmp(word, "--size") == 0   ? parseSize(value, args)
                                                : false;
  });
  if (!parsed) return false;
  if (positional.size() != 1) return false;
  args->out = positional[0];
  return true;
}

// Writes the picture row by row and returns 0 or an error code. Once made, the stream is ended on
// each path by one call, abort after a failure or close at the end.
int writePng(const PagePicture& picture, const char* path) {
  PicInfo* stream = imageStreamCreate(kPicPNG, path);
  if (!stream) return trvGetError();
  if (int rc = stream->open(stream, picture.width(), picture.height(), 72, nullptr, nullptr, 4)) {
    stream->abort(stream);
    return rc;
  }
  // Three bytes a pixel and no padding between rows: at a width of 1024 a row is 3072 bytes, and
  // row 2 starts at byte 6144.
  std::vector<uint8_t> row(std::size_t(picture.width()) * 3);
  for (int y = 0; y < picture.height(); ++y) {
    std::memcpy(row.data(), picture.rgb().data() + std::size_t(y) * row.size(), row.size());
    if (int rc = stream->writeRow(stream, row.data())) {
      stream->abort(stream);
      return rc;
    }
  }
  return stream->close(stream);
}

// The window's size and the page come before the zoom, since a fit is worked out from both, and
// the scroll sizes come after it, since they depend on the zoom.
void setUpView(PageViewModel* view, FPDoc* doc, const ViewArgs& args) {
  view->SetClientSize(args.width, args.height);
  view->SetDocument(doc->pageCount, documentPageBoxes(doc));
  view->LoadPage(args.page - 1);
  if (args.zoom > 0) view->SetZoom(args.zoom, kFitExplicit);
  else view->ApplyZoom(view->GetZoom(), args.fit, nullptr);
  view->UpdateScrollSizes();
  view->ScrollToPosition(0, 0);
}

}  // namespace

int probeView(int argc, char** argv) {
  DocArgs docArgs;
  ViewArgs args;
  if (!parseDocArgs(argc, argv, &docArgs) || !parseViewArgs(docArgs, &args)) return probeUsage();
  ProbeDocument doc(docArgs);
  if (doc.failed()) return doc.failed();
  // The page count is known only once the document is open, so this cannot be tested with the
  // other arguments.
  if (args.page > doc->pageCount) {
    trvSetError(kErrOutOfRange, "the document has %d pages", doc->pageCount);
    return probeFail(docArgs.file);
  }
  FPPage* page = fpDocGetPage(doc.get(), args.page - 1);
  if (!page) return probeFail(docArgs.file);
  // Done before setUpView takes the page boxes from the document. With no --rotate the page keeps
  // its own rotation.
  if (args.rotate >= 0 && fpPageSetRotation(page, args.rotate)) {
    fpPageRelease(page);
    return probeFail(docArgs.file);
  }
  winRegisterDevice();
  PageViewModel view;
  setUpView(&view, doc.get(), args);
  PagePicture picture(args.width, args.height);
  const PagePaintSource source = {doc.get(), page, nullptr, false};
  std::string message;
  int rc = paintPageView(view, source, {0, 0, args.width, args.height}, {&picture, 0, 0}, &message);
  // Read while the page is still held, for the line printed after its release. The rotation counts
  // quarter turns: 3 is 270 degrees.
  const int degrees = page->rotation * 90;
  fpPageRelease(page);
  // kErrNotAvailable does not stop here: the picture is still written and described, and the
  // command fails at its end. Other errors leave no picture.
  if (rc && rc != kErrNotAvailable) return probeFail(args.out);
  if (writePng(picture, args.out)) return probeFail(args.out);
  const ViewRect r = view.GetPaintFrame().page;
  std::printf("page %d: %dx%d zoom=%g fit=%d rotate=%d page=[%d %d %d %d] %s\n", args.page, args.width, args.height,
              static_cast<double>(view.GetZoom()), view.GetFitMode(), degrees,
              r.left, r.top, r.right, r.bottom, args.out);
  return rc ? probeFail(args.out) : 0;
}
