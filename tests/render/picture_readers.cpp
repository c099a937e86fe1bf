/*
 * Decodes PNG, JPEG and TIFF files with their own libraries, and other formats by way of convert,
 * into a Picture of one byte per sample, stored row by row with channels interleaved. Each picture
 * reader reports failure by returning a Picture of zero size with a message in its last field.
 * libpng and libjpeg leave on errors by longjmp, so their decoding sits in helpers that return a
 * bool, while the calling function owns the file and builds the error result. The byte reader at
 * the end does no decoding.
 */
#include "picture_readers.h"

#include <png.h>
#include <tiffio.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "support/file_io.h"
#include "support/pnm.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {

namespace {

// The FilePtr lives in the caller of the decoding helper, outside the reach of longjmp, so the
// file is closed after a decoding error too.
struct FileClose {
  void operator()(FILE* file) const {
    if (file) std::fclose(file);
  }
};
using FilePtr = std::unique_ptr<FILE, FileClose>;

// libpng's reading with its error exit kept inside one plain function.
bool readPngRows(FILE* file, Picture* picture) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null png leaves info null as well, so this one test covers both allocations.
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // A libpng error in the calls below lands here with a non-zero value. Neither png nor info is
  // reassigned after this point, so both still hold what has to be freed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  picture->width = static_cast<int>(png_get_image_width(png, info));
  picture->height = static_cast<int>(png_get_image_height(png, info));
  // Taken before the conversions below, so it is the file's depth and not that of the samples: a
  // 1-bit grey file reports 1 while its samples are 0 or 255.
  picture->bitDepth = png_get_bit_depth(png, info);
  int type = png_get_color_type(png, info);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && picture->bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (picture->bitDepth == 16) png_set_strip_16(png);
  // Has to follow the conversions and precede the two queries below, which then describe the
  // converted rows: a palette image 10 pixels wide without transparency gives 3 channels and 30
  // bytes a row.
  png_read_update_info(png, info);
  picture->channels = png_get_channels(png, info);
  std::size_t rowBytes = png_get_rowbytes(png, info);
  picture->samples.resize(rowBytes * picture->height);
  for (int y = 0; y < picture->height; ++y) png_read_row(png, picture->samples.data() + y * rowBytes, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// cinfo must stay the first member: jpegExit gets only a pointer to it and casts that to the whole
// reader to find the jump buffer.
struct JpegReader {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  std::jmp_buf jump;
};

// libjpeg's standard error_exit ends the process; this one returns control to the setjmp in
// readJpegRows instead.
[[noreturn]] void jpegExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegReader*>(cinfo)->jump, 1); }

bool readJpegRows(FILE* file, JpegReader* reader, Picture* picture) {
  // jpeg_std_error fills the whole table, so error_exit is replaced after it. Both come before
  // jpeg_create_decompress, which can already raise an error.
  reader->cinfo.err = jpeg_std_error(&reader->errors);
  reader->errors.error_exit = jpegExit;
  if (setjmp(reader->jump)) {
    jpeg_destroy_decompress(&reader->cinfo);
    return false;
  }
  jpeg_create_decompress(&reader->cinfo);
  jpeg_stdio_src(&reader->cinfo, file);
  jpeg_read_header(&reader->cinfo, TRUE);
  jpeg_start_decompress(&reader->cinfo);
  // The output fields are valid only once jpeg_start_decompress has run.
  picture->width = static_cast<int>(reader->cinfo.output_width);
  picture->height = static_cast<int>(reader->cinfo.output_height);
  picture->channels = reader->cinfo.output_components;
  picture->bitDepth = 8;
  std::size_t rowBytes = std::size_t(picture->width) * picture->channels;
  picture->samples.resize(rowBytes * picture->height);
  // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
  // row: with 30 bytes a row, scanline 2 starts at byte 60.
  while (reader->cinfo.output_scanline < reader->cinfo.output_height) {
    JSAMPROW row = picture->samples.data() + reader->cinfo.output_scanline * rowBytes;
    jpeg_read_scanlines(&reader->cinfo, &row, 1);
  }
  jpeg_finish_decompress(&reader->cinfo);
  jpeg_destroy_decompress(&reader->cinfo);
  return true;
}

