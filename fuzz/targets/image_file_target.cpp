// The picture-file readers of image insertion over a whole file (JPEG, PNG,
// TIFF or BMP): opened, and for PNG and BMP every row written out, as an
// insertion reads them.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_files.h"
#include "fuzz_objects.h"
#include "fuzz_targets.h"
#include "render/files/tiff_glue.h"
#include "render/imagein/image_file.h"

int fuzzImageFile(const uint8_t* data, size_t size) {
  static folvo::fuzz::RunFolder folder;
  if (!folder.ready()) return 0;
  tiffGlueInstallHandlers();
  const std::string input = folder.file("in.img");
  if (!folvo::fuzz::writeInput(input, data, size)) return 0;
  folvo::DocPtr doc = folvo::fuzz::runDocument();
  char* path = strdup(input.c_str());
  if (doc && path) {
    if (ImageFileReader* reader = fpImageFileOpen(&path, doc.get())) {
      const std::string rows = folder.file("rows.raw");
      if (reader->kind == kPicPNG) trvPNGWriteDataToFile(reader, rows.c_str());
      if (reader->kind == kPicBMP) trvBMPWriteDataToFile(reader, rows.c_str());
      fpImageFileClose(reader);
    }
  }
  fpFree(path);
  doc.reset();
  folder.empty();
  return 0;
}
