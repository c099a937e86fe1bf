// The PDF file of the conversion, object by object in file order.
#include <random>

#include "render/tiff2pdf/t2p_internal.h"

namespace {

// Writes the PDF as a run of numbered objects and returns the count of bytes written.
// t2p_write_pdf emits the catalog, the info object and the page tree as objects 1, 2 and 3, then
// each page's objects from 4 on. References are written as plain numbers before their targets
// exist, so this order is fixed. The cross-reference table comes last, built from the offsets and
// object count held in the T2P state.
uint64_t writeHeader(T2P* t2p, T2POut* out) {
  static const char kBinary[] = "\r%\xE2\xE3\xCF\xD3\r\n";
  return t2pWriteText(out, "%PDF-1.") + t2pWriteUnsigned(out, t2p->versionMinor) + t2pWriteText(out, " ") +
         t2pWrite(out, kBinary, sizeof kBinary - 1);
}

uint64_t writeCatalog(T2P* t2p, T2POut* out) {
  return t2pBeginObject(t2p, out) + t2pWriteText(out, "<< \r/Type /Catalog \r/Pages 3 0 R \r>>\r") +
         t2pEndObject(out);
}

uint64_t writePageTree(T2P* t2p, T2POut* out) {
  uint64_t n = t2pBeginObject(t2p, out) + t2pWriteText(out, "<< \r/Type /Pages \r/Kids [ ");
  // The first page is object 4; each page's objects follow it.
  uint64_t number = 4;
  for (uint32_t i = 0; i < t2p->pages.size(); ++i) {
    n += t2pWriteReference(out, number);
    // A line break follows each eighth reference, which keeps the lines of a long /Kids array
    // short.
    if ((i + 1) % 8 == 0) n += t2pWriteText(out, "\r");
    const T2PPage& page = t2p->pages[i];
    // This sum has to match what t2pWritePage emits, or the later /Kids entries point at the wrong
    // objects. A page without tiles or extras takes 3 + 2 = 5 numbers, so the next page is object
    // 9; with 6 tiles and 1 extra it takes 3 + 1 + 12 = 16, and the next is 20.
    number += 3 + page.extraObjects + (page.tileCount ? 2ull * page.tileCount : 2);
  }
  n += t2pWriteText(out, "] \r/Count ") + t2pWriteUnsigned(out, t2p->pages.size());
  return n + t2pWriteText(out, " \r>> \r") + t2pEndObject(out);
}

uint64_t writeInfoObject(T2P* t2p, TIFF* input, T2POut* out) {
  // The values come from the last page in page order.
  if (!t2pSelectPage(t2p, input, static_cast<uint32_t>(t2p->pages.size() - 1))) return 0;
  return t2pBeginObject(t2p, out) + t2pWriteInfo(t2p, input, out) + t2pEndObject(out);
}

uint64_t writeCrossReference(T2P* t2p, T2POut* out) {
  uint64_t n = t2pWriteText(out, "xref\r0 ") + t2pWriteUnsigned(out, t2p->objectCount + 1) +
               t2pWriteText(out, " \r0000000000 65535 f\r\n");
  for (uint32_t i = 0; i < t2p->objectCount; ++i) {
    char entry[32];
    // An entry is exactly 20 bytes, ten offset digits and the line end included, because PDF
    // readers find entries by multiplying.
    std::snprintf(entry, sizeof entry, "%.10llu 00000 n\r\n", static_cast<unsigned long long>(t2p->offsets[i]));
    n += t2pWriteText(out, entry);
  }
  return n;
}

}  // namespace

uint64_t t2p_write_pdf_trailer(T2P* t2p, T2POut* out) {
  // Taken before the table is written, since startxref must give the position of the word "xref".
  const uint64_t xref = out->offset;
  uint64_t n = writeCrossReference(t2p, out);
  std::random_device seed;
  std::minstd_rand generator(seed());
  char id[33];
  for (int i = 0; i < 4; ++i) {
    const uint32_t value = static_cast<uint32_t>(generator());
    // Each value gives four bytes, lowest first, as two hex digits apiece. The size of 3 leaves
    // room for a terminator that the next pair overwrites; the last pair starts at 30 and ends the
    // string at id[32].
    for (int b = 0; b < 4; ++b) std::snprintf(id + i * 8 + b * 2, 3, "%.2X", (value >> (8 * b)) & 0xFF);
  }
  n += t2pWriteText(out, "trailer\r<<\r/Size ") + t2pWriteUnsigned(out, t2p->objectCount + 1);
  n += t2pWriteText(out, "\r/Root 1 0 R \r/Info 2 0 R \r/ID[<") + t2pWriteText(out, id) + t2pWriteText(out, "><") +
       t2pWriteText(out, id) + t2pWriteText(out, ">]\r>>\rstartxref\r");
  return n + t2pWriteUnsigned(out, xref) + t2pWriteText(out, "\r%%EOF\r");
}

uint64_t t2p_write_pdf(T2P* t2p, TIFF* input, T2POut* out) {
  t2p_read_tiff_init(t2p, input);
  if (t2p->error) return 0;
  // The count from the read sizes the offset table, then restarts at 0 so that the trailer sees
  // the objects really written.
  t2p->offsets.assign(t2p->objectCount, 0);
  t2p->objectCount = 0;
  uint64_t n = writeHeader(t2p, out) + writeCatalog(t2p, out);
  n += writeInfoObject(t2p, input, out);
  if (t2p->error) return 0;
  n += writePageTree(t2p, out);
  for (t2p->currentPage = 0; t2p->currentPage < t2p->pages.size(); ++t2p->currentPage) {
    t2p_read_tiff_image(t2p, input);
    if (t2p->error) return 0;
    n += t2pWritePage(t2p, input, out);
    if (t2p->error) return 0;
  }
  n += t2p_write_pdf_trailer(t2p, out);
  // Output failures are looked at only here, so a failed write does not stop the page loop.
  return out->failed ? 0 : n;
}
