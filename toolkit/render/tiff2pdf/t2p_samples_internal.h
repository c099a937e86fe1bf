#pragma once
// Sample conversions of the TIFF-to-PDF image data.
#include "render/tiff2pdf/t2p_internal.h"

// Separate planes (each n bytes, one after the other) into pixels of
// `samples` bytes.
void t2pInterleave(const std::vector<uint8_t>& planes, uint16_t samples, uint8_t* out);
// Drop alpha or composite it on white (4 bytes a pixel to 3), or shift Lab's
// a and b to unsigned, over `pixels` pixels.
void t2pConvertPixels(T2PSample sample, std::vector<uint8_t>* data, uint64_t pixels);
// libtiff's packed RGBA pixels into RGB bytes.
void t2pRGBAtoRGB(const std::vector<uint32_t>& raster, std::vector<uint8_t>* data);
// Keeps the first `keptBytes` of each of `rows` rows of `rowBytes`.
void t2pPackEdge(std::vector<uint8_t>* data, uint64_t rowBytes, uint64_t keptBytes, uint32_t rows);
void t2pReverseBits(std::vector<uint8_t>* data);
