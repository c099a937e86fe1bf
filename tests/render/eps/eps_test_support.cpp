/*
 * Reads exported EPS files back and measures how closely two drawings agree. A file is first split
 * into its PostScript and TIFF sections. A PostScript file on disk can then be handed to
 * Ghostscript, either for a picture or for its words. Pictures are compared by the mean of square
 * cells rather than pixel by pixel, so small differences along edges average out while a missing
 * element still shows.
 */
#include "render/eps/eps_test_support.h"

#include <cmath>
#include <cstring>

#include "support/file_io.h"
#include "support/pnm.h"
#include "support/shell.h"

namespace folvo::test {

namespace {

// Starts at the highest byte and shifts down, so 1E 00 00 00 gives 30. The caller must make sure
// that four bytes follow `at`.
uint32_t little32(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

EpsParts readEpsParts(const std::filesystem::path& path) {
  EpsParts parts;
  const std::string bytes = readFile(path);
  // 30 bytes are the 4 of the signature, six fields of 4 and a checksum of 2; a shorter file would
  // be indexed past its end below.
  if (bytes.size() < 30 || std::memcmp(bytes.data(), "\xC5\xD0\xD3\xC6", 4) != 0) return parts;
  for (int i = 0; i < 6; ++i) parts.header[i] = little32(bytes, 4 + 4 * static_cast<std::size_t>(i));
  parts.header[6] = static_cast<uint8_t>(bytes[28]) | static_cast<uint8_t>(bytes[29]) << 8;
  // Summed in 64 bits: an offset of 0xFFFFFFFF plus a size of 2 would wrap to 1 in 32 bits and
  // pass the check. A file refused here keeps its header fields but has empty sections.
  const uint64_t psEnd = uint64_t{parts.header[0]} + parts.header[1];
  const uint64_t tiffEnd = uint64_t{parts.header[4]} + parts.header[5];
  if (psEnd > bytes.size() || tiffEnd > bytes.size()) return parts;
  parts.postScript = bytes.substr(parts.header[0], parts.header[1]);
  parts.tiff = bytes.substr(parts.header[4], parts.header[5]);
  parts.valid = true;
  return parts;
}

Picture ghostscriptPicture(const std::filesystem::path& postScript, std::string* errors) {
  Picture picture;
  if (!programAvailable("gs")) return picture;
  const std::filesystem::path out = postScript.string() + ".ppm";
  const CommandResult result =
      runCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=ppmraw -r72 -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -o " +
                     shellQuote(out.string()) + " " + shellQuote(postScript.string()) + " 2>&1",
                 120);
  *errors = result.output;
  if (result.status != 0 || result.output.find("Error") != std::string::npos) return picture;
  const Pnm pnm = readPnm(out);
  std::filesystem::remove(out);
  if (pnm.width == 0 || pnm.components != 3) return picture;
  picture.width = pnm.width;
  picture.height = pnm.height;
  picture.channels = 3;
  picture.bitDepth = 8;
  for (uint16_t sample : pnm.samples) picture.samples.push_back(static_cast<uint8_t>(sample));
  return picture;
}

std::string ghostscriptWords(const std::filesystem::path& postScript) {
  const CommandResult result = runCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=txtwrite -o - " +
                                              shellQuote(postScript.string()),
                                          120);
  return result.status == 0 ? result.output : std::string();
}

namespace {

// Whether the mean of one channel over a cell differs by more than the tolerance.
bool cellDiffers(const Picture& a, const Picture& b, int left, int top, int size, int channel, int tolerance) {
  long sumA = 0, sumB = 0, count = 0;
  for (int y = top; y < std::min(a.height, top + size); ++y) {
    for (int x = left; x < std::min(a.width, left + size); ++x) {
      sumA += a.at(x, y, channel), sumB += b.at(x, y, channel), ++count;
    }
  }
  // Multiplying the tolerance by the count avoids a rounded division: a full 16 x 16 cell at
  // tolerance 40 differs once its sums are more than 10240 apart. Cells cut off by the right or
  // bottom edge count only the pixels they have.
  return std::labs(sumA - sumB) > long{tolerance} * count;
}

}  // namespace

int differingCells(const Picture& a, const Picture& b, int size, int tolerance) {
  if (a.width != b.width || a.height != b.height || a.channels != b.channels) return -1;
  int cells = 0;
  for (int top = 0; top < a.height; top += size) {
    for (int left = 0; left < a.width; left += size) {
      bool differs = false;
      // Stops at the first channel that differs, so a cell counts once however many channels are
      // off.
      for (int channel = 0; channel < a.channels && !differs; ++channel)
        differs = cellDiffers(a, b, left, top, size, channel, tolerance);
      cells += differs;
    }
  }
  return cells;
}

}  // namespace folvo::test
