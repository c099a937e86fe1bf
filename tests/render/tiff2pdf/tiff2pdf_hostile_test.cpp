// TIFF files whose headers lie: sizes far beyond the file, dimensions whose
// buffers would not fit, truncated data. Each conversion ends with a clean
// result and never leaves a PDF behind when it fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <tiffio.h>

#include "render/files/tiff_glue.h"
#include "render/tiff2pdf/tiff2pdf.h"
#include "support/file_io.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

struct HostileTag {
  uint16_t tag;
  uint16_t type;  // 3 SHORT, 4 LONG
  uint32_t value;
};

// A little-endian TIFF of one directory holding `tags` (sorted by the
// caller), followed by `dataBytes` bytes of data at offset 8.
std::string hostileTiff(const std::vector<HostileTag>& tags, std::size_t dataBytes) {
  std::string file = "II*";
  file += '\0';
  const uint32_t ifd = static_cast<uint32_t>(8 + dataBytes);
  auto put32 = [&file](uint32_t v) {
    for (int i = 0; i < 4; ++i) file += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&file](uint16_t v) {
    file += static_cast<char>(v & 0xFF);
    file += static_cast<char>(v >> 8);
  };
  put32(ifd);
  file.append(dataBytes, '\x55');
  put16(static_cast<uint16_t>(tags.size()));
  for (const HostileTag& t : tags) {
    put16(t.tag);
    put16(t.type);
    put32(1);
    if (t.type == 3) {
      put16(static_cast<uint16_t>(t.value));
      put16(0);
    } else {
      put32(t.value);
    }
  }
  put32(0);
  return file;
}

class Tiff2PdfHostileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tiffGlueInstallHandlers();
    dir = folvo::test::scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  // The conversion's result over `bytes`; a failure must leave no file.
  int convert(const std::string& bytes) {
    const fs::path in = dir / "in.tif", out = dir / "out.pdf";
    std::ofstream(in, std::ios::binary) << bytes;
    fs::remove(out);
    const int result = t2p_convert_file(in.c_str(), out.c_str());
    EXPECT_EQ(fs::exists(out), result == 0);
    return result;
  }

  fs::path dir;
};

// width, length, bits, compression, photometric, strip offset, samples,
// rows per strip, strip byte count.
std::vector<HostileTag> stripImage(uint32_t width, uint32_t length, uint16_t bits, uint16_t compression,
                                   uint16_t photometric, uint16_t samples, uint32_t stripBytes) {
  return {{256, 4, width},        {257, 4, length},    {258, 3, bits},    {259, 3, compression},
          {262, 3, photometric},  {273, 4, 8},         {277, 3, samples}, {278, 4, length},
          {279, 4, stripBytes}};
}

TEST_F(Tiff2PdfHostileTest, HugeDimensionsAreRefusedBeforeAnyBuffer) {
  EXPECT_EQ(convert(hostileTiff(stripImage(200000, 200000, 8, 1, 2, 3, 64), 64)), 1);
  EXPECT_EQ(convert(hostileTiff(stripImage(0xFFFFFFF0u, 1, 8, 1, 1, 1, 64), 64)), 1);
}

TEST_F(Tiff2PdfHostileTest, AGroup4StripLongerThanTheFileIsRefused) {
  // One strip passed through as it stands: its count claims a gigabyte.
  EXPECT_EQ(convert(hostileTiff(stripImage(64, 64, 1, 4, 0, 1, 1u << 30), 64)), 1);
}

TEST_F(Tiff2PdfHostileTest, ShortDataConvertsOrFailsCleanly) {
  // The strip claims more bytes than the file has after it: libtiff reads
  // what there is; whatever the result, the rules above hold.
  convert(hostileTiff(stripImage(64, 64, 8, 1, 1, 1, 4096), 100));
  const std::string whole = folvo::test::readFile(folvo::test::fixture("tiff/rgb-lzw.tif"));
  for (std::size_t cut : {whole.size() / 2, whole.size() - 40, std::size_t{300}}) {
    SCOPED_TRACE(cut);
    convert(whole.substr(0, cut));
  }
  EXPECT_EQ(convert("II*\0garbage"), 1);
  EXPECT_EQ(convert(""), 1);
}

// Two pages whose second directory names itself as the next one: the loop
// ends the pages, and those before it are converted.
TEST_F(Tiff2PdfHostileTest, ADirectoryLoopKeepsThePagesBeforeIt) {
  const fs::path made = dir / "two.tif";
  TIFF* tiff = TIFFOpen(made.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  const uint8_t row[8] = {0, 40, 80, 120, 160, 200, 240, 255};
  for (int page = 0; page < 2; ++page) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 8);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
    TIFFWriteEncodedStrip(tiff, 0, const_cast<uint8_t*>(row), sizeof row);
    TIFFWriteDirectory(tiff);
  }
  TIFFClose(tiff);
  std::string bytes = folvo::test::readFile(made);
  ASSERT_EQ(bytes.substr(0, 2), "II");
  auto get = [&bytes](std::size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes.at(at + i));
    return v;
  };
  const uint32_t first = get(4, 4);
  const uint32_t second = get(first + 2 + 12 * get(first, 2), 4);
  ASSERT_NE(second, 0u);
  const std::size_t next = second + 2 + 12 * get(second, 2);
  ASSERT_EQ(get(next, 4), 0u);
  for (int i = 0; i < 4; ++i) bytes[next + i] = static_cast<char>((second >> (8 * i)) & 0xFF);
  ASSERT_EQ(convert(bytes), 0) << tiffGlueFirstError();
  EXPECT_NE(folvo::test::readFile(dir / "out.pdf").find("/Count 2 "), std::string::npos);
}

}  // namespace
