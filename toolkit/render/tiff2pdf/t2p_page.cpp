// One page's objects: the page, its drawing, the objects its image needs and
// the image (or its tiles).
#include <charconv>
#include <string>

#include "render/tiff2pdf/t2p_internal.h"

namespace {

// A stream's length goes in an object of its own after the stream, so it can be referred to before
// the number of bytes is known.
uint64_t writeLengthObject(T2P* t2p, T2POut* out, uint64_t length) {
  return t2pBeginObject(t2p, out) + t2pWriteUnsigned(out, length) + t2pWriteText(out, "\r") + t2pEndObject(out);
}

uint64_t beginStreamData(T2POut* out) { return t2pWriteText(out, " >>\rstream\r\n"); }
uint64_t endStreamData(T2POut* out) { return t2pWriteText(out, "\rendstream\r") + t2pEndObject(out); }

bool onlyGray(uint32_t space) { return space == kT2PBilevel || space == kT2PGray; }

uint64_t writePageObject(T2P* t2p, T2POut* out, uint64_t page) {
  const T2PImage& image = t2p->image;
  const T2PTiles& tiles = t2p->tiles[t2p->currentPage];
  // The index counts from 0 but image names count from 1, so the first page draws /Im1, or /Im1_1,
  // /Im1_2 and so on when tiled. writeContents and writeImageDictionary must form the same names.
  const uint64_t position = t2p->currentPage + 1;
  uint64_t n = t2pBeginObject(t2p, out) + t2pWriteText(out, "<<\r/Type /Page \r/Parent 3 0 R \r/MediaBox [");
  const float box[4] = {image.mediaBox.x1, image.mediaBox.y1, image.mediaBox.x2, image.mediaBox.y2};
  for (int i = 0; i < 4; ++i) n += t2pWriteFixed(out, box[i]) + t2pWriteText(out, i < 3 ? " " : "] \r");
  n += t2pWriteText(out, "/Contents ") + t2pWriteReference(out, page + 1) +
       t2pWriteText(out, "\r/Resources << \r/XObject <<\r");
  // The page, its contents and their length take three numbers, then come the extra objects
  // counted by the scan. With page 10 and four extras the first image is object 17. A wrong
  // extraObjects would point every image reference at the wrong object.
  const uint64_t firstImage = page + 3 + t2p->pages[t2p->currentPage].extraObjects;
  if (!tiles.count) {
    n += t2pWriteText(out, "/Im") + t2pWriteUnsigned(out, position) + t2pWriteText(out, " ") +
         t2pWriteReference(out, firstImage);
  }
  // Each tile takes two numbers, its image and its length, hence the step of two: with the first
  // image at 17, tile index 2 is object 21.
  for (uint32_t t = 0; t < tiles.count; ++t) {
    n += t2pWriteText(out, "/Im") + t2pWriteUnsigned(out, position) + t2pWriteText(out, "_") +
         t2pWriteUnsigned(out, t + 1) + t2pWriteText(out, " ") + t2pWriteReference(out, firstImage + 2ull * t);
    if ((t + 1) % 4 == 0) n += t2pWriteText(out, "\r");
  }
  n += t2pWriteText(out, ">>\r");
  // The graphics state is page + 3 because t2pWritePage writes the transfer objects before any
  // other extra object.
  if (image.curveCount)
    n += t2pWriteText(out, "/ExtGState <</GS1 ") + t2pWriteReference(out, page + 3) + t2pWriteText(out, ">> \r");
  n += t2pWriteText(out, "/ProcSet [ ");
  if (onlyGray(image.colourSpace)) {
    n += t2pWriteText(out, "/ImageB ");
  } else {
    n += t2pWriteText(out, "/ImageC ");
    if (image.colourSpace & kT2PIndexed) n += t2pWriteText(out, "/ImageI ");
  }
  return n + t2pWriteText(out, "]\r>>\r>>\r") + t2pEndObject(out);
}

void appendFixed(std::string* text, float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 4);
  text->append(buffer, result.ptr);
}

void appendDrawing(std::string* text, const T2PImage& image, const T2PBox& box, const std::string& name) {
  *text += "q ";
  if (image.curveCount) *text += "/GS1 gs ";
  // A PDF matrix has six numbers; the third column of the 3 by 3 matrix (places 2, 5 and 8) is
  // constant and left out.
  const int places[6] = {0, 1, 3, 4, 6, 7};
  for (int place : places) {
    appendFixed(text, box.mat[place]);
    *text += ' ';
  }
  *text += "cm /Im" + name + " Do Q\r";
}

