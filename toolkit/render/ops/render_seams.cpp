#include "render/ops/render_seams.h"

#include "core/base/error_status.h"
#include "doc/content/text_node.h"
#include "render/ops/render_clip.h"

namespace {

int notYet(const char* what) { return trvSetError(kErrNotAvailable, "%s is not available yet", what); }

}  // namespace

int renderSeamCurve() { return notYet("Drawing curves"); }
int renderSeamFillPolygon() { return notYet("Filling polygons"); }
int renderSeamFillCircle() { return notYet("Filling circles"); }
int renderSeamThinLine() { return notYet("Stroking thin lines"); }
int renderSeamWideLine() { return notYet("Stroking wide lines"); }
int renderSeamImage() { return notYet("Drawing images"); }
int renderSeamOutlinePath() { return notYet("Drawing glyph and pattern outlines"); }
int renderSeamPatternSelect() { return notYet("Painting with patterns and shadings"); }

int renderSeamTextNode(const VisObj* node) {
  if ((fpVisText(node)->renderMode & kTextModeMask) == kTextModeInvisible) return 0;
  return notYet("Drawing text");
}

int renderSeamTextClipRun(RendStruct* context) {
  renderClipMakeEmpty(context);
  context->clipMap1InSync = 0;
  return notYet("Clipping to text");
}
