/*
 * Paints a damaged rectangle of the page view into a picture in memory. paintPageView fills the
 * workspace bands, cuts the clip down to the page and hands the rest to RenderPage, which turns it
 * into page space, lays down white paper and runs the renderer with a device and a request that
 * live for that one call. View coordinates become picture pixels by taking off the target's
 * origin, here through shifted and CreateDevice.
 */
#include "view/page_paint.h"

#include <cmath>
#include <string>

#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "doc/model/change_state.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "render/view/view_device.h"
#include "shell/commands/command_ids.h"
#include "shell/progress_callbacks.h"
#include "shell/string_table.h"
#include "view/page_frames.h"
#include "view/win_device.h"
#include "view/win_gdi.h"

namespace {

constexpr uint8_t kViewGreekingSize = 7;
constexpr uint8_t kViewSmoothingLimit = 60;
// The last change shown with "Show Changes": every change the document
// records.
constexpr int kAllChanges = 100000;

// Four bytes a pixel in KB, plus one: 800 x 600 gives 1875 + 1 = 1876. Working in double and
// clamping to 1..2^30 keeps the cast to int32_t in range.
int32_t bandBudgetKB(float width, float height) {
  const double kb = std::trunc(double{width} * height * 4 / 1024 + 1);
  return kb < 1 ? 1 : kb > 1 << 30 ? 1 << 30 : static_cast<int32_t>(kb);
}

ViewRect shifted(ViewRect r, int dx, int dy) { return {r.left - dx, r.top - dy, r.right - dx, r.bottom - dy}; }

}  // namespace

FPRect uprightCropBox(FPPage* page) {
  // Works on a copy, as the turn to upright space rewrites the box in place and must not alter the
  // page's own.
  FPRect box = *fpPageGetCropBox(page);
  QuadSpace space;
  fpPageCopyQuadSpace(page, &space);
  quadSpaceRectToUpright(&space, &box);
  return box;
}

// The request keeps the pointers it is given, so `area` and `fontsFolder` must stay alive until
// the render is over.
RenderRequest buildRenderRequest(FPDoc* document, FPPage* page, const FPRect* area, float width, float height,
                                 const char* fontsFolder, bool greyBoxPictures, float zoom, bool greekText) {
  RenderRequest request{};
  request.document = document;
  request.page = page;
  request.fontsFolder = fontsFolder;
  request.area = area;
  request.dpi = 72;
  const int rotation = page ? page->rotation : 0;
  // Rotations 1 and 3 are the quarter turns: a 300 x 200 window clip is then asked for as 200 x
  // 300 in the page's unturned space. A null page counts as unturned.
  const bool quarter = rotation == 1 || rotation == 3;
  request.width = quarter ? height : width;
  request.height = quarter ? width : height;
  request.zoom = zoom;
  request.memoryBudget = bandBudgetKB(width, height);
  request.greyBoxPictures = greyBoxPictures ? 1 : 0;
  request.greekingSize = greekText ? kViewGreekingSize : 0;
  request.smoothingLimit = kViewSmoothingLimit;
  fpRenderSetDeviceCallbacks(&request, rotation);
  return request;
}

void clearRenderRequest(RenderRequest* request) { *request = RenderRequest{}; }

std::unique_ptr<WinDevice> CreateDevice(const PaintTarget& target, int left, int top) {
  auto device = std::make_unique<WinDevice>();
  device->Attach(target.picture, left - target.x, top - target.y);
  return device;
}

void DeleteDevice(std::unique_ptr<WinDevice>* device) {
  // The pen is released while the device still exists; an empty pointer is accepted.
  if (*device) (*device)->ReleasePen();
  device->reset();
}

void UpdateStatusText(int mouseMode, bool beadMarked, bool extendingThread, const std::string& linkText) {
  // Each hint needs both its mode and its condition, so link text left over in another mode falls
  // through to the idle text.
  if (mouseMode == cmd::kModeArticle && beadMarked) {
    setStatusText(loadStringA(extendingThread ? kStrCompleteArticleByEscape : kStrCompleteArticleByClick));
    return;
  }
  if (mouseMode == cmd::kModeHand && !linkText.empty()) {
    setStatusText(linkText);
    return;
  }
  restoreStatusIdleText();
}

int RenderPage(const PageViewModel& view, const PagePaintSource& source, ViewRect clip, PaintTarget target) {
  FPRect area = view.ViewRectToPage(clip);
  QuadSpace space;
  fpPageCopyQuadSpace(source.page, &space);
  // ViewRectToPage gives upright coordinates, while the renderer wants the page's own unturned
  // space.
  quadSpaceRectToPage(&space, &area);
  std::unique_ptr<WinDevice> device = CreateDevice(target, clip.left, clip.top);
  // Set before every render, so that switching the preference off puts the range back to 0 instead
  // of leaving the last one on the document.
  fpDocSetChangeRange(source.document, 0, source.showChanges ? kAllChanges : 0);
  RenderRequest request =
      buildRenderRequest(source.document, source.page, &area, static_cast<float>(clip.right - clip.left),
                         static_cast<float>(clip.bottom - clip.top), source.fontsFolder, source.greyBoxPictures,
                         view.GetZoom(), source.greekText);
  // The paper goes down first because the page is drawn over it; filling later would wipe out the
  // render.
  fillOrFrameRect(target.picture, shifted(clip, target.x, target.y), kPaperColour, true);
  const int rc = fpRenderPage(&request);
  clearRenderRequest(&request);
  DeleteDevice(&device);
  return rc;
}

int paintPageView(const PageViewModel& view, const PagePaintSource& source, ViewRect clip, PaintTarget target,
                  std::string* message) {
  PagePicture& picture = *target.picture;
  const PageRGB workspace = rgbOfColourValue(GetSysColor(COLOR_APPWORKSPACE));
  // Without a page the whole clip becomes workspace and counts as success, with `message` left as
  // it was.
  if (!source.page || !source.document || !view.HasPage()) {
    picture.fill(shifted(clip, target.x, target.y), workspace);
    return 0;
  }
  const PageViewModel::PaintFrame frame = view.GetPaintFrame();
  // Workspace bands left and right of the page, then above and below it.
  if (frame.marginX > 0) {
    // The side bands run from view row 0 down to the clip's bottom, more than was damaged; fill
    // cuts them to the picture.
    picture.fill(shifted({0, 0, frame.marginX, clip.bottom}, target.x, target.y), workspace);
    picture.fill(shifted({frame.page.right, 0, clip.right, clip.bottom}, target.x, target.y), workspace);
  }
  if (frame.marginY > 0) {
    picture.fill(shifted({clip.left, 0, clip.right, frame.marginY}, target.x, target.y), workspace);
    picture.fill(shifted({clip.left, frame.page.bottom, clip.right, clip.bottom}, target.x, target.y), workspace);
  }
  const ViewRect part = intersectRects(clip, frame.page);
  // A clip that touches only workspace ends here, without starting a render.
  if (part.empty()) return 0;
  const int rc = RenderPage(view, source, part, target);
  if (rc && message) *message = trvGetErrorMsg();
  return rc;
}

// The returned function holds the bare document pointer and must not be called after the document
// is gone. Each page is released once its box is copied out, and an index without a page yields an
// all-zero box.
PageViewModel::PageBoxes documentPageBoxes(FPDoc* document) {
  return [document](int index) {
    FPPage* page = fpDocGetPage(document, index);
    if (!page) return FPRect{};
    const FPRect box = uprightCropBox(page);
    fpPageRelease(page);
    return box;
  };
}
