// Colour-space kinds by name and text, and the plain colour records.
#include <cstring>

#include "core/base/chain.h"
#include "core/objects/object_access.h"
#include "doc/colour/colour_space.h"

namespace {

// Indexed by FPColourSpaceKind, so the order must follow the enum. A text too many fails to
// compile, but one too few leaves a null pointer at the end.
const char* const kKindTexts[kSpaceKindCount] = {
    "Bad Space", "DeviceGray", "DeviceRGB", "DeviceCMYK", "CalGray", "CalRGB", "CalCMYK",
    "Lab",       "ICCBased",   "Separation", "DeviceN",  "Indexed", "Pattern", "Shade",
};

// A count of 0 marks the families whose array gives the number of components, ICCBased and
// DeviceN.
struct KindName {
  const char* name;
  uint8_t kind;
  uint8_t count;
};

// CalCMYK is not a space files name; it is never recognised.
const KindName kKindNames[] = {
    {"DeviceGray", kSpaceDeviceGray, 1}, {"G", kSpaceDeviceGray, 1},     {"CalGray", kSpaceCalGray, 1},
    {"CalRGB", kSpaceCalRGB, 3},         {"DeviceRGB", kSpaceDeviceRGB, 3}, {"RGB", kSpaceDeviceRGB, 3},
    {"DeviceCMYK", kSpaceDeviceCMYK, 4}, {"CMYK", kSpaceDeviceCMYK, 4}, {"Pattern", kSpacePattern, 1},
    {"ICCBased", kSpaceICCBased, 0},     {"Lab", kSpaceLab, 3},          {"Indexed", kSpaceIndexed, 1},
    {"I", kSpaceIndexed, 1},             {"Separation", kSpaceSeparation, 1}, {"DeviceN", kSpaceDeviceN, 0},
};

// The zeroed component is black in DeviceGray, and the zeroed coverage is full ink.
FPColour makeBlack() {
  FPColour black = {};
  black.space = kSpaceDeviceGray;
  black.count = 1;
  return black;
}

const FPColour kBlack = makeBlack();

}  // namespace

const char* fpColourSpaceKindText(int kind) {
  return kind >= 0 && kind < kSpaceKindCount ? kKindTexts[kind] : "UNKNOWN";
}

FPObj* fpColourSpaceGetName(int kind) { return fpObjName(fpColourSpaceKindText(kind)); }

// The match is exact and case-sensitive. "Shade" and "CalCMYK" have a text in kKindTexts but no
// entry here, so those two texts do not convert back to their kinds.
int fpColourSpaceKindByName(const char* name, int* count) {
  if (count) *count = 0;
  if (!name) return kSpaceUnset;
  for (const KindName& entry : kKindNames) {
    if (std::strcmp(entry.name, name) != 0) continue;
    if (count) *count = entry.count;
    return entry.kind;
  }
  return kSpaceUnset;
}

const FPColour* fpColourGetBlack() { return &kBlack; }

// Only `entries` comes from the parent; kind, count, components and space record start at zero, so
// the colour is kSpaceUnset until a reader fills it.
FPColour* fpColourNew(TRVChain* chain, const FPColour* parent) {
  auto* colour = static_cast<FPColour*>(trvChainAllocr(chain, sizeof(FPColour)));
  if (!colour) return nullptr;
  std::memset(colour, 0, sizeof(FPColour));
  if (parent) colour->entries = parent->entries;
  return colour;
}
