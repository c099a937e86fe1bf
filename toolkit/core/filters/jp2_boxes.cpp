/*
 * Walks the boxes of a JP2 file and gathers the colour space, palette channels and opacity
 * channels without decoding samples. The same box stepper serves the top level and the inside of
 * each jp2h box, and both walks fill one result. A damaged box ends its walk, and what was found
 * before it is kept.
 */
#include "core/filters/jp2_boxes_internal.h"

#include <cstring>

namespace {

uint32_t be32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

struct Box {
  const uint8_t* type;
  const uint8_t* body;
  std::size_t length;  // of the body
};

// The box at `at` within `end`; false at the end or for a box cut short.
bool nextBox(const uint8_t* bytes, std::size_t end, std::size_t* at, Box* box) {
  if (end - *at < 8 || *at > end) return false;
  const uint8_t* head = bytes + *at;
  uint64_t size = be32(head);
  std::size_t header = 8;
  if (size == 1) {
    if (end - *at < 16) return false;
    size = uint64_t{be32(head + 8)} << 32 | be32(head + 12);
    header = 16;
  } else if (size == 0) {
    size = end - *at;
  }
  // A size below its own header would wrap the body length. Since at least 8 bytes are consumed
  // each time, the walks always end.
  if (size < header || size > end - *at) return false;
  *box = {head + 4, head + header, static_cast<std::size_t>(size) - header};
  *at += static_cast<std::size_t>(size);
  return true;
}

bool is(const Box& box, const char* type) { return std::memcmp(box.type, type, 4) == 0; }

void readHeaderBox(const Box& jp2h, Jp2Boxes* out) {
  Box box;
  int mapped = 0;  // the channels cmap lists: what the palette's columns become
  for (std::size_t at = 0; nextBox(jp2h.body, jp2h.length, &at, &box);) {
    if (is(box, "colr") && box.length >= 7 && box.body[0] == 1) out->enumeratedSpace = be32(box.body + 3);
    if (is(box, "pclr") && box.length >= 3) out->paletteChannels = box.body[2];
    if (is(box, "cmap")) mapped = static_cast<int>(box.length / 4);
    if (is(box, "cdef") && box.length >= 2) {
      const std::size_t count = be16(box.body);
      // The declared count is not relied on: a 14-byte body holds two 6-byte entries after the
      // count, whatever it claims.
      for (std::size_t k = 0; k < count && 2 + 6 * (k + 1) <= box.length; ++k) {
        const uint8_t* entry = box.body + 2 + 6 * k;
        const uint16_t channel = be16(entry), type = be16(entry + 2);
        if ((type == 1 || type == 2) && channel < kJp2MaxChannels && out->opacityCount < kJp2MaxChannels)
          out->opacity[out->opacityCount++] = channel;
      }
    }
  }
  // Settled after the loop, so pclr and cmap may come in either order; a cmap without a palette is
  // ignored.
  if (out->paletteChannels && mapped) out->paletteChannels = mapped;
}

}  // namespace

Jp2Boxes jp2ReadBoxes(const uint8_t* bytes, std::size_t length) {
  Jp2Boxes out = {};
  Box box;
  for (std::size_t at = 0; nextBox(bytes, length, &at, &box);) {
    if (is(box, "jp2h")) readHeaderBox(box, &out);
    if (is(box, "jp2c")) break;
  }
  return out;
}
