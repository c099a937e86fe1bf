/*
 * Reads and changes how path and text nodes are filled and stroked. Setting a colour stores it in
 * the node, converted if its space differs, and moves the path's paint code or the text's render
 * mode to a matching value. The setters then mark the enclosing forms and the page as changed,
 * while the remove operations take no page and mark only the forms. The plain put functions copy a
 * colour without touching modes or change marks.
 */
#include "doc/content/vis_paint.h"

#include "doc/colour/colour_families.h"
#include "doc/model/galley_services.h"
#include "doc/page/page_state.h"
#include "doc/content/path_node.h"
#include "doc/content/text_node.h"
#include "doc/content/vis_flags.h"

namespace {

bool isPath(const VisObj* node) { return node && node->kind == kVisPath; }

// Text the set and remove operations change: not the control font's.
bool isPlainText(const VisObj* node) { return node && node->kind == kVisText && !fpVisIsControlText(node); }

// Replaces the low four bits and keeps bit 4: 0x12 with mode 0 becomes 0x10. The other high bits
// are dropped.
void setMode(VisText* text, int mode) {
  text->renderMode = static_cast<uint8_t>((text->renderMode & 0x10) | mode);
}

int textMode(const VisObj* node) { return fpVisText(node)->renderMode & 0x0F; }

// A colour of the target's kind replaces it; another is converted into the
// target's colour space.
void putColour(FPPage* page, FPColour* target, const FPColour* colour, const FPColour* reference) {
  // `reference` is the node's other colour, the stroke when the fill is set and the reverse; it is
  // used only for a conversion.
  if (target->space == colour->space) {
    *target = *colour;
  } else {
    fpColourPutConverted(page, target, colour, reference);
  }
}

void markChanged(FPPage* page, VisObj* node) {
  markFormsModified(node);
  fpPageSetModified(page);
}

// Codes not listed, including stroke-only and paint-nothing, count as even-odd when a fill is
// added.
bool usesNonzeroRule(int code) {
  return code == kPaintFillStroke || code == kPaintFill || code == kPaintClip || code == kPaintGradientFillStroke ||
         code == kPaintGradientFill;
}

FPColour* sharedGray() {
  // One record serves both getters, so a later call for another unsuitable node wipes whatever a
  // caller wrote into it, and two results must not be expected to differ.
  static FPColour gray;
  gray = FPColour{};
  gray.space = kSpaceDeviceGray;
  return &gray;
}

}  // namespace

FPColour* fpVisGetFillColour(VisObj* node) {
  if (isPath(node)) return &fpVisPath(node)->fill;
  if (node && node->kind == kVisText) return &fpVisText(node)->fill;
  return sharedGray();
}

FPColour* fpVisGetStrokeColour(VisObj* node) {
  if (isPath(node)) return &fpVisPath(node)->stroke;
  if (node && node->kind == kVisText) return &fpVisText(node)->stroke;
  return sharedGray();
}

// Unlike fpVisSetFillColour, this also reaches control-font text and never makes a node start
// filling.
void fpVisPutFillColour(VisObj* node, const FPColour* colour) {
  if (!node || !colour) return;
  if (node->kind == kVisPath) fpVisPath(node)->fill = *colour;
  if (node->kind == kVisText) fpVisText(node)->fill = *colour;
  if (node->kind == kVisTextGalley) fpGalleySetTextColour(node, colour, 255, 1);
}

void fpVisPutStrokeColour(VisObj* node, const FPColour* colour) {
  if (!node || !colour) return;
  if (node->kind == kVisPath) fpVisPath(node)->stroke = *colour;
  if (node->kind == kVisText) fpVisText(node)->stroke = *colour;
  if (node->kind == kVisTextGalley) fpGalleySetTextColour(node, colour, 255, 0);
}

void fpVisSetFillColour(FPPage* page, VisObj* node, const FPColour* colour, int add) {
  if (!colour) return;
  if (isPath(node)) {
    VisPath* path = fpVisPath(node);
    putColour(page, &path->fill, colour, &path->stroke);
    // The old code is kept because it decides the fill rule of the new one. With `add`, a gradient
    // code turns into a plain one: a stroked gradient fill under the nonzero rule becomes
    // kPaintFillStroke.
    int code = path->paintCode;
    if (add) {
      bool nonzero = usesNonzeroRule(code);
      if (fpPathIsStroked(node, 1)) {
        path->paintCode = nonzero ? kPaintFillStroke : kPaintEOFillStroke;
      } else {
        path->paintCode = nonzero ? kPaintFill : kPaintEOFill;
      }
    } else if (code == kPaintStroke) {
      path->paintCode = kPaintEOFillStroke;
    }
    markChanged(page, node);
  } else if (isPlainText(node)) {
    VisText* text = fpVisText(node);
    putColour(page, &text->fill, colour, &text->stroke);
    if (add) {
      setMode(text, fpTextIsStroked(node) ? 2 : 0);
    } else if (textMode(node) == 1) {
      setMode(text, 2);
    }
    markChanged(page, node);
  }
}

