// TIFF files: the reader only checks the file; the conversion into PDF
// reads it again. Palette files are made RGB first, and tiled ones RGB in
// strips (their conversion would draw one image per tile).
#include <cstdlib>
#include <cstring>

#include <tiffio.h>

#include "core/base/file_utils.h"
#include "render/imagein/image_file.h"

namespace {

constexpr std::size_t kTempPathSize = 256;

enum class TiffKind { kRefused, kPlain, kTiled, kPalette };

TiffKind inspect(const char* path) {
  TIFF* tiff = TIFFOpen(path, "r");
  if (!tiff) return TiffKind::kRefused;
  uint16_t bits = 1, photometric = 0;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
  const bool tiled = TIFFIsTiled(tiff);
  TIFFClose(tiff);
  if (bits >= 9) return TiffKind::kRefused;
  if (tiled) return TiffKind::kTiled;
  return photometric == PHOTOMETRIC_PALETTE ? TiffKind::kPalette : TiffKind::kPlain;
}

}  // namespace

ImageFileReader* trvTIFFFileDecompress(char** path, int* converted) {
  const TiffKind kind = inspect(*path);
  if (kind == TiffKind::kRefused) return nullptr;
  if (kind != TiffKind::kPlain && !*converted) {
    char* temp = static_cast<char*>(std::malloc(kTempPathSize));
    if (!temp || trvTempName(temp, kTempPathSize) != 0) {
      std::free(temp);
      return nullptr;
    }
    const int made = kind == TiffKind::kTiled ? tiffTilesToStrips(*path, temp) : tiffPaletteToRGB(*path, temp);
    if (made != 0) {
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
