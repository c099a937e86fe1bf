#pragma once
// Image nodes: reading an image dictionary (an XObject's or an inline
// image's) into a node's geometry, placing the node, and the accessors the
// renderer, analysis and export use. Every function takes image nodes
// (VisObj of kind 3 or 6) unless it says otherwise.
#include "core/objects/object.h"
#include "core/filters/stream_record.h"
#include "doc/content/image_info.h"
#include "doc/page/page_record.h"
#include "doc/content/vis_obj.h"

// Fills the node from the dictionary of `stream`, with the graphics state of
// `page`: kind 3 (an inline image keeps 6), tag and lock from the tag stack,
// ExtGState, `image` (the stream as an object), `resourceName` (may be
// null), width and height (/Width or /W, /Height or /H; a real is rounded up
// to a whole number), bits per component (1 when absent), mask flag, colour,
// gray Decode, CTM, quad, box and clip parent. 0, or error 34 "/ColorSpace
// needed by image" (a JPEG 2000 image may do without, fpImageColourFromJPX),
// 3 "Bad colourspace" when the space is neither a name nor an array, the
// missing size's lookup error (34 or 35), or the colour space's or
// ExtGState's error; the node is then not placed.
int fpImageReadDict(FPPage* page, VisObj* node, FPStream* stream, FPName* resourceName);

// Colour of an image without /ColorSpace whose last filter is JPXDecode:
// the device space of the data's component count (1, 3 or 4) and 8 bits per
// component, read from the header of the raw data (only when JPXDecode is
// its one filter). 0, or error 34 "/ColorSpace needed by image" for any
// other image, or the JPEG 2000 decoder's error.
int fpImageColourFromJPX(FPStream* stream, FPImageInfo* info);

// 1 when the last filter of the stream dictionary's /Filter is JPXDecode.
int fpImageEndsWithJPX(FPDict* dict);

// For a DeviceGray or CalGray image (masks included), reads the first two
// values of /Decode or /D into decodeMin and decodeMax and sets decodeSet.
// Another space or no array: decodeMin becomes -1. 0, or error 3 "image
// decode array\n" for a non-number, or the array's error for a missing value.
int fpImageReadGrayDecode(FPDict* dict, VisObj* node);

// Sets the quad to the unit square through the image CTM (corners (0,0),
// (0,1), (1,1), (1,0)) and the box to its bounds.
void fpImagePlace(VisObj* node);

// The node's geometry block, owned by the node.
FPImageInfo* fpImageGetInfo(VisObj* node);

// The node's `image` object (the XObject stream, or the inline image's own
// stream record holding its dictionary), owned by the node.
FPObj* fpImageGetStreamObj(VisObj* node);

// The OPI dictionary object in force for the image, or null.
FPObj* fpImageGetOPI(VisObj* node);

// The file name of an OPI image (fpOPINameFromString of the name under /F,
// given as a string or a dictionary's /F, else of /ID): a heap text the caller frees; null
// without OPI or a name, or with error 4 "opi image name".
char* fpImageGetOPIName(VisObj* node);

// The part of `name` after its last '/', ':' or '\\', without a final
// ".lay": a heap text the caller frees; null with error 4 "opi image name".
char* fpOPINameFromString(const FPSTRING* name);

// 1 for "AHx", "ASCIIHexDecode", "A85" and "ASCII85Decode", else 0.
int fpIsAsciiFilterName(const char* name);

// 1 when /Filter (else /F) names an ASCII filter, alone or in an array.
int fpImageHasAsciiFilter(FPDict* dict);

// A zeroed inline image node (kind 6) from the document's main chain, owned
// by that chain. Null with error 4 "Inline image data".
VisObj* fpInlineImageCreate(FPDoc* doc);

// Gives the node the ExtGState in force and appends it to the current page's
// list. 0, or error 27 without a current page, or the ExtGState's error.
int fpInlineImageAppend(FPDoc* doc, VisObj* node);