// The drawing is built in memory first, so one string gives both the stream and its length. The
// length is object page + 2, directly after this one.
uint64_t writeContents(T2P* t2p, T2POut* out, uint64_t page) {
  const T2PTiles& tiles = t2p->tiles[t2p->currentPage];
  const std::string position = std::to_string(t2p->currentPage + 1);
  std::string drawing;
  if (!tiles.count) appendDrawing(&drawing, t2p->image, t2p->image.imageBox, position);
  // Every tile is drawn with its own matrix inside its own q and Q, so that one tile's cm does not
  // carry over to the next.
  for (uint32_t t = 0; t < tiles.count; ++t)
    appendDrawing(&drawing, t2p->image, tiles.boxes[t], position + "_" + std::to_string(t + 1));
  uint64_t n = t2pBeginObject(t2p, out) + t2pWriteText(out, "<< \r/Length ") + t2pWriteReference(out, page + 2) +
               t2pWriteText(out, "\r") + beginStreamData(out);
  n += t2pWrite(out, drawing.data(), drawing.size()) + endStreamData(out);
  return n + writeLengthObject(t2p, out, drawing.size());
}

uint64_t writeTransfer(T2P* t2p, T2POut* out) {
  const T2PImage& image = t2p->image;
  // Number the graphics state is about to get; the curve functions follow it directly as state + 1
  // to state + 3, so nothing may be written between them.
  const uint64_t state = t2p->objectCount + 1;
  uint64_t n = t2pBeginObject(t2p, out) + t2pWriteText(out, "<< /Type /ExtGState \r/TR ");
  if (image.curveCount == 1) {
    n += t2pWriteReference(out, state + 1);
  } else {
    // With separate curves the array needs four functions; the three curves fill the first places
    // and the last is left unchanged by /Identity.
    n += t2pWriteText(out, "[ ");
    for (int c = 1; c <= 3; ++c) n += t2pWriteReference(out, state + c);
    n += t2pWriteText(out, "/Identity ] ");
  }
  n += t2pWriteText(out, " >> \r") + t2pEndObject(out);
  // A curve has one entry for each sample value: 8 bits give 256 entries and 512 bytes of data.
  const uint32_t entries = 1u << image.bitsPerSample;
  for (int c = 0; c < image.curveCount; ++c) {
    std::string data;
    for (uint32_t i = 0; i < entries; ++i) {
      // A sampled function's 16-bit values are stored high byte first, so the bytes are split by
      // hand whatever the machine's order.
      data += static_cast<char>(image.curves[c][i] >> 8);
      data += static_cast<char>(image.curves[c][i] & 0xFF);
    }
    n += t2pBeginObject(t2p, out) + t2pWriteText(out, "<< \r/FunctionType 0 \r/Domain [0.0 1.0] \r/Range [0.0 1.0] \r");
    n += t2pWriteText(out, "/Size [") + t2pWriteUnsigned(out, entries) +
         t2pWriteText(out, "] \r/BitsPerSample 16 \r/Length ") + t2pWriteUnsigned(out, data.size()) +
         t2pWriteText(out, "\r") + beginStreamData(out);
    n += t2pWrite(out, data.data(), data.size()) + endStreamData(out);
  }
  return n;
}

uint64_t writePalette(T2P* t2p, T2POut* out) {
  const std::vector<uint8_t>& palette = t2p->image.palette;
  // Taken before t2pBeginObject raises the count, and kept in the context because the palette must
  // be known by number once it is written.
  t2p->paletteObject = t2p->objectCount + 1;
  return t2pBeginObject(t2p, out) + t2pWriteText(out, "<< \r/Length ") + t2pWriteUnsigned(out, palette.size()) +
         t2pWriteText(out, "\r") + beginStreamData(out) + t2pWrite(out, palette.data(), palette.size()) +
         endStreamData(out);
}

uint64_t writeProfile(T2P* t2p, T2POut* out) {
  const T2PImage& image = t2p->image;
  // Recorded like the palette's number, ahead of the image dictionaries that carry the colour
  // space text.
  t2p->iccObject = t2p->objectCount + 1;
  uint64_t n = t2pBeginObject(t2p, out) + t2pWriteText(out, "<< \r/N ") +
               t2pWriteUnsigned(out, t2pColourComponents(image)) + t2pWriteText(out, " \r/Alternate ");
  n += t2pWriteAlternateSpace(t2p, out) + t2pWriteText(out, "/Length ") + t2pWriteUnsigned(out, image.iccLength) +
       t2pWriteText(out, "\r") + beginStreamData(out);
  return n + t2pWrite(out, image.icc, image.iccLength) + endStreamData(out);
}

