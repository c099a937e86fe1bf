// Indexed lookup tables: loaded once into the base record, then converted
// down the base chain so that a device record holds the table to read.
#include <algorithm>
#include <cstring>

#include "core/objects/array.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/objects/object_access.h"
#include "core/filters/stream.h"
#include "doc/colour/colour_convert.h"
#include "doc/colour/colour_space.h"

namespace {

bool isDeviceKind(int kind) { return kind >= kSpaceDeviceGray && kind <= kSpaceLab; }

// The bytes of a black entry in `space`: no ink for the additive spaces,
// full black for CMYK, L 0 for Lab, full tint for colorant spaces.
void blackEntry(const FPColour* space, uint8_t* entry, int depth = 0) {
  std::memset(entry, 0, space->count);
  switch (space->space) {
    case kSpaceDeviceCMYK:
    case kSpaceCalCMYK:
      if (space->count == 4) entry[3] = 255;
      break;
    case kSpaceLab:
      if (space->count == 3) entry[1] = entry[2] = 128;
      break;
    case kSpaceSeparation:
    case kSpaceDeviceN: std::memset(entry, 255, space->count); break;
    case kSpaceICCBased:
      if (const FPColour* base = fpColourInfo(*space).base;
          base && base->count == space->count && depth < kColourSpaceMaxDepth) {
        blackEntry(base, entry, depth + 1);
      } else if (space->count == 4) {
        entry[3] = 255;
      }
      break;
    default: break;
  }
}

uint8_t* newTable(FPPage* page, const FPColour* space, uint16_t entries) {
  std::size_t size = std::size_t{entries} * space->count;
  auto* table = static_cast<uint8_t*>(trvChainAllocr(page->chain, std::max<std::size_t>(size, 1)));
  if (!table) {
    trvSetError(kErrOutOfMemory, "color look up");
    return nullptr;
  }
  for (uint16_t i = 0; i < entries; ++i) blackEntry(space, table + std::size_t{i} * space->count);
  return table;
}

// Reads up to `size` table bytes from a string or stream; returns the count
// read, or -1 with the error set.
long readTableBytes(const FPObj* source, uint8_t* table, std::size_t size) {
  if (source && source->type == kObjString) {
    std::size_t length = source->v.string->length;
    std::size_t taken = std::min(size, length);
    std::memcpy(table, source->v.string->bytes, taken);
    return static_cast<long>(taken);
  }
  if (!source || source->type != kObjFile || !source->v.stream) {
    trvSetError(kErrTypeCheck, "Bad colour lookup table");
    return -1;
  }
  FPStream* stream = source->v.stream;
  if (fpStreamReset(stream) != 0) return -1;
  std::size_t total = 0;
  while (total < size) {
    long got = fpStreamRead(stream, table + total, static_cast<long>(size - total));
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  fpStreamClose(stream);
  return static_cast<long>(total);
}

// The record's table becomes `table`: its space record is shared, so it
// gets a new one.
int setLookup(FPPage* page, FPColour* record, uint8_t* table) {
  FPColourSpaceInfo info = fpColourInfo(*record);
  info.lookup = table;
  return fpColourSetInfo(page, record, info);
}

uint8_t toByte(float value) {
  if (!(value > 0)) return 0;  // NaN too
  return static_cast<uint8_t>(std::min(value, 1.0f) * 255);
}

// One step down the chain: the values of `from` in the space of its base.
// An ICCBased record passes its components on; Separation and DeviceN go
// through their tint transform.
const float* stepDown(FPColour* from) {
  if (from->space == kSpaceICCBased) return from->comps;
  return fpColourTint(from);
}

// Gives every record below `top` a table converted from the one above it,
// down to the first device record.
int convertDown(FPPage* page, FPColour* top, uint16_t entries) {
  FPColour* from = top;
  for (int depth = 0; fpColourInfo(*from).base && !isDeviceKind(from->space); ++depth) {
    if (depth > kColourSpaceMaxDepth) return trvSetError(kErrLimitCheck, "Colour space nested too deeply");
    FPColour* to = fpColourInfo(*from).base;
    const uint8_t* source = fpColourInfo(*from).lookup;
    uint8_t* table = newTable(page, to, entries);
    if (!table) return trvGetError();
    FPColour probe = *from;
    for (uint16_t e = 0; e < entries; ++e) {
      for (int i = 0; i < kColourMaxComponents; ++i)
        probe.comps[i] = i < from->count ? source[std::size_t{e} * from->count + i] / 255.0f : 0;
      const float* values = stepDown(&probe);
      if (!values) continue;  // the entry stays black
      for (int i = 0; i < to->count; ++i) table[std::size_t{e} * to->count + i] = toByte(values[i]);
    }
    if (int rc = setLookup(page, to, table)) return rc;
    from = to;
  }
  return 0;
}

// A Lab table becomes an RGB one: the device records hold what is drawn.
void labToRGB(FPColour* device, uint16_t entries) {
  if (!device || device->space != kSpaceLab || device->count != 3) return;
  const FPColourSpaceInfo& info = fpColourInfo(*device);
  if (!info.lookup) return;
  convertLabtoRGB(info.lookup, info.lookup, std::size_t{entries} * 3, info.whitePoint);
  device->space = kSpaceDeviceRGB;
}

}  // namespace

FPColour* fpColourFirstDevice(FPColour* colour) {
  for (int depth = 0; colour && depth <= kColourSpaceMaxDepth + 1; colour = fpColourInfo(*colour).base, ++depth) {
    if (isDeviceKind(colour->space)) return colour;
  }
  return nullptr;
}

int fpColourLoadLookup(FPPage* page, FPColour* colour) {
  FPColour* base = fpColourInfo(*colour).base;
  if (!base) return trvSetError(kErrNoSuchObject, "Indexed colour without base");
  if (fpColourInfo(*base).lookup) return 0;
  uint16_t entries = colour->entries;
  uint8_t* table = newTable(page, base, entries);
  if (!table) return trvGetError();
  const FPObj* space = fpColourInfo(*colour).spaceObj;
  FPArray* array = space && space->type == kObjArray ? space->v.array : nullptr;
  FPObj* source = array && fpArrayCount(array) > 3 ? fpArrayGetObj(array, 3) : nullptr;
  std::size_t size = std::size_t{entries} * base->count;
  long read = readTableBytes(source, table, size);
  if (read < 0) return trvGetError();
  // A short table keeps black in the entries it does not reach; a partly
  // given entry is missing too.
  std::size_t whole = base->count ? static_cast<std::size_t>(read) / base->count * base->count : 0;
  for (uint16_t e = 0; e < entries; ++e) {
    std::size_t at = std::size_t{e} * base->count;
    if (at + base->count > whole && at < static_cast<std::size_t>(read)) blackEntry(base, table + at);
  }
  if (int rc = setLookup(page, base, table)) return rc;
  if (int rc = convertDown(page, base, entries)) return rc;
  labToRGB(fpColourFirstDevice(base), entries);
  return 0;
}

FPColour* fpColourIndexedDevice(FPPage* page, FPColour* colour) {
  if (fpColourLoadLookup(page, colour) != 0) return nullptr;
  FPColour* device = fpColourFirstDevice(fpColourInfo(*colour).base);
  return device && fpColourInfo(*device).lookup ? device : nullptr;
}