// The handlers are global to the process. With them off, failures show only in the return values
// that readTiff checks.
void silenceTiff() {
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
}

}  // namespace

Picture readPng(const std::filesystem::path& path) {
  Picture picture;
  FilePtr file(std::fopen(path.c_str(), "rb"));
  // The helper may have set the size before it failed, so the whole picture is replaced.
  if (!file || !readPngRows(file.get(), &picture)) picture = Picture{0, 0, 0, 0, {}, "libpng cannot read " + path.string()};
  return picture;
}

Picture readJpeg(const std::filesystem::path& path) {
  Picture picture;
  FilePtr file(std::fopen(path.c_str(), "rb"));
  auto reader = std::make_unique<JpegReader>();
  if (!file || !readJpegRows(file.get(), reader.get(), &picture))
    picture = Picture{0, 0, 0, 0, {}, "libjpeg cannot read " + path.string()};
  return picture;
}

Picture readTiff(const std::filesystem::path& path, int page, int* pageCount) {
  silenceTiff();
  Picture picture;
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) return Picture{0, 0, 0, 0, {}, "libtiff cannot open " + path.string()};
  // Set before the page is selected, so a caller asking for a page that does not exist still
  // learns the count. It stays untouched if the file does not open.
  if (pageCount) *pageCount = TIFFNumberOfDirectories(tiff);
  uint32_t width = 0, height = 0;
  uint16_t bits = 0, samples = 0, photometric = 0;
  if (!TIFFSetDirectory(tiff, static_cast<tdir_t>(page))) {
    TIFFClose(tiff);
    return Picture{0, 0, 0, 0, {}, "no such page"};
  }
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  // TIFF files may omit these two tags; the defaulted call then supplies the standard's value of
  // 1.
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.channels = samples;
  picture.bitDepth = bits;
  picture.samples.resize(std::size_t(width) * height * samples);
  std::vector<uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
  for (uint32_t y = 0; y < height; ++y) {
    if (TIFFReadScanline(tiff, row.data(), y, 0) < 0) {
      TIFFClose(tiff);
      return Picture{0, 0, 0, 0, {}, "libtiff cannot read a row"};
    }
    // x counts samples, not pixels. One-bit samples are packed with the highest bit first: x = 10
    // is byte 1 shifted right by 5, and a set bit becomes 255.
    for (uint32_t x = 0; x < width * samples; ++x) {
      uint8_t value = bits == 1 ? ((row[x / 8] >> (7 - x % 8)) & 1) * 255 : row[x];
      // WhiteIsZero pages read as grey levels.
      if (photometric == PHOTOMETRIC_MINISWHITE) value = static_cast<uint8_t>(255 - value);
      picture.samples[std::size_t(y) * width * samples + x] = value;
    }
  }
  TIFFClose(tiff);
  return picture;
}

Picture readWithMagick(const std::filesystem::path& path, bool grey) {
  std::filesystem::path out = path;
  // The suffix is added to the full name (a.bmp becomes a.bmp.pgm) and tells convert whether to
  // write grey or RGB.
  out += grey ? ".pgm" : ".ppm";
  CommandResult result = runCommand("convert " + shellQuote(path.string()) + " " + shellQuote(out.string()));
  Pnm pnm = readPnm(out);
  // Removed before the result is checked, so a failed conversion leaves no output behind either.
  std::filesystem::remove(out);
  if (result.status != 0 || pnm.width == 0) return Picture{0, 0, 0, 0, {}, "convert cannot read " + path.string()};
  Picture picture{pnm.width, pnm.height, pnm.components, 8, {}, ""};
  // convert keeps a picture's own depth (a 1-bit BMP gives a maximum of 1).
  for (uint16_t sample : pnm.samples) picture.samples.push_back(static_cast<uint8_t>(sample * 255 / pnm.maxValue));
  return picture;
}

std::vector<uint8_t> readBytesOf(const std::filesystem::path& path) {
  const std::string bytes = readFile(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace folvo::test
