#pragma once
// Reading back the picture files the renderer writes with the libraries
// that other programs use (libpng, libtiff, libjpeg) and, for BMP, with
// ImageMagick's convert, so that a file that only our own code could read
// fails the test.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace folvo::test {

struct Picture {
  int width = 0;
  int height = 0;
  int channels = 0;            // samples a pixel
  int bitDepth = 0;            // as the file holds it
  std::vector<uint8_t> samples;  // 8 bits a sample, rows top first; 1-bit pixels as 0 or 255
  std::string error;           // why the file could not be read (width 0 then)

  uint8_t at(int x, int y, int channel = 0) const {
    return samples[(static_cast<std::size_t>(y) * width + x) * channels + channel];
  }
};

Picture readPng(const std::filesystem::path& path);
// Page `page` (from 0) of a TIFF file; pageCount receives the directories.
Picture readTiff(const std::filesystem::path& path, int page = 0, int* pageCount = nullptr);
Picture readJpeg(const std::filesystem::path& path);
// Through ImageMagick: any format it reads, as 8-bit grey or RGB.
Picture readWithMagick(const std::filesystem::path& path, bool grey);

// Raw rows of `bitsPerPixel` as written by the raw sink.
std::vector<uint8_t> readBytesOf(const std::filesystem::path& path);

}  // namespace folvo::test
