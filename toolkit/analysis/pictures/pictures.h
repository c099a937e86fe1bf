#pragma once
// The pictures of a layout page: one picture item (a display item of kind
// 3) per image of the page, the render zones (areas of the page exported
// as rendered pictures: the user's image boxes and, on request, drawings
// found on the page), and the page's text left out while a zone renders.
#include <cstdint>

#include "core/geometry/geometry_types.h"
#include "doc/content/vis_obj_set.h"

struct DItem;
struct TRVPage;
struct VisObj;

// Any zone, for trvPageGetImages.
constexpr int32_t kAnyZone = -1;

// A picture item for the image node, its serials counted on (the page's
// and the document's), its geometry from the image matrix mapped upright.
// Null with error 4 "Picture Info".
DItem* pictureCreate(TRVPage* page, VisObj* node);

// Every image and inline image node of the page's display list as a
// picture item in front of the page's picture list. Stops early without
// an error when the progress record asks to cancel. 0, or the display
// list's or pictureCreate's error.
int collectPictures(TRVPage* page);

// Whether the picture is one of the page's listed pictures by its size:
// an image of at least `minWidth` by `minHeight` samples (2 each when 0 or
// less). A smaller one (a rule drawn as a one-sample-wide image) is no
// picture of the page: no file is written for it and no text names one.
bool trvPictureListed(const DItem* picture, int32_t minWidth, int32_t minHeight);

// The page's pictures (the page analysed first) whose image is at least
// `minWidth` by `minHeight` samples (2 each when 0 or less) and, unless
// `zone` is kAnyZone, lie in that zone: a new array (freed with free) in
// the page's list order, its length in `*countOut`. Null with the count 0
// and a cleared error status when none qualify; null with -1 on failure
// (the analysis's error, or 4 "TRVImage location array").
DItem** trvPageGetImages(TRVPage* page, int32_t zone, int32_t* countOut, int32_t minWidth, int32_t minHeight);

// A render zone over `area` (upright space) cut to the page box: a picture
// item in front of the page's picture list (nothing for an empty cut), its
// flags kPictureRenderZone and, `fromImageBox`, kPictureFromImageBox. The
// whole page box under "Full Page Render Zone" with "Auto Crop Render"
// shrinks to the page's drawn content. With "Remove Rendered Text" a dead
// zone covers it. 0, or error 4.
int renderZoneAdd(TRVPage* page, const FPRect* area, int fromImageBox);

// The page box as the page is seen (upright space, where render zones
// lie): a turned page's sides exchanged.
FPRect renderZonePageBox(const TRVPage* page);

// Fills a picture item as a render zone over `area`: its rectangles, an
// 8-bit RGB picture of floor(side + 0.5) pixels a side, flags kPictureRenderZone.
void renderZoneSetPicture(DItem* picture, const FPRect* area);

// The whole-page zone `area` shrunk to the bounding box of what the page
// draws (upright, within the page box) when the document asks for it
// ("Full Page Render Zone" and "Auto Crop Render"); else left as it is.
void renderZoneFitContent(TRVPage* page, FPRect* area);

// The image-box step of the page pass: the user's "Tarvel Image Box" items
// of the page (all zeros: the page box; under "Full Page Render Zone" the
// first only) and, with "Remove Rendered Text", the curved drawings of the
// page (merged when they overlap or lie within 0.2 inch, those meeting a
// user box dropped, those wider and taller than 4 kept) as render zones.
// 0, or the display list's or the zones' error.
int imageBoxes(TRVPage* page);

// What a path's walk counts: segments, rectangles, curves, lines, whether
// a line runs diagonally, and the path's bounding box (page space).
struct PathStats {
  int32_t segments;
  int32_t rectangles;
  int32_t curves;
  int32_t lines;
  uint8_t diagonal;
  uint8_t curvy;  // a curve, or a diagonal line and more than one segment
  FPPoint current;
  FPRect box;
  uint8_t boxStarted;
};
void pathStats(const VisObj* path, PathStats* stats);

// The text nodes of the page's upright words (the text an export writes as
// text, so a picture of the same area leaves it out), added to `nodes`;
// the page is brought up to date (trvPageRefresh) first. Nothing of the
// page is marked: it may be the page the user edits. 0, or the analysis's
// error.
int trvPageWordTextNodes(TRVPage* page, VisObjSet* nodes);
