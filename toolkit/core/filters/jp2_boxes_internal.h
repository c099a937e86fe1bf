#pragma once
// What a JP2 file's header boxes say before its codestream is decoded: the
// channels a palette makes, which channels are opacity, and the enumerated
// colour space. OpenJPEG applies palettes and channel definitions only when
// it decodes, so a header read alone learns them here.
#include <cstddef>
#include <cstdint>

// Channels of a JP2 image that the boxes describe at most.
constexpr int kJp2MaxChannels = 32;

struct Jp2Boxes {
  int paletteChannels;          // channels a palette maps its indices to (its cmap's), 0 without one
  uint32_t enumeratedSpace;     // colr's enumerated colour space (16 sRGB, 17 grey, 18 sYCC), 0 when none
  int opacityCount;             // channels cdef names as opacity (type 1) or premultiplied opacity (2)
  int opacity[kJp2MaxChannels]; // their indices
};

// Reads the boxes of the JP2 file in `bytes` (a raw codestream has none:
// all zero). Boxes cut short or out of place are passed over.
Jp2Boxes jp2ReadBoxes(const uint8_t* bytes, std::size_t length);
