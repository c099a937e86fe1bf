/*
 * Prepares a page by running a one-pixel render for its side effects, the pixel itself being of no
 * interest.
 */
#include "edit/engine/edit_prepare.h"

#include "core/base/error_status.h"
#include "render/context/render_request.h"

int fpEditPreparePage(FPDoc* doc, FPPage* page, const char* scratchPath) {
  RenderRequest request = {};
  request.document = doc;
  request.page = page;
  request.outputPath = scratchPath;
  request.formatLetter = kRenderFormatRaw;
  request.colourDevice = kDeviceGrey;
  request.width = request.height = 1;
  // A one-pixel render needs next to nothing.
  request.memoryBudget = 500;
  // Drops any error left by earlier work, so that it is not mistaken for one of this render.
  trvClearError();
  return ripRenderPage(&request);
}
