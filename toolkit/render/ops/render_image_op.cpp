#include "render/ops/render_image_op.h"

#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/geometry/transform.h"
#include "render/image/image_draw.h"
#include "render/ops/render_clip.h"

int renderGreyBox(RendStruct* context, const FPQuad* quad) {
  RasterPoint points[4];
  for (int i = 0; i < 4; ++i)
    points[i] = {quad->p[i].x * context->xScale + 0.5f, quad->p[i].y * context->yScale + 0.5f, 0, 0};
  FPColour grey = {};
  grey.space = kSpaceDeviceRGB;
  grey.count = 3;
  grey.comps[0] = grey.comps[1] = grey.comps[2] = 150;
  return context->ops.fillPoly(context, points, 4, &grey, 0);
}

namespace {

// An image that cannot be drawn (samples of a layout not drawn, too large,
// data that gives nothing, memory for its samples) is left out and the
// page drawn; colour errors end the render.
int settleImage(int rc) {
  if (rc != kErrInvalidImage && rc != kErrLimitCheck && rc != kErrOutOfMemory) return rc;
  trvTrace("Image not drawn: %s\n", trvGetErrorMsg());
  trvClearError();
  return 0;
}

}  // namespace

int renderImageOp(RendStruct* context, const FPQuad* quad, VisObj* node, FPImageInfo* info) {
  if (!context->band) return trvSetError(kErrDoesNotExist, "render offscreen is NULL");
  if (!context->glyphOutlineMode) {
    FPRect box;
    fpQuadBounds(&box, quad);
    if (!renderBoxVisible(context, quad) || !renderBoxInBand(context, &box)) return 0;
    if (context->greyBoxPictures) return renderGreyBox(context, quad);
  }
  FPMatrix inverse;
  if (!calcImageInverseMatrix(&inverse, &info->ctm)) return 0;  // a singular matrix draws nothing
  return settleImage(renderImageWhole(context, quad, node, &inverse));
}
