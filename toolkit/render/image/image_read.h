#pragma once
// Reading an image node's samples: from the samples loaded into the node,
// else from its stream.
#include <cstdint>

#include "doc/content/vis_obj.h"

// `length` bytes of the node's samples from byte `offset` into
// `destination`. The samples are loaded into the node first when they can
// be (fpImagePreLoad) and copied from there; otherwise the node's stream is
// read from its start. 0; error 1 "Image data exhausted" when the samples
// end early, the rest of `destination` then being zeros; or the error of
// opening the stream (`destination` all zeros).
int readImageData(uint64_t offset, VisObj* node, uint8_t* destination, uint64_t length);
