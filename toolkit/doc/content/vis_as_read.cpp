// Fingerprints of the places of path and text nodes, taken when the page's
// content has been read.
#include "doc/content/vis_as_read.h"

#include <cstring>

#include "core/geometry/path_op.h"
#include "doc/page/page_record.h"

namespace {

constexpr uint32_t kPrintStart = 2166136261u;  // FNV-1a
constexpr uint32_t kPrintPrime = 16777619u;

// One FNV-1a step for each byte, lowest first: 0x01020304 goes in as 04, 03, 02, 01, whatever the
// machine's byte order.
uint32_t mixIn(uint32_t print, uint32_t value) {
  for (int i = 0; i < 4; ++i) print = (print ^ ((value >> (8 * i)) & 0xFF)) * kPrintPrime;
  return print;
}

// Hashes the bits and not the values, so a change in the last bit counts, and 0.0 and -0.0 are
// told apart.
uint32_t mixFloats(uint32_t print, const float* values, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &values[i], sizeof bits);
    print = mixIn(print, bits);
  }
  return print;
}

uint32_t* printOf(VisObj* node) {
  if (node->kind == kVisPath) return &fpVisPath(node)->readPrint;
  if (node->kind == kVisText) return &fpVisText(node)->readPrint;
  return nullptr;
}

}  // namespace

uint32_t fpVisPlacesPrint(const VisObj* node) {
  uint32_t print = kPrintStart;
  if (node->kind == kVisPath) {
    // The header is mixed in before the values, so the print depends on it as well as on the
    // coordinates.
    for (const PathOp* op = fpVisPath(node)->segments; op; op = op->next)
      print = mixFloats(mixIn(print, op->header), op->values, pathOpCount(op));
  } else if (node->kind == kVisText) {
    const FPMatrix& m = fpVisText(node)->textMatrix;
    const float values[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    print = mixFloats(print, values, 6);
  }
  // 0 marks a node without a print, so a hash of 0 is turned into 1.
  return print ? print : 1;
}

void fpPageStampPlacesAsRead(FPPage* page) {
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (uint32_t* print = printOf(node)) *print = fpVisPlacesPrint(node);
  }
}

int fpVisPlacesAsRead(const VisObj* node) {
  uint32_t print = 0;
  if (node->kind == kVisPath) print = fpVisPath(node)->readPrint;
  else if (node->kind == kVisText) print = fpVisText(node)->readPrint;
  // The zero test comes first, so a node without a print, or of another kind, is answered without
  // hashing.
  return print != 0 && print == fpVisPlacesPrint(node) ? 1 : 0;
}
