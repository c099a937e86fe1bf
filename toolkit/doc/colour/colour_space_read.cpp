// Reading colour-space names and arrays into colour records.
#include <algorithm>
#include <cstring>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/functions/math_func.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/filters/stream_record.h"
#include "doc/colour/colour_cache_internal.h"
#include "doc/colour/colour_space.h"
#include "core/objects/dict_find.h"
#include "doc/page/page_resources.h"

namespace {

constexpr int32_t kMaxHival = 65534;  // hival + 1 entries must fit the record

// Declared ahead because the family readers call back into it for their base or alternate space,
// each time with depth + 1.
int readSpace(FPPage* page, const FPObj* space, FPColour* out, int depth);

// A colour being read: its value, and its space record built up before the
// colour is pointed at a shared one.
struct Reading {
  FPColour* out;
  FPColourSpaceInfo info;
};

// Element `index` of the array, a reference resolved; null (and no error of
// its own) past the end.
FPObj* element(FPArray* array, int32_t index) {
  return index < fpArrayCount(array) ? fpArrayGetObj(array, index) : nullptr;
}

// The range is checked before the value is narrowed to a byte: a count of 259 would otherwise be
// stored as 3. The upper limit also keeps the count within the `comps` array.
int setCount(FPColour* out, int32_t count) {
  if (count < 1) return trvSetError(kErrOutOfRange, "Bad colour component count %d", count);
  if (count > kColourMaxComponents) return trvSetError(kErrLimitCheck, "Too many colour components (%d)", count);
  out->count = static_cast<uint8_t>(count);
  return 0;
}

// Links a new base into the info before it is filled, so a read that fails later still leaves it
// attached. It inherits `entries` from the colour being read, which must therefore be set first
// where it matters.
FPColour* newBase(FPPage* page, Reading* read) {
  FPColour* base = fpColourNew(page->chain, read->out);
  read->info.base = base;
  return base;
}

void setDevice(FPColour* colour, uint8_t kind, uint8_t count) {
  colour->space = kind;
  colour->count = count;
}

int readICCBased(FPPage* page, FPArray* array, Reading* read, int depth) {
  FPColour* out = read->out;
  FPObj* stream = element(array, 1);
  if (!stream || stream->type != kObjFile || !stream->v.stream)
    return trvSetError(kErrSyntax, "Stream required for ICCBased colourspace");
  FPDict* dict = stream->v.stream->dict;
  FPObj* n = fpDictGetObj(dict, "N", kObjInt);
  if (!n) return trvGetError();
  if (int rc = setCount(out, n->v.integer)) return rc;
  FPColour* base = newBase(page, read);
  if (!base) return trvGetError();
  // The embedded profile is never read: its alternate, or the device space
  // of its component count, stands for it.
  if (FPObj* alternate = fpDictFind(dict, "Alternate")) return readSpace(page, alternate, base, depth + 1);
  // The base keeps the count given by /N: 3 makes it DeviceRGB, 4 DeviceCMYK, and any other count
  // falls to DeviceGray.
  uint8_t kind = out->count == 3 ? kSpaceDeviceRGB : out->count == 4 ? kSpaceDeviceCMYK : kSpaceDeviceGray;
  setDevice(base, kind, out->count);
  return 0;
}

// The function object's record as a key: its dictionary or its stream.
const void* functionKey(const FPObj* transform) {
  // Keyed by the record the object points to, not by the object, so separate objects for one
  // dictionary or stream find the same entry. The caller must pass one of these two types:
  // whatever is not a dictionary is taken as a stream.
  return transform->type == kObjDict ? static_cast<const void*>(transform->v.dict)
                                     : static_cast<const void*>(transform->v.stream);
}

// A dictionary or stream goes through the per-page function cache. Any name, whatever its text,
// gives a new identity function.
int readTint(FPPage* page, const FPObj* transform, FPColourSpaceInfo* out) {
  if (!transform || (transform->type != kObjDict && transform->type != kObjFile && transform->type != kObjName))
    return trvSetError(kErrSyntax, "separation colour's array is invalid");
  if (transform->type != kObjName) return fpColourReadFunction(page, transform, &out->tint);
  auto* function = static_cast<MathFunc*>(trvChainAllocr(page->chain, sizeof(MathFunc)));
  if (!function) return trvGetError();
  std::memset(function, 0, sizeof(MathFunc));
  function->functionType = kMathFuncIdentity;
  out->tint = function;
  return 0;
}

bool isNamed(const FPName* name, const char* text) { return std::strcmp(name->text, text) == 0; }

// Serves both Separation and DeviceN, told apart by element 1: a single name means one component,
// an array one component for each name it holds. `colorant` points into the name's own text, so it
// is valid only as long as that name.
int readSeparation(FPPage* page, FPArray* array, Reading* read, int depth) {
  FPColour* out = read->out;
  FPObj* names = element(array, 1);
  if (names && names->type == kObjName) {
    out->count = 1;
    read->info.colorant = names->v.name->text;
    // These two names need no alternate or tint transform from the array: elements 2 and 3 are not
    // looked at and the base is plain DeviceRGB.
    if (isNamed(names->v.name, "All") || isNamed(names->v.name, "None")) {
      FPColour* base = newBase(page, read);
      if (!base) return trvGetError();
      setDevice(base, kSpaceDeviceRGB, 3);
      return 0;
    }
  } else if (names && names->type == kObjArray) {
    if (int rc = setCount(out, fpArrayCount(names->v.array))) return rc;
  } else {
    return trvSetError(kErrTypeCheck, "Bad entry in Sep/DevN colourspace");
  }
  FPColour* base = newBase(page, read);
  if (!base) return trvGetError();
  // A missing element 2 arrives as null and fails in readSpaceFrom as "Bad colourspace". The tint
  // transform is read only once the alternate has succeeded.
  if (int rc = readSpace(page, element(array, 2), base, depth + 1)) return rc;
  return readTint(page, element(array, 3), &read->info);
}

// Reads the base (element 1) and hival (element 2) but not the table, which fpColourLoadLookup
// loads later.
int readIndexed(FPPage* page, FPArray* array, Reading* read, int depth) {
  FPColour* out = read->out;
  FPObj* hival = element(array, 2);
  if (!hival || hival->type != kObjInt) return trvSetError(kErrTypeCheck, "Integer required for /Indexed hival");
  if (hival->v.integer < 0 || hival->v.integer > kMaxHival)
    return trvSetError(kErrOutOfRange, "Indexed hival %d out of range", hival->v.integer);
  // Must come before newBase, which copies `entries` into the base. With the largest hival, 65534
  // + 1 = 65535 just fits the 16-bit field; one more would wrap to 0.
  out->entries = static_cast<uint16_t>(hival->v.integer + 1);
  FPColour* base = newBase(page, read);
  if (!base) return trvGetError();
  return readSpace(page, element(array, 1), base, depth + 1);
}

int readPattern(FPPage* page, FPArray* array, Reading* read, int depth) {
  read->out->count = 1;
  FPColour* base = newBase(page, read);
  if (!base) return trvGetError();
  // An array with the family name alone has no underlying space and gets DeviceGray, while
  // [/Pattern /DeviceRGB] takes its base from element 1.
  if (fpArrayCount(array) < 2) {
    setDevice(base, kSpaceDeviceGray, 1);
    return 0;
  }
  return readSpace(page, element(array, 1), base, depth + 1);
}

int readFamily(FPPage* page, const FPObj* space, Reading* read, int depth);

// A Lab space's white point, which its L*a*b* values are relative to. One
// that is missing or not three positive numbers is left unset.
void readLab(FPArray* array, FPColourSpaceInfo* out) {
  // Cleared first because the info may start from an earlier colour's record, whose white point
  // would otherwise survive an early return.
  std::fill(out->whitePoint, out->whitePoint + 3, 0.0f);
  FPObj* params = element(array, 1);
  FPArray* white = params && params->type == kObjDict ? fpDictFindArray(params->v.dict, "WhitePoint") : nullptr;
  if (!white || fpArrayCount(white) != 3) return;
  float xyz[3];
  for (int i = 0; i < 3; ++i) {
    FPObj* value = fpArrayGetObj(white, i);
    if (!value || (value->type != kObjInt && value->type != kObjReal)) return;
    xyz[i] = fpObjToFloat(value);
    // Written as a negated test so that a NaN is refused too. The values wait in `xyz` until all
    // three pass, so the record never gets part of a white point.
    if (!(xyz[i] > 0)) return;
  }
  std::copy(xyz, xyz + 3, out->whitePoint);
}

// The fields a colour-space array decides, from a record read before.
void takeSpace(Reading* out, const FPColour& read) {
  // Whatever is not copied here stays the caller's: the resource dictionary, the space and pattern
  // names and the component values belong to the colour being set, not to the array.
  const FPColourSpaceInfo& info = fpColourInfo(read);
  out->out->space = read.space;
  out->out->count = read.count;
  out->out->entries = read.entries;
  out->info.base = info.base;
  out->info.tint = info.tint;
  out->info.colorant = info.colorant;
  std::copy(info.whitePoint, info.whitePoint + 3, out->info.whitePoint);
  out->info.spaceObj = info.spaceObj;
}

// An array, read once per page: later reads take the record of the first
// (and share its base records, with the lookup table loaded into them).
int readArray(FPPage* page, const FPObj* space, Reading* out, int depth) {
  // The cache is keyed by the array record, so different objects that refer to one array share an
  // entry.
  ColourCache* cache = fpColourCacheOf(page);
  if (!cache) return readFamily(page, space, out, depth);
  if (auto found = cache->spaces.find(space->v.array); found != cache->spaces.end()) {
    // An entry without a colour records an earlier failure: the same error code comes back without
    // a second parse, though with this general text.
    if (!found->second.colour) return trvSetError(found->second.error, "Bad colourspace");
    takeSpace(out, *found->second.colour);
    return 0;
  }
  int rc = readFamily(page, space, out, depth);
  // The cache gets a record of its own, since `out` belongs to the caller and may change after
  // this call.
  FPColour* kept = rc == 0 ? fpColourNew(page->chain, nullptr) : nullptr;
  if (kept) *kept = *out->out;
  // The copy above brought along the caller's old spaceInfo, which readSpaceFrom replaces only at
  // its end, so the kept record is pointed here at the info just read.
  if (kept && fpColourSetInfo(page, kept, out->info) != 0) kept = nullptr;
  if (rc == 0 && !kept) return trvGetError();
  // A failure that says nothing of the array (memory, a budget) may pass.
  if (rc == 0 || (rc != kErrOutOfMemory && rc != kErrLimitCheck)) cache->spaces[space->v.array] = {kept, rc};
  return rc;
}

int readFamily(FPPage* page, const FPObj* space, Reading* read, int depth) {
  FPArray* array = space->v.array;
  FPColour* out = read->out;
  // Set before any check, so even a failed read records which array it came from.
  read->info.spaceObj = const_cast<FPObj*>(space);
  FPObj* family = element(array, 0);
  if (!family || family->type != kObjName) return trvSetError(kErrSyntax, "Name required for colorspace array");
  int count = 0;
  int kind = fpColourSpaceKindByName(family->v.name->text, &count);
  if (kind == kSpaceUnset) return trvSetError(kErrSyntax, "Bad colorspace name");
  // ICCBased and DeviceN have a count of 0 at this point; their readers below replace it with the
  // real one.
  setDevice(out, static_cast<uint8_t>(kind), static_cast<uint8_t>(count));
  switch (kind) {
    case kSpaceICCBased: return readICCBased(page, array, read, depth);
    case kSpaceSeparation:
    case kSpaceDeviceN: return readSeparation(page, array, read, depth);
    case kSpaceIndexed: return readIndexed(page, array, read, depth);
    case kSpacePattern: return readPattern(page, array, read, depth);
    case kSpaceLab: readLab(array, &read->info); return 0;
    default: return 0;  // the Cal spaces need nothing more
  }
}

// A name: a family name, or a resource under /ColorSpace.
int readName(FPPage* page, const char* name, Reading* read, int depth) {
  FPColour* out = read->out;
  int count = 0;
  // Family names win over resources: a /ColorSpace resource called "G" or "DeviceRGB" is not
  // reached through its name.
  if (int kind = fpColourSpaceKindByName(name, &count)) {
    setDevice(out, static_cast<uint8_t>(kind), static_cast<uint8_t>(count));
    return 0;
  }
  FPObj* resource = fpPageLookupResource(page, "ColorSpace", name, &read->info.resDict);
  if (!resource) return trvGetError();
  // A resource that is itself a name must be a family name. It is not looked up again, so
  // resources naming each other cannot loop.
  if (resource->type == kObjName) {
    int kind = fpColourSpaceKindByName(resource->v.name->text, &count);
    if (kind == kSpaceUnset) return trvSetError(kErrSyntax, "Invalid CS name '%s'", resource->v.name->text);
    setDevice(out, static_cast<uint8_t>(kind), static_cast<uint8_t>(count));
    return 0;
  }
  if (resource->type != kObjArray) return trvSetError(kErrSyntax, "Array required for colorspace '%s'", name);
  return readArray(page, resource, read, depth);
}

// The info may start from an earlier colour's record, so its table and resource dictionary are
// dropped before reading; readName sets resDict again when it finds a resource. Objects other than
// names and arrays succeed without touching the kind or count.
int readObject(FPPage* page, const FPObj* space, Reading* read, int depth) {
  read->info.lookup = nullptr;
  read->info.resDict = nullptr;
  if (space->type == kObjName) return readName(page, space->v.name->text, read, depth);
  if (space->type == kObjArray) return readArray(page, space, read, depth);
  return 0;
}

int readSpaceFrom(FPPage* page, const FPObj* space, FPColour* out, const FPColourSpaceInfo& start, int depth) {
  // The outermost space has depth 0, so depths 0 to 8 are read and 9 fails. This is also what
  // stops an array that contains itself, because readArray makes its cache entry only after the
  // nested reads return.
  if (depth > kColourSpaceMaxDepth) return trvSetError(kErrLimitCheck, "Colour space nested too deeply");
  if (space && space->type == kObjRef) space = fpDocGetObj(page->doc, space->v.key);
  if (!space) return trvSetError(kErrNoSuchObject, "Bad colourspace");
  // `start` is copied, so the readers change a private info and never the shared record it may
  // come from.
  Reading read = {out, start};
  int rc = readObject(page, space, &read, depth);
  // A failed read leaves the colour partly filled, its record too.
  int kept = fpColourSetInfo(page, out, read.info);
  // The read's own error takes precedence; an error from storing the space record is returned only
  // when the read succeeded.
  return rc ? rc : kept;
}

// Starts from the colour's present record: empty for a new base, while a colour already in use
// keeps the fields that the new space does not replace.
int readSpace(FPPage* page, const FPObj* space, FPColour* out, int depth) {
  return readSpaceFrom(page, space, out, fpColourInfo(*out), depth);
}

}  // namespace

int fpColourReadFunction(FPPage* page, const FPObj* function, MathFunc** out) {
  *out = nullptr;
  ColourCache* cache = fpColourCacheOf(page);
  if (cache) {
    if (auto found = cache->functions.find(functionKey(function)); found != cache->functions.end()) {
      *out = found->second;
      return 0;
    }
  }
  auto* record = static_cast<MathFunc*>(trvChainAllocr(page->chain, sizeof(MathFunc)));
  if (!record) return trvGetError();
  std::memset(record, 0, sizeof(MathFunc));
  *out = record;
  // `*out` is already set, so a failed load leaves the caller the partly read record. That record
  // is not cached, and the next use of the function tries the load again.
  if (int rc = fpMathFuncLoadObj(page->doc, function, record)) return rc;
  if (cache) cache->functions[functionKey(function)] = record;
  return 0;
}

int fpColourSpaceRead(FPPage* page, const FPObj* space, FPColour* out) { return readSpace(page, space, out, 0); }

int fpColourSpaceReadFrom(FPPage* page, const FPObj* space, FPColour* out, const FPColourSpaceInfo& start) {
  return readSpaceFrom(page, space, out, start, 0);
}
