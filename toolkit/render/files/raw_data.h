#pragma once
// Raw render data: a file of rendered rows, mapped read-only into memory so
// that it can be read column by column without loading it.
#include <cstddef>
#include <cstdint>

#include "render/files/pic_info.h"

struct RawImageData {
  int fd;
  const uint8_t* view;  // the whole file, read-only
  std::size_t size;     // bytes of the file
};

// Maps the whole file at `path` (tag "Raw Image Data"; freed with
// rawDataClose). Null with error 5 "rawDataOpen" when it cannot be opened,
// or 16 "rawDataOpen mapping" when it cannot be mapped (an empty file too).
RawImageData* rawDataOpen(const char* path);

// Unmaps and closes the file and frees the record; null is ignored.
void rawDataClose(RawImageData* raw);

// Writes the raw image of `width` x `height` pixels in `colourFormat` (rows
// top first, each (bits x width + 7) / 8 bytes) from `rawPath` turned by
// `rotation` quarter turns clockwise (1, 2 or 3) into `stream`, an open
// multi-page TIFF stream to append a page to, or null to write the file
// `outputPath` through a new stream of `kind`. 0, or error 14 "Bad rotation
// value", 14 "Raw image '%s' is shorter than its size", rawDataOpen's, the
// stream's, or 4 for a row buffer. A stream made here is closed on success
// and abandoned on failure (no partial file).
int rotateRawImageToStream(int rotation, const char* outputPath, int kind, const char* rawPath, int width, int height,
                           int dpi, int colourFormat, int quality, PicInfo* stream);
