// Decoded samples turned into the layout the PDF image takes.
#include <algorithm>

#include "render/tiff2pdf/t2p_samples_internal.h"

// Plane k starts at k * n, so with three planes of 2 bytes, byte 5 is sample 2 of pixel 1.
// `samples` must not be 0, and `out` needs room for n * samples bytes.
void t2pInterleave(const std::vector<uint8_t>& planes, uint16_t samples, uint8_t* out) {
  const std::size_t n = planes.size() / samples;
  for (std::size_t i = 0; i < n; ++i)
    for (uint16_t k = 0; k < samples; ++k) out[i * samples + k] = planes[k * n + i];
}

void t2pConvertPixels(T2PSample sample, std::vector<uint8_t>* data, uint64_t pixels) {
  uint8_t* bytes = data->data();
  switch (sample) {
    case T2PSample::kDropAlpha:
    case T2PSample::kCompositeAlpha: {
      // The caller's pixel count is cut to the whole pixels the buffer holds.
      pixels = std::min<uint64_t>(pixels, data->size() / 4);
      for (uint64_t i = 0; i < pixels; ++i) {
        const uint8_t* in = bytes + i * 4;
        // Adding 255 - alpha puts colours already multiplied by alpha on white: 100 with alpha 200
        // becomes 155. Such a colour never exceeds its alpha, so the sum fits a byte.
        const unsigned lift = sample == T2PSample::kCompositeAlpha ? 255u - in[3] : 0u;
        uint8_t* to = bytes + i * 3;
        for (int c = 0; c < 3; ++c) to[c] = static_cast<uint8_t>(in[c] + lift);
      }
      data->resize(pixels * 3);
      return;
    }
    case T2PSample::kLabSignedToUnsigned:
      pixels = std::min<uint64_t>(pixels, data->size() / 3);
      for (uint64_t i = 0; i < pixels; ++i) {
        // Flipping the top bit adds 128: -128 becomes 0, 0 becomes 128 and 127 becomes 255.
        bytes[i * 3 + 1] ^= 0x80;
        bytes[i * 3 + 2] ^= 0x80;
      }
      return;
    default: return;
  }
}

void t2pRGBAtoRGB(const std::vector<uint32_t>& raster, std::vector<uint8_t>* data) {
  data->resize(raster.size() * 3);
  for (std::size_t i = 0; i < raster.size(); ++i) {
    (*data)[i * 3] = static_cast<uint8_t>(TIFFGetR(raster[i]));
    (*data)[i * 3 + 1] = static_cast<uint8_t>(TIFFGetG(raster[i]));
    (*data)[i * 3 + 2] = static_cast<uint8_t>(TIFFGetB(raster[i]));
  }
}

void t2pPackEdge(std::vector<uint8_t>* data, uint64_t rowBytes, uint64_t keptBytes, uint32_t rows) {
  uint8_t* bytes = data->data();
  // Rows move towards the front, so going upwards keeps unread rows intact as long as keptBytes
  // does not exceed rowBytes.
  for (uint32_t r = 0; r < rows; ++r)
    std::copy_n(bytes + r * rowBytes, keptBytes, bytes + r * keptBytes);
  data->resize(keptBytes * rows);
}

void t2pReverseBits(std::vector<uint8_t>* data) {
  TIFFReverseBits(data->data(), static_cast<tmsize_t>(data->size()));
}