uint64_t writeImageDictionary(T2P* t2p, T2POut* out, uint32_t tile, uint32_t width, uint32_t length) {
  const T2PImage& image = t2p->image;
  // The length object comes directly after the image object, so its number is known although the
  // compressed size is not.
  uint64_t n = t2pWriteText(out, "<< \r/Length ") + t2pWriteReference(out, t2p->objectCount + 1) +
               t2pWriteText(out, "\r/Type /XObject \r/Subtype /Image \r/Name /Im") +
               t2pWriteUnsigned(out, t2p->currentPage + 1);
  if (tile) n += t2pWriteText(out, "_") + t2pWriteUnsigned(out, tile);
  // YCbCr samples are converted to 8-bit RGB, so the file's own sample depth no longer applies to
  // them.
  const unsigned bits = image.sample == T2PSample::kYCbCrToRGB ? 8 : image.bitsPerSample;
  n += t2pWriteText(out, "\r/Width ") + t2pWriteUnsigned(out, width) + t2pWriteText(out, "\r/Height ") +
       t2pWriteUnsigned(out, length) + t2pWriteText(out, "\r/BitsPerComponent ") + t2pWriteUnsigned(out, bits) +
       t2pWriteText(out, "\r/ColorSpace ") + t2pWriteColourSpace(t2p, out);
  // Inverted samples get a "1 0" pair for each component. Bilevel Group 4 data is left out here
  // because its polarity is set through /BlackIs1 below; using both would invert it twice.
  if (image.invert && !(image.colourSpace == kT2PBilevel && image.g4)) {
    n += t2pWriteText(out, "/Decode [ ");
    for (uint16_t s = 0; s < image.samplesPerPixel; ++s) n += t2pWriteText(out, "1 0 ");
    n += t2pWriteText(out, "]\r");
  }
  if (image.g4) {
    n += t2pWriteText(out, "/Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns ") +
         t2pWriteUnsigned(out, width) + t2pWriteText(out, " /Rows ") + t2pWriteUnsigned(out, length);
    // Without this entry the filter gives black pixels as 0; with it they come out as 1.
    if (!image.invert) n += t2pWriteText(out, " /BlackIs1 true ");
    n += t2pWriteText(out, ">>\r");
  } else {
    n += t2pWriteText(out, "/Filter /FlateDecode\r");
  }
  return n;
}

// The XObject of the image (tile 0) or of tile `tile` from 1, and its length.
uint64_t writeImage(T2P* t2p, TIFF* input, T2POut* out, uint32_t tile) {
  const T2PTiles& tiles = t2p->tiles[t2p->currentPage];
  uint32_t width = t2p->image.width, length = t2p->image.length;
  if (tile) {
    const uint32_t index = tile - 1;
    // Only a layout with a remainder has narrower last tiles. A 1000 by 600 image in 256 by 256
    // tiles is 4 across and 3 down with edges of 232 and 88, so tile 4 is 232 wide and tile 12 is
    // 232 by 88.
    const bool lastColumn = tiles.edgeWidth && (index + 1) % tiles.across == 0;
    const bool lastRow = tiles.edgeLength && index / tiles.across + 1 == tiles.down;
    width = lastColumn ? tiles.edgeWidth : tiles.tileWidth;
    length = lastRow ? tiles.edgeLength : tiles.tileLength;
  }
  uint64_t n = t2pBeginObject(t2p, out) + writeImageDictionary(t2p, out, tile, width, length) + beginStreamData(out);
  // Taken before the compressor starts, so that whatever it writes at its start counts towards the
  // stream's length.
  const uint64_t before = out->offset;
  // Samples other than Group 4's are compressed as they are written.
  if (!t2p->image.g4) t2pBeginDeflate(out);
  if (tile) {
    t2p_readwrite_pdf_image_tile(t2p, input, out, tile - 1);
  } else {
    t2p_readwrite_pdf_image(t2p, input, out);
  }
  t2pEndDeflate(out);
  // The length must be the bytes that reached the file, so it is read from the offset after the
  // compressor has ended and given up what it held, not from the sample writers' results.
  const uint64_t dataLength = out->offset - before;
  n += dataLength + endStreamData(out);
  return n + writeLengthObject(t2p, out, dataLength);
}

}  // namespace

// Writes the objects in the order their numbers were promised in: page, contents, contents length,
// transfer state and curves, palette, profile, then image and length pairs. A plain page starting
// at 10 ends at 14. Adding or moving an object here means changing writePageObject and the scan's
// countPage as well.
uint64_t t2pWritePage(T2P* t2p, TIFF* input, T2POut* out) {
  const uint64_t page = t2p->objectCount + 1;
  uint64_t n = writePageObject(t2p, out, page) + writeContents(t2p, out, page);
  if (t2p->image.curveCount) n += writeTransfer(t2p, out);
  if (t2p->image.colourSpace & kT2PIndexed) n += writePalette(t2p, out);
  if (t2p->image.colourSpace & kT2PICCBased) n += writeProfile(t2p, out);
  const uint32_t count = t2p->tiles[t2p->currentPage].count;
  if (!count) return n + writeImage(t2p, input, out, 0);
  // An error raised while writing a tile stops the loop, leaving the later tiles unwritten.
  for (uint32_t tile = 1; tile <= count && !t2p->error; ++tile) n += writeImage(t2p, input, out, tile);
  return n;
}
