// CFF INDEX structures and the checked reads of the program's numbers.
#include "fonts/cff/cff_index_internal.h"

#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "fonts/cff/cff_numbers.h"

// Decodes big-endian numbers of one to four bytes and, on top of them, turns a whole INDEX into a
// heap array of locations counted from the program's start. The four decoders check nothing
// themselves; cffOffsetsRead checks the remaining bytes before it calls them, and cffIndexRead
// takes its numbers through it and tests each offset before keeping it.
uint32_t cffCard8(const uint8_t* p) { return p[0]; }
uint32_t cffCard16(const uint8_t* p) { return cffCard8(p) << 8 | p[1]; }
uint32_t cffOffset24(const uint8_t* p) { return cffCard16(p) << 8 | p[2]; }
uint32_t cffOffset32(const uint8_t* p) { return cffCard16(p) << 16 | cffCard16(p + 2); }

int cffOffsetsRead(TTBytes* in, uint32_t count, uint8_t size, uint32_t* values) {
  static uint32_t (*const kReads[])(const uint8_t*) = {cffCard8, cffCard16, cffOffset24, cffOffset32};
  // The product is taken in 64 bits, so a large count cannot wrap to a small number and pass.
  if (size < 1 || size > 4 || uint64_t{count} * size > ttRemaining(in)) return 1;
  for (uint32_t k = 0; k < count; ++k, in->pos += size) values[k] = kReads[size - 1](in->data + in->pos);
  return 0;
}

int cffDamaged(const char* what) { return trvSetError(kErrParsing, "Damaged CFF program: %s", what); }

int cffIndexRead(TTBytes* in, CFFSubrIndex* index) {
  *index = {};
  uint32_t count = 0;
  if (cffOffsetsRead(in, 1, 2, &count) != 0) return cffDamaged("INDEX cut short");
  // An empty INDEX is just its two count bytes, so the reader already stands past it and items
  // stays null.
  if (count == 0) return 0;
  uint32_t offSize = 0;
  if (cffOffsetsRead(in, 1, 1, &offSize) != 0 || offSize < 1 || offSize > 4) return cffDamaged("INDEX offset size");
  const uint64_t offsetBytes = (uint64_t{count} + 1) * offSize;
  if (offsetBytes > ttRemaining(in)) return cffDamaged("INDEX offsets cut short");
  // Offsets count from 1 at the byte before the data.
  const uint32_t dataStart = in->pos + static_cast<uint32_t>(offsetBytes) - 1;
  const uint8_t size = static_cast<uint8_t>(offSize);
  uint32_t previous = 0;
  if (cffOffsetsRead(in, 1, size, &previous) != 0 || previous != 1) return cffDamaged("INDEX first offset");
  auto* items = static_cast<CFFSubrLocation*>(trvMalloc(sizeof(CFFSubrLocation) * count, "type1C offSetArray"));
  if (!items) return trvGetError();
  for (uint32_t k = 1; k <= count; ++k) {
    uint32_t next = 0;
    cffOffsetsRead(in, 1, size, &next);  // within the offsets checked above
    // Equal neighbours are allowed and give an element of length 0.
    if (next < previous || uint64_t{dataStart} + next > in->size) {
      std::free(items);
      return cffDamaged("INDEX offsets");
    }
    // With the count at byte 0, two elements and one-byte offsets, dataStart is 3 + 3 - 1 = 5, so
    // offsets 1, 4, 6 give {6, 3} and {9, 2}.
    items[k - 1] = {dataStart + previous, next - previous};
    previous = next;
  }
  // The last offset points one past the data: 5 + 6 = 11 in the example above.
  in->pos = dataStart + previous;
  index->items = items;
  index->count = count;
  index->bias = cffSubrBias(count);
  return 0;
}
