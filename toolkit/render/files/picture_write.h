#pragma once
// What the four picture writers share: the checks before a picture is
// written, its feed, its row loop's progress, and the file it is written
// to. Internal to the writers.
#include <cstdint>
#include <cstdio>

#include "core/base/progress.h"
#include "render/files/pic_data_feed.h"
#include "render/files/picture_item.h"

struct TRVAtomicFile;

struct PictureWrite {
  PictureItem* picture;
  TRVPicStyle* style;
  const char* path;
  ProgBar* progress;
  int width;
  int height;
  int dpi;
  float share;
  PicDataFeed* feed;
  uint8_t* row;         // the feed's row: (width x bits x components + 7) / 8 bytes
  TRVAtomicFile* file;  // the file being written
};

// A picture made of merged image strips has no one stream of samples: it
// is rendered alone into `path` at `width` x `height`, in the file kind
// `kind` (a format bit) and the colour format. True when it was, with the
// render's result in `*rc`.
bool pictureRenderStrips(const PictureItem* picture, const char* path, uint32_t kind, int colourFormat, int width,
                         int height, int* rc);

// 1 when the picture has a Decode array whose second value is 0.
bool pictureDecodeInverts(const PictureItem* picture);

// Makes the picture's feed with `flags` at the output size, for rows of
// `components` samples, and the row buffer (tag `rowTag`). 0, or the feed's
// error, or 4 "Not enough memory for image date".
int pictureOpenFeed(PictureWrite* write, uint32_t flags, int components, const char* rowTag);

// Reads output row `index` into the row buffer and reports the progress of
// the row. 0 or the feed's error.
int pictureReadRow(PictureWrite* write, int index);

// Starts the file (beside the target): 0, or error 5 "Failed to open '%s' -
// reason: %s" without `kindName`, else 16 "Failed to create <kind> file '%s'".
int pictureStartFile(PictureWrite* write, const char* kindName);
FILE* pictureFile(const PictureWrite* write);

// Frees the feed and the row buffer and clears the progress message; then
// puts the file in place when `rc` is 0, else removes it. Returns `rc`, or
// the error of putting the file in place.
int pictureFinish(PictureWrite* write, int rc);

// The current local time as ctime writes it, and as "%Y:%m:%d %H:%M:%S".
void pictureTimeTexts(char* ctimeText, std::size_t ctimeSize, char* tiffText, std::size_t tiffSize);