void fpVisSetStrokeColour(FPPage* page, VisObj* node, const FPColour* colour) {
  if (!colour) return;
  if (isPath(node)) {
    VisPath* path = fpVisPath(node);
    switch (path->paintCode) {
      case kPaintEOFill: path->paintCode = kPaintEOFillStroke; break;
      case kPaintFill: path->paintCode = kPaintFillStroke; break;
      case kPaintGradientEOFill: path->paintCode = kPaintGradientEOFillStroke; break;
      case kPaintGradientFill: path->paintCode = kPaintGradientFillStroke; break;
      default:
        // A path that already strokes along with a fill keeps its code, as does a clipping one;
        // only its stroke colour changes.
        if (!fpPathFillsOrClips(node)) path->paintCode = kPaintStroke;
        break;
    }
    putColour(page, &path->stroke, colour, &path->fill);
    markChanged(page, node);
  } else if (isPlainText(node)) {
    VisText* text = fpVisText(node);
    // Whether the text fills is read from the old mode, before setMode overwrites it.
    setMode(text, fpTextIsFilled(node) ? 2 : 1);
    putColour(page, &text->stroke, colour, &text->fill);
    markChanged(page, node);
  }
}

void fpVisRemoveFill(VisObj* node) {
  if (isPath(node)) {
    // The fill rule is not remembered: a fill added again later to the stroke-only path is
    // even-odd.
    fpVisPath(node)->paintCode = fpPathIsStroked(node, 1) ? kPaintStroke : kPaintNone;
    markFormsModified(node);
  } else if (isPlainText(node)) {
    setMode(fpVisText(node), fpTextIsStroked(node) ? 1 : 3);
    markFormsModified(node);
  }
}

void fpVisRemoveStroke(VisObj* node) {
  if (isPath(node)) {
    // A reference into the node, so each assignment below changes the path at once; the stroke
    // test has to come first.
    int16_t& code = fpVisPath(node)->paintCode;
    if (fpPathIsStroked(node, 1)) {
      switch (code) {
        case kPaintEOFillStroke: code = kPaintEOFill; break;
        case kPaintGradientFillStroke: code = kPaintGradientFill; break;
        case kPaintGradientEOFillStroke: code = kPaintGradientEOFill; break;
        // Takes in the stroke-only code too, so such a path ends up filled instead of
        // disappearing.
        default: code = kPaintFill; break;
      }
    } else if (!fpPathFillsOrClips(node)) {
      code = kPaintNone;
    }
    markFormsModified(node);
  } else if (isPlainText(node)) {
    VisText* text = fpVisText(node);
    if (fpTextIsStroked(node)) {
      // Mode 6 fills, strokes and clips; going to 4 drops the stroke and keeps the text in the
      // clip.
      setMode(text, textMode(node) == 6 ? 4 : 0);
    } else if (!fpTextIsFilled(node)) {
      setMode(text, 3);
    }
    markFormsModified(node);
  }
}

int fpVisHasFill(const VisObj* node) {
  if (!node) return 0;
  if (node->kind == kVisText) return fpTextIsFilled(node);
  if (node->kind == kVisPath) return fpPathFills(node);
  return node->kind == kVisTextGalley ? 1 : 0;
}

int fpVisHasPaintedFill(const VisObj* node) {
  // Only paths are judged differently here; text and galleys get the same answer as from
  // fpVisHasFill.
  if (isPath(node)) return fpPathFillsOnly(node);
  return fpVisHasFill(node);
}

int fpVisHasStroke(const VisObj* node) {
  if (!node) return 0;
  if (node->kind == kVisText) return fpTextIsStroked(node);
  // The 1 makes gradient fills that also stroke count as stroked.
  if (node->kind == kVisPath) return fpPathIsStroked(node, 1);
  return node->kind == kVisTextGalley ? 1 : 0;
}
