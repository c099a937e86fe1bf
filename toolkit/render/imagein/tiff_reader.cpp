// TIFF files: the reader only checks the file; the conversion into PDF
// reads it again. Palette files are made RGB first.
#include <cstdlib>
#include <cstring>

#include <tiffio.h>

#include "core/base/file_utils.h"
#include "render/imagein/image_file.h"

namespace {

constexpr std::size_t kTempPathSize = 256;

// 0 not a TIFF to take, 1 a TIFF, 3 a palette TIFF.
int inspect(const char* path) {
  TIFF* tiff = TIFFOpen(path, "r");
  if (!tiff) return 0;
  uint16_t bits = 1, photometric = 0;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFClose(tiff);
  if (bits >= 9) return 0;
  return photometric == PHOTOMETRIC_PALETTE ? 3 : 1;
}

}  // namespace

ImageFileReader* trvTIFFFileDecompress(char** path, int* converted) {
  const int kind = inspect(*path);
  if (kind == 0) return nullptr;
  if (kind == 3 && !*converted) {
    char* temp = static_cast<char*>(std::malloc(kTempPathSize));
    if (!temp || trvTempName(temp, kTempPathSize) != 0) {
      std::free(temp);
      return nullptr;
    }
    if (tiffPaletteToRGB(*path, temp) != 0) {
      trvRemove(temp);
      std::free(temp);
      return nullptr;
    }
    std::free(*path);
    *path = temp;
    *converted = 1;
    return trvTIFFFileDecompress(path, converted);
  }
  // Freed by fpFree, as the TIFF record's closer.
  auto* reader = static_cast<ImageFileReader*>(std::calloc(1, sizeof(ImageFileReader)));
  if (reader) reader->kind = kPicTIFF;
  return reader;
}
