#pragma once
// What the segment headers of an embedded JBIG2 stream tell before the
// library decodes it: whether the data is whole, and the page it declares.
#include <cstddef>
#include <cstdint>

// True when the data ends inside a segment. The library quietly waits for
// the rest of such a segment, so a cut stream would pass for a whole page.
bool fpJBIG2EndsInsideSegment(const uint8_t* data, std::size_t length);

// The bytes of the page that the first page information segment of `data`
// declares, one bit a pixel, rows padded to whole bytes; 0 when there is
// none. A page whose height is left open counts as tall as its stripes and
// regions can make it. At most 2^61, so a few times it cannot wrap.
uint64_t fpJBIG2DeclaredPageBytes(const uint8_t* data, std::size_t length);
