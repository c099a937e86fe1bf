#pragma once
// An image node's sample data in memory: its size, loading an XObject's
// samples, and the Decode inversion applied to loaded samples exactly once.
#include <cstdint>

#include "core/objects/object.h"
#include "doc/content/image_info.h"
#include "doc/content/vis_obj.h"

// Reads the Decode array (/Decode, else /D) of the image's stream or
// dictionary object into `info` once: nothing when decodeSet is already 1;
// no array clears decodeSet; otherwise every number up to the first
// non-number (at most kImageMaxDecodeValues) is kept, decodeMin and decodeMax
// take the first two and decodeSet becomes 1. Reports no error.
void fpImageReadDecode(FPImageInfo* info, const FPObj* image);

// 1 when the sample readers invert component `component` as the Decode
// array asks (samples then arrive as if its range were the other way round):
// at 1 bit every component when Decode[1] is 0, at 8 bits each component
// whose maximum is 0. Other depths are never inverted.
int fpImageDecodeInverts(const FPImageInfo* info, int component);

// The bytes of the image's samples, height x ((components x bits x width + 7)
// / 8), into `*bytes`; 0 when any factor is 0. 0, or error 28 "Image too
// large (%s %u x %u)" (`what` naming the caller) for a negative size or one
// above the image limit.
int fpImageDataSize(const FPImageInfo* info, const char* what, uint64_t* bytes);

// Tells the decoders of the image's stream how many decoded bytes its reader
// can use (`info`'s sample bytes; for JPEG 2000 data a byte a sample and one
// component more), so that decoders that expand a whole image at once
// (JBIG2, JPEG 2000, progressive JPEG) work only within that. An image
// without samples or above the size limit sets nothing: its samples are
// refused where they are read. Reports no error.
void fpImageLimitDecoding(FPStream* stream, const FPImageInfo* info);

// Loads an image XObject's samples into the node (a heap block owned by the
// node's renderer cache, freed by fpVisListFreeImageData) and applies the
// Decode inversion. Nothing for a null node, an inline image (whose bytes
// the node holds already) or samples already loaded. 0, or the rewind's
// error, error 28 for a size above the limit, or error 4 "fpImagePreLoad";
// no data is then stored.
int fpImagePreLoad(VisObj* node);

// Inverts the first `count` loaded bytes (at most the node's dataLength)
// where the Decode array asks for it: every 1-bit sample when its maximum is
// 0, and each 8-bit component whose maximum is 0; other depths stay. Once
// applied, later calls change nothing until new samples are loaded. 0.
int fpImageApplyDecode(VisObj* node, uint32_t count);

// A heap copy (the caller frees it) of the node's dataLength bytes as the
// file held them: with the Decode inversion taken back when it was applied.
// Null for no data, or with error 4 "image raw data".
uint8_t* fpImageCopyUndecoded(const VisObj* node);
