/*
 * Draws one image node by setting up a sampler, holding its samples, drawing the rows its quad
 * covers and freeing the sampler.
 */
#include "render/image/image_draw.h"

#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/geometry/matrix.h"
#include "render/image/image_rows.h"
#include "render/image/image_sampler.h"

bool calcImageInverseMatrix(FPMatrix* inverse, const FPMatrix* imageMatrix) {
  if (calcInverseMatrix(inverse, imageMatrix) == 0) return true;
  // A singular matrix only means that nothing is drawn, so its error must not linger.
  trvClearError();
  return false;
}

int renderImageWhole(RendStruct* context, const FPQuad* quad, VisObj* node, const FPMatrix* inverse) {
  ImageSampler sampler;
  if (int rc = imageSamplerSetUp(context, &sampler, node, inverse)) return rc;
  // From here a failure must still reach imageSamplerFree; a failed set-up has already freed
  // itself.
  int rc = imageSamplerHold(context, &sampler);
  if (!rc) rc = imageDrawRows(context, &sampler, imageQuadRows(context, quad), !context->glyphOutlineMode);
  if (sampler.dataShort) trvTrace("Image data exhausted: the rest of the image is drawn from zeros\n");
  imageSamplerFree(context, &sampler);
  return rc;
}
