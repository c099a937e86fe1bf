// CFF INDEX structures.
#include "fonts/cff/cff_index_internal.h"

#include <cstdlib>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

uint32_t offsetAt(const uint8_t* p, uint8_t size) {
  uint32_t value = 0;
  for (uint8_t k = 0; k < size; ++k) value = value << 8 | p[k];
  return value;
}

}  // namespace

int cffDamaged(const char* what) { return trvSetError(kErrParsing, "Damaged CFF program: %s", what); }

int cffIndexRead(TTBytes* in, CFFSubrIndex* index) {
  *index = {};
  uint16_t count = 0;
  if (ttReadU16(in, &count) != 0) return cffDamaged("INDEX cut short");
  if (count == 0) return 0;
  uint8_t offSize = 0;
  if (ttReadU8(in, &offSize) != 0 || offSize < 1 || offSize > 4) return cffDamaged("INDEX offset size");
  const uint64_t offsetBytes = (uint64_t{count} + 1) * offSize;
  if (offsetBytes > ttRemaining(in)) return cffDamaged("INDEX offsets cut short");
  const uint8_t* offsets = in->data + in->pos;
  // Offsets count from 1 at the byte before the data.
  const uint32_t dataStart = in->pos + static_cast<uint32_t>(offsetBytes) - 1;
  if (offsetAt(offsets, offSize) != 1) return cffDamaged("INDEX first offset");
  auto* items = static_cast<CFFSubrLocation*>(trvMalloc(sizeof(CFFSubrLocation) * count, "type1C offSetArray"));
  if (!items) return trvGetError();
  uint32_t previous = 1;
  for (uint32_t k = 1; k <= count; ++k) {
    const uint32_t next = offsetAt(offsets + k * offSize, offSize);
    if (next < previous || uint64_t{dataStart} + next > in->size) {
      std::free(items);
      return cffDamaged("INDEX offsets");
    }
    items[k - 1] = {dataStart + previous, next - previous};
    previous = next;
  }
  in->pos = dataStart + previous;
  index->items = items;
  index->count = count;
  index->bias = cffSubrBias(count);
  return 0;
}
