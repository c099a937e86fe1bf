#include "render/ops/render_image_op.h"

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/geometry/transform.h"
#include "render/ops/render_clip.h"
#include "render/ops/render_seams.h"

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

int renderImageOp(RendStruct* context, const FPQuad* quad, VisObj*, FPImageInfo* info) {
  if (!context->band) return trvSetError(kErrDoesNotExist, "render offscreen is NULL");
  if (!context->glyphOutlineMode) {
    FPRect box;
    fpQuadBounds(&box, quad);
    if (!renderBoxVisible(context, quad) || !renderBoxInBand(context, &box)) return 0;
    if (context->greyBoxPictures) return renderGreyBox(context, quad);
  }
  FPMatrix inverse;
  if (calcInverseMatrix(&inverse, &info->ctm) != 0) {
    trvClearError();
    return 0;  // a singular matrix draws nothing
  }
  return renderSeamImage();
}
