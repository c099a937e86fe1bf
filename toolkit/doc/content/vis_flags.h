#pragma once
// Reading and setting the common fields and flags of display-list nodes.
// A null node gives 0 or null and changes nothing.
#include "core/geometry/geometry_types.h"
#include "doc/content/vis_obj.h"

struct FPPage;

// The kind; 0 for null.
int fpVisGetType(const VisObj* node);

// "Text", "Path", ... "TextGalley" by kind; "Unknown: %d" (one shared
// buffer, valid until the next such call) for another kind; "***NULL PTR***"
// for null.
const char* fpVisKindName(const VisObj* node);

FPRect* fpVisGetBBox(VisObj* node);
FPQuad* fpVisGetQuad(VisObj* node);

// The box of the node's clip parent, or null.
FPRect* fpVisGetClipBBox(const VisObj* node);

// The node's own matrix: a text's text matrix, a path's CTM, an image's
// CTM, a galley's matrix; null for other kinds. Points into the node.
FPMatrix* fpVisGetMatrix(VisObj* node);

// Any exclude bit, or a text marked invisible.
int fpVisIsExcluded(const VisObj* node);
void fpVisSetExcluded(VisObj* node, int flag);

// The hidden byte; a galley answers for its first character (an empty
// galley counts as hidden).
int fpVisIsHidden(const VisObj* node);
void fpVisSetHidden(VisObj* node, int flag);

// Stores a changed lock byte and marks the forms around the node modified.
void fpVisSetLocked(VisObj* node, int flag);
// The lock byte; a galley answers through fpGalleyIsLocked.
int fpVisIsLocked(const VisObj* node);

// 1 for text and images, and paths that paint or clip visibly (paint codes
// 1, 3, 5, 6, 10, 15 and 17 to 23).
int fpVisIsVisual(const VisObj* node);

// 1 for the marked-content kinds BDC, BMC, MP, DP and EMC.
int fpVisIsMarkedContent(const VisObj* node);

// 1 for a text node in the toolkit's own control font.
int fpVisIsControlText(const VisObj* node);

// 1 for an image or inline image with merged strips.
int fpVisHasImageStrips(const VisObj* node);

// A text's line width becomes `width`; a path's `width` and its set width
// `secondWidth`; a galley sets both on its characters. Other kinds: nothing.
void fpVisSetLineWidth(FPPage* page, VisObj* node, float width, float secondWidth);
// The line width of a text or path; 0 for other kinds.
float fpVisGetLineWidth(const VisObj* node);

// Sets the marks of every FormStart above the node (through formParent)
// and returns the first ancestor that is not a FormStart (null at the top).
VisObj* markFormsModified(VisObj* node);

// Frees the renderer's decoded data of every image node (kind 3) from
// `first` on, the strips joined to an image included, and clears it.
// Returns null.
VisObj* fpVisListFreeImageData(VisObj* first);
