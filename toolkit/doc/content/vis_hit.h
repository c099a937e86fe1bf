#pragma once
// Point and rectangle hit tests on display-list nodes, in page space.
// A null node, point or rectangle answers 0.
#include "core/geometry/geometry_types.h"
#include "doc/content/vis_obj.h"

// Text and images: the point lies in the node's box and passes
// fpVisHitTestMatrix; paths: fpPathHitTest; galleys: the point lies in the
// box; other kinds 0.
int fpVisHitTest(const VisObj* node, const FPPoint* point);

// Tests the point in the node's own space (text matrix, path CTM or image
// CTM; other kinds and a matrix that cannot be inverted answer 0): it must
// lie in the quad's box there, edges included. A box no taller (wider) than
// two page units seen in that space is first grown by four such units on
// each side, so that thin lines and images stay hittable.
int fpVisHitTestMatrix(const VisObj* node, const FPPoint* point);

// The node's box meets the rectangle (overlap or touch); a clipping text
// (render mode 7) also when a text node of its clip run next to it does.
int fpVisIntersectsRect(const VisObj* node, const FPRect* rect);

// 0 when the box does not meet the rectangle, 1 when it lies inside it
// (0.1 to spare); otherwise text and images answer fpVisRectMeetsClips,
// paths fpPathInRect, other kinds 0.
int fpVisInRect(const VisObj* node, const FPRect* rect);

// The rectangle meets the node's box and the box of every clipping path up
// its clipParent chain.
int fpVisRectMeetsClips(const VisObj* node, const FPRect* rect);
