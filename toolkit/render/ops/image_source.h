#pragma once
// The samples of an image node as the image drawing reads them: the
// decoded stream, with the inversion its Decode array asks for applied to
// 1-bit and 8-bit samples.
#include <cstdint>

#include "core/filters/stream_record.h"
#include "doc/content/vis_obj.h"

// Opens the node's stream for reading from its start and reads its Decode
// array into the node's image information. The stream (owned by the image
// object), or null with the error of opening it.
FPStream* imageSourceOpen(VisObj* node);

// `length` bytes into `buffer`, fewer only at the end of the data; the count
// read, or -1 at the end. At 1 bit a component every byte is inverted when
// Decode[1] is 0; at 8 bits byte j of each pixel is inverted when
// Decode[2j + 1] is 0, the components counted from the first byte of each
// read (read whole pixels). Other depths are left as read.
long imageSourceRead(VisObj* node, FPStream* stream, uint8_t* buffer, long length);

// Closes the stream's feeds; null is ignored.
void imageSourceClose(FPStream* stream);
