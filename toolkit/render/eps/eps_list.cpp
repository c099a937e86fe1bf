// Node chains: the page's nodes, a pattern cell's and a glyph procedure's,
// each written on a graphics-state stack of its own.
#include <cmath>
#include <limits>

#include "doc/content/gstate.h"
#include "doc/content/vis_flags.h"
#include "render/eps/eps_internal.h"

namespace {

// Nothing is known of the state a chain starts in: the first setting of
// each kind is always written.
EpsGState unknownState() {
  EpsGState state = {};
  state.lineWidth = state.flatness = state.miterLimit = std::numeric_limits<float>::quiet_NaN();
  state.lineJoin = state.lineCap = -1;
  return state;
}

// In clip-path mode the page's own chain draws the picture's image alone
// (its clips go into the path resources); saves and restores always keep
// the stack balanced.
bool passedOver(const EpsContext* eps, const VisObj* node) {
  if (node->kind == kVisGSave || node->kind == kVisGRestore) return false;
  if (fpVisIsExcluded(node) || fpVisIsHidden(node)) return true;
  return eps->clipNode && eps->nesting == 0 && node != eps->clipNode;
}

}  // namespace

int epsWriteNode(EpsContext* eps, VisObj* node) {
  if (passedOver(eps, node)) return 0;
  eps->currentNode = node;
  switch (node->kind) {
    case kVisText: return epsWriteText(eps, node);
    case kVisPath:
      // In clip-path mode the picture's clips go into its path resources.
      if (eps->clipPathMode && fpVisPath(node)->paintCode >= kPaintClip &&
          fpVisPath(node)->paintCode <= kPaintGradientEOFillStroke)
        return 0;
      return epsWritePath(eps, node);
    case kVisImage:
    case kVisInlineImage: return epsWriteImage(eps, node);
    case kVisGSave: return epsSave(eps);
    case kVisGRestore: return epsRestore(eps);
    default: return 0;
  }
}

// A page starts with PostScript's miter limit, which is the default's: it
// is written only for content that sets another.
void epsStartPage(EpsContext* eps) {
  EpsGState start = unknownState();
  start.miterLimit = kDefaultMiterLimit;
  epsStackReset(eps, start);
}

int epsWriteDisplayList(EpsContext* eps, VisObj* first, int glyphMode) {
  std::vector<EpsGState> stack = std::move(eps->stack);
  const int top = eps->top, wasGlyphMode = eps->glyphMode;
  VisObj* const current = eps->currentNode;
  epsStackReset(eps, unknownState());
  eps->glyphMode = glyphMode;
  ++eps->nesting;
  int rc = 0;
  for (VisObj* node = first; node && rc == 0; node = node->next) rc = epsWriteNode(eps, node);
  while (rc == 0 && eps->top > 0) rc = epsRestore(eps);
  --eps->nesting;
  eps->stack = std::move(stack);
  eps->top = top;
  eps->glyphMode = wasGlyphMode;
  eps->currentNode = current;
  return rc;
}
