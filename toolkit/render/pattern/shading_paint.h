#pragma once
// Shadings painted pixel by pixel: a fill whose paint is a shading (a
// shading pattern, or the area that sh paints) goes through the shading
// writers, which give each pixel the shading's colour at its centre and
// leave the pixels the shading does not reach (outside its BBox, before or
// after an axis or circles not extended, outside a function's domain or a
// mesh's triangles and patches) as they are. The shaded path itself is the
// clip: only the pixels its fill covers are painted.
//
// Each shading is read once per render and device: its colours at 256
// places along its function's domain (axial, radial, and meshes coloured by
// a function), on a grid over its domain (function-based), or its mesh's
// triangles and patches with their vertices' device colours.
#include "core/geometry/geometry_types.h"
#include "render/context/rend_struct.h"

// Sets a paint that paints nothing, for a shading passed over: the writers
// of a shading, with none to draw. 0, or 4.
int shadingPaintNothing(RendStruct* context);

// Sets the shading `dict` (its data stream object `data` for a mesh, else
// null), mapped into page space by `toPage`, as the paint of the fill of
// `node`, and makes `out` the plain colour the fill stands for (the colour
// at the start of the function's domain, else black). The writers paint
// only inside `node`'s box. 0, or error 3 for a shading that cannot be
// read, 4, or the error of a function or of a colour conversion.
int shadingPaintSelect(RendStruct* context, FPDict* dict, const FPObj* data, const FPMatrix* toPage, VisObj* node,
                       FPColour* out);

// The colour at the end of the domain of the axial or radial shading
// `dict`, in the shading's colour space. 0, error 3 for another type, or
// the error of reading the shading.
int shadingPaintEndColour(RendStruct* context, FPDict* dict, const FPObj* data, VisObj* node, FPColour* out);

// Makes the context's current operations the shading writers, which paint
// the shading selected last.
void shadingPaintUseWriters(RendStruct* context);

// Frees the shadings read for the render.
void shadingPaintFree(RendStruct* context);

// Keeps the shading selected as the paint, and whether it is in use, while
// other content is drawn in between (a soft mask drawn for the paint's
// node), and puts them back when it ends.
class ShadingPaintKeep {
 public:
  explicit ShadingPaintKeep(RendStruct* context);
  ~ShadingPaintKeep();
  ShadingPaintKeep(const ShadingPaintKeep&) = delete;
  ShadingPaintKeep& operator=(const ShadingPaintKeep&) = delete;

 private:
  RendStruct* context_;
  void* kept_;
  uint8_t inUse_;
};
