// The TIFF-to-PDF conversion over a whole TIFF file: it either fails
// leaving no PDF behind, or writes one whose trailer ends the file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_files.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "render/files/tiff_glue.h"
#include "render/tiff2pdf/tiff2pdf.h"

int fuzzTiff2Pdf(const uint8_t* data, size_t size) {
  static folvo::fuzz::RunFolder folder;
  if (!folder.ready()) return 0;
  tiffGlueInstallHandlers();
  const std::string input = folder.file("in.tif"), output = folder.file("out.pdf");
  if (!folvo::fuzz::writeInput(input, data, size)) return 0;
  const int result = t2p_convert_file(input.c_str(), output.c_str());
  std::error_code error;
  const bool written = std::filesystem::exists(output, error);
  if (result != 0 && written) folvo::fuzz::checkFailed("a failed conversion left its PDF");
  if (result == 0) {
    std::ifstream file(output, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (pdf.size() < 7 || pdf.compare(pdf.size() - 7, 7, "\r%%EOF\r") != 0)
      folvo::fuzz::checkFailed("a converted PDF does not end with its trailer");
  }
  folder.empty();
  return 0;
}
