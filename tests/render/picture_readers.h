#pragma once
// Reading back the picture files the renderer writes with the libraries
// that other programs use (libpng, libtiff, libjpeg) and, for BMP, with
// ImageMagick's convert, so that a file that only our own code could read
// fails the test.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/picture.h"

namespace folvo::test {

Picture readPng(const std::filesystem::path& path);
// Page `page` (from 0) of a TIFF file; pageCount receives the directories.
Picture readTiff(const std::filesystem::path& path, int page = 0, int* pageCount = nullptr);
Picture readJpeg(const std::filesystem::path& path);
// Through ImageMagick: any format it reads, as 8-bit grey or RGB.
Picture readWithMagick(const std::filesystem::path& path, bool grey);

// Raw rows of `bitsPerPixel` as written by the raw sink.
std::vector<uint8_t> readBytesOf(const std::filesystem::path& path);

}  // namespace folvo::test
