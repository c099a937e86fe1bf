#pragma once
// Soft masks: the mask group of the ExtGState's /SMask drawn in grey into a
// coverage buffer of the band (its luminosity, or for an alpha mask its
// opacity), which then gives every painted pixel its alpha.
#include "render/context/rend_struct.h"

// Makes the coverage of the node's soft mask for the current band the
// context's (alpha.mask), drawing it unless it was drawn for the same mask,
// band and space: true when the node's paint is to be masked. A node
// without a soft mask gives false; an image's own /SMask or stencil /Mask
// stands for the ExtGState's. A mask group that cannot be read or
// drawn gives false (the paint is drawn opaquely) with a trace; inside a
// mask group, soft masks are not drawn again.
bool renderSoftMaskSelect(RendStruct* context, VisObj* node);
