#pragma once
// What the image-file streams share: making a stream record of a kind,
// starting and ending its file, and each kind's constructor. Internal to
// the streams.
#include <cstddef>
#include <cstdio>

#include "render/files/pic_info.h"

// A zeroed record of `size` bytes (the kind's record, whose first member is
// the PicInfo) with the kind, the path copied, quality 85. Null with error
// 4 `tag`.
PicInfo* picStreamAlloc(std::size_t size, int kind, const char* path, const char* tag);

// Starts the stream's file (once): a temporary file beside the path. 0, or
// error 16 `failure` when it cannot be made (4 when memory ran out).
int picStreamStartFile(PicInfo* stream, const char* failure);

// The stream's file as a C stream (null before it is started).
FILE* picStreamFile(const PicInfo* stream);

// 0 when the stream may be finished: every announced row written and no
// failure; else error 22 (the message says what is missing).
int picStreamCheckComplete(const PicInfo* stream);

// Puts the finished file in place and frees the stream: 0, or the error of
// the commit. A stream whose file was never started is only freed.
int picStreamCommit(PicInfo* stream);

// Removes the unfinished file and frees the stream.
void picStreamDiscard(PicInfo* stream);

PicInfo* bmpStreamCreate(const char* path);
PicInfo* tiffStreamCreate(const char* path);
PicInfo* pngStreamCreate(const char* path);
PicInfo* jpegStreamCreate(const char* path);
