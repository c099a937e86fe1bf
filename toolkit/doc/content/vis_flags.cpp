/*
 * Answers questions about a node from its common fields and, where the kind matters, from the
 * fields of its own record. Galleys are the special case: reading hidden or locked and setting the
 * line width go through the galley services. Changing a lock also climbs the formParent links
 * through markFormsModified, so that the forms around the node are marked as changed.
 */
#include "doc/content/vis_flags.h"

#include <cstdio>
#include <cstdlib>

#include "doc/model/galley_services.h"
#include "fonts/font/font.h"

namespace {

// Indexed by kind, so the order must follow the kVis constants; slot 0 stays null and
// fpVisKindName does not read it.
constexpr const char* kKindNames[kVisKindCount] = {
    nullptr, "Text", "Path", "Image", "GSave", "GRestore", "InlineImage", "FormStart", "FormEnd",
    "BDC", "BMC", "MP", "DP", "EMC", "WidgetStart", "WidgetEnd", "TextGalley",
};

bool isImage(const VisObj* node) { return node->kind == kVisImage || node->kind == kVisInlineImage; }

bool paintsVisibly(int code) {
  switch (code) {
    case kPaintFillStroke:
    case kPaintEOFillStroke:
    case kPaintFill:
    case kPaintEOFill:
    case kPaintNone:
    case kPaintStroke: return true;
    // The range takes in the clipping codes, so a path that only clips counts as visual too.
    default: return code >= kPaintShading && code <= kPaintGradientEOFill;
  }
}

}  // namespace

int fpVisGetType(const VisObj* node) { return node ? node->kind : 0; }

const char* fpVisKindName(const VisObj* node) {
  if (!node) return "***NULL PTR***";
  if (node->kind >= kVisText && node->kind < kVisKindCount) return kKindNames[node->kind];
  static char unknown[32];
  std::snprintf(unknown, sizeof unknown, "Unknown: %d", node->kind);
  return unknown;
}

FPRect* fpVisGetBBox(VisObj* node) { return node ? &node->bbox : nullptr; }
FPQuad* fpVisGetQuad(VisObj* node) { return node ? &node->quad : nullptr; }

FPRect* fpVisGetClipBBox(const VisObj* node) {
  // Points into the clip node, so a change made through it alters the box for every node clipped
  // by that path.
  return node && node->clipParent ? &node->clipParent->bbox : nullptr;
}

FPMatrix* fpVisGetMatrix(VisObj* node) {
  if (!node) return nullptr;
  switch (node->kind) {
    case kVisText: return &fpVisText(node)->textMatrix;
    case kVisPath: return &fpVisPath(node)->ctm;
    case kVisImage:
    case kVisInlineImage: return &fpVisImage(node)->info.ctm;
    case kVisTextGalley: return &fpVisGalley(node)->galleyMatrix;
    default: return nullptr;
  }
}

int fpVisIsExcluded(const VisObj* node) {
  if (!node) return 0;
  if (node->excluded) return 1;
  return node->kind == kVisText && (fpVisText(node)->textFlags & kTextInvisible) ? 1 : 0;
}

void fpVisSetExcluded(VisObj* node, int flag) {
  // Only the low byte is kept, so a flag of 256 would store 0.
  if (node) node->excluded = static_cast<uint8_t>(flag);
}

int fpVisIsHidden(const VisObj* node) {
  if (!node) return 0;
  if (node->kind == kVisTextGalley) {
    VisObj* first = fpGalleyFirstChar(node);
    return first ? first->hidden : 1;
  }
  return node->hidden;
}

void fpVisSetHidden(VisObj* node, int flag) {
  if (node) node->hidden = static_cast<uint8_t>(flag);
}

void fpVisSetLocked(VisObj* node, int flag) {
  // Compared after the cut to a byte, as it is stored; an unchanged lock returns here and leaves
  // the forms unmarked.
  if (!node || node->locked == static_cast<uint8_t>(flag)) return;
  node->locked = static_cast<uint8_t>(flag);
  markFormsModified(node);
}

int fpVisIsLocked(const VisObj* node) {
  if (!node) return 0;
  if (node->kind == kVisTextGalley) return fpGalleyIsLocked(node);
  return node->locked;
}

int fpVisIsVisual(const VisObj* node) {
  if (!node) return 0;
  if (node->kind == kVisText || isImage(node)) return 1;
  return node->kind == kVisPath && paintsVisibly(fpVisPath(node)->paintCode) ? 1 : 0;
}

int fpVisIsMarkedContent(const VisObj* node) {
  return node && node->kind >= kVisBDC && node->kind <= kVisEMC ? 1 : 0;
}

int fpVisIsControlText(const VisObj* node) {
  return node && node->kind == kVisText && fpFontIsControl(fpVisText(node)->font) ? 1 : 0;
}

int fpVisHasImageStrips(const VisObj* node) {
  return node && isImage(node) && fpVisImage(node)->nextStrip ? 1 : 0;
}

void fpVisSetLineWidth(FPPage* page, VisObj* node, float width, float secondWidth) {
  if (!node) return;
  if (node->kind == kVisText) {
    fpVisText(node)->lineWidth = width;
  } else if (node->kind == kVisPath) {
    fpVisPath(node)->lineWidth = width;
    fpVisPath(node)->setLineWidth = secondWidth;
  } else if (node->kind == kVisTextGalley) {
    fpGalleySetLineWidth(page, node, width, secondWidth);
  }
}

float fpVisGetLineWidth(const VisObj* node) {
  if (!node) return 0;
  if (node->kind == kVisText) return fpVisText(node)->lineWidth;
  if (node->kind == kVisPath) return fpVisPath(node)->lineWidth;
  return 0;
}

VisObj* markFormsModified(VisObj* node) {
  VisObj* parent = node ? node->formParent : nullptr;
  // Climbs through an unbroken chain of FormStarts: for a node in an inner form inside an outer
  // one, both get the mark, and null comes back if the outer form has no parent.
  while (parent && parent->kind == kVisFormStart) {
    fpVisForm(parent)->modified = 1;
    parent = parent->formParent;
  }
  return parent;
}

VisObj* fpVisListFreeImageData(VisObj* first) {
  for (VisObj* n = first; n; n = n->next) {
    if (!isImage(n)) continue;
    // Strips joined to an image have left the list but keep their own
    // samples; an inline image's bytes belong to the document's chain.
    for (VisObj* strip = n; strip; strip = fpVisImage(strip)->nextStrip) {
      VisImage* image = fpVisImage(strip);
      // An inline image is passed over, yet its strips are still visited; a length of 0 means
      // there is nothing to free, so the pointer stays untouched.
      if (strip->kind != kVisImage || image->dataLength == 0) continue;
      std::free(image->data);
      // Both fields are cleared, so a second walk finds length 0 and does not free the samples
      // again.
      image->data = nullptr;
      image->dataLength = 0;
    }
  }
  return nullptr;
}
