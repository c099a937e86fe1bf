/*
 * Carries one picture from its sample stream to a finished image file, with a PictureWrite record
 * holding the state between the steps. A writer first offers the picture to pictureRenderStrips,
 * which handles merged strips by rendering. Otherwise pictureOpenFeed sets up the feed and the row
 * buffer, pictureStartFile opens the output, and pictureReadRow fills the same buffer again for
 * each row. pictureFinish takes the result so far, releases what the record holds and commits or
 * drops the file.
 */
#include "render/files/picture_write.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/base/alloc.h"
#include "core/base/atomic_file.h"
#include "core/base/error_status.h"
#include "doc/content/vis_flags.h"
#include "render/eps/eps_picture.h"

bool pictureRenderStrips(const PictureItem* picture, const char* path, uint32_t kind, int colourFormat, int width,
                         int height, int* rc) {
  // A false return leaves `*rc` untouched, so read it after true alone; true can still come with a
  // failed render.
  if (!picture->imageNode || !fpVisHasImageStrips(picture->imageNode)) return false;
  *rc = renderVisObjToImageFileSized(picture->page, picture->imageNode, path, kind, colourFormat, width, height);
  return true;
}

// Looks at the first pair of values: [1 0] gives true, [0 1] false, and no array at all false.
bool pictureDecodeInverts(const PictureItem* picture) {
  const FPImageInfo* image = picture->image;
  return image->decodeSet && image->decodeCount >= 2 && image->decode[1] == 0;
}

int pictureOpenFeed(PictureWrite* write, uint32_t flags, int components, const char* rowTag) {
  const FPImageInfo* image = write->picture->image;
  int bits = image->bitsPerComponent;
  // Rows are padded to whole bytes: 10 one-bit samples give (10 + 7) / 8 = 2. The 64-bit product
  // keeps a wide picture from overflowing before the range check.
  int64_t sourceRow = (int64_t{image->width} * bits * components + 7) / 8;
  int64_t outRow = (int64_t{write->width} * bits * components + 7) / 8;
  if (sourceRow <= 0 || sourceRow > INT32_MAX || outRow <= 0 || outRow > INT32_MAX)
    return trvSetError(kErrOutOfRange, "Picture rows out of range");
  write->feed = imageFeedCreate(write->picture->streamObject, write->picture->imageNode, static_cast<int32_t>(sourceRow));
  if (!write->feed) return trvGetError();
  imageFeedSetFlags(write->feed, flags);
  bool paletted = image->colour.space == kSpaceIndexed;
  if (int rc = imageFeedSetOutput(write->feed, write->width, write->height, components, bits, paletted)) return rc;
  // The feed writes whole source rows when nothing is scaled.
  int64_t size = std::max(outRow, sourceRow);
  // At 8-bit RGB, a 100-pixel source row written 40 wide needs 300 bytes here, not 120. On failure
  // the feed stays in the record for pictureFinish to free.
  write->row = static_cast<uint8_t*>(trvMalloc(static_cast<std::size_t>(size), rowTag));
  return write->row ? 0 : trvSetError(kErrOutOfMemory, "Not enough memory for image date");
}

int pictureReadRow(PictureWrite* write, int index) {
  if (int rc = imageFeedReadRow(write->feed, write->row)) return rc;
  // Each row adds an equal part, so `height` calls add up to the whole share.
  trvProgressAdvance(write->progress, write->share / static_cast<float>(write->height));
  char text[64];
  std::snprintf(text, sizeof text, "Writing image %d...", write->picture->pictureNumber + 1);
  trvProgressPercent(write->progress, 1, text, write->height, index);
  return 0;
}

int pictureStartFile(PictureWrite* write, const char* kindName) {
  write->file = trvAtomicFileOpen(write->path);
  if (write->file) return 0;
  if (kindName) return trvSetError(kErrCreateFailed, "Failed to create %s file '%s'", kindName, write->path);
  return trvSetError(kErrOpenFailed, "Failed to open '%s' - reason: %s", write->path, std::strerror(errno));
}

FILE* pictureFile(const PictureWrite* write) { return write->file ? write->file->stream : nullptr; }

int pictureFinish(PictureWrite* write, int rc) {
  imageFeedFree(write->feed);
  write->feed = nullptr;
  std::free(write->row);
  write->row = nullptr;
  trvProgressMessage(write->progress, 1, "%s", "");
  // A failure passed in is returned unchanged; the commit can replace `rc` when all went well
  // before it.
  if (rc) {
    trvAtomicFileAbort(write->file);
  } else if (write->file) {
    rc = trvAtomicFileCommit(write->file);
  }
  write->file = nullptr;
  return rc;
}

void pictureTimeTexts(char* ctimeText, std::size_t ctimeSize, char* tiffText, std::size_t tiffSize) {
  std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  // ctime_r needs at least 26 bytes, and its text ends in a newline that is kept here. The
  // strftime text takes 20 bytes with its terminator. Either output may be null to skip it.
  char buffer[32];
  if (ctimeText) std::snprintf(ctimeText, ctimeSize, "%s", ctime_r(&now, buffer));
  if (tiffText) std::strftime(tiffText, tiffSize, "%Y:%m:%d %H:%M:%S", &local);
}
