// Whether a picture's own samples show its image as a render draws it, so
// that the writers copy them rather than have the image drawn.
#include <cstdint>

#include "core/geometry/rect.h"
#include "render/files/picture_item.h"

namespace {

// Decode arrays the writers follow: none, each component's default, or
// one component's [1 0].
bool plainDecode(const FPImageInfo* image) {
  if (!image->decodeSet) return true;
  const bool indexed = image->colour.space == kSpaceIndexed;
  const float top = indexed ? static_cast<float>((1 << image->bitsPerComponent) - 1) : 1;
  if (!indexed && image->decodeCount == 2 && image->decode[0] == 1 && image->decode[1] == 0) return true;
  for (int i = 0; i + 1 < image->decodeCount; i += 2)
    if (image->decode[i] != 0 || image->decode[i + 1] != top) return false;
  return true;
}

// The feed scales rows across only for 8-bit samples, 1-bit ones and
// 4-bit or 8-bit palette indices; other rows keep their width.
bool feedScales(const FPImageInfo* image, int32_t width) {
  const int bits = image->bitsPerComponent;
  const bool paletted = image->colour.space == kSpaceIndexed;
  return width == image->width || bits == 1 || bits == 8 || (paletted && bits == 4);
}

}  // namespace

bool pictureSamplesShowImage(const PictureItem* picture, int32_t width, int32_t height) {
  const FPImageInfo* image = picture->image;
  if (static_cast<double>(width) * height > static_cast<double>(kMaxPageSide) * kMaxPageSide) return false;
  if (image->imageMask || !plainDecode(image) || !feedScales(image, width)) return false;
  return image->colour.space == kSpaceIndexed ||
         colourSpaceToPhotometric(pictureFamily(picture, false), picture->components) >= 0;
}
