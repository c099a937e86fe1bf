#pragma once
// The clipping paths of an image picture written as EPS: "%ImageData"
// comments describing its images, and each clipping path as a Photoshop
// path resource (signature 8BIM, 26-byte path records) in the image's unit
// square, as hexadecimal comment lines between "%BeginPhotoshop" and
// "%EndPhotoshop".
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/geometry_types.h"
#include "doc/content/vis_obj.h"

// One subpath as knots of three points (before, anchor, after), stored
// anchor 1, after 1, before 2, anchor 2, ..., before 1; points in the
// image's unit square, y upwards.
struct PhotoshopSubpath {
  std::vector<FPPoint> points;
  bool closed = false;
  bool hasSegments = false;  // set by line and curve segments
};

struct PhotoshopPath {
  std::vector<PhotoshopSubpath> subpaths;
};

// The path node's segments through `matrix` (page space to the image's
// unit square) as knots; a last subpath of fewer than 4 points is dropped.
void photoshopPathBuild(PhotoshopPath* path, const VisObj* pathNode, const FPMatrix* matrix);

// Appends one path resource as upper-case hexadecimal text: the name
// "Clip <number>" and `resourceId`.
void photoshopWriteResource(std::string* text, const PhotoshopPath& path, int number, int resourceId);

// Appends the image comments and the path resources of the nodes' clipping
// paths (paint codes 18 to 21), in the unit square of the last image.
// Nothing between the Photoshop comments means neither is written. 0.
int epsWriteClipPathResource(std::string* out, VisObj** nodes, int32_t count);
