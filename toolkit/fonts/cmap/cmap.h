#pragma once
// CMaps: maps from the byte codes of shown text to numbers. The Encoding CMap
// of a Type 0 font turns codes into CIDs, a ToUnicode CMap turns a font's
// codes into Unicode and a UCS2 CMap turns CIDs into Unicode. A CMap is built
// by running its PostScript text through the interpreter (cmap_load_internal.h), whose
// CMap operators fill the record made current by `begincmap`.
#include <cstddef>
#include <cstdint>

#include "core/objects/char_string.h"
#include "core/objects/object.h"

struct TRVBuffer;
struct TRVChain;
struct CMapIndex;

constexpr int kCMapMaxRanges = 512;
// Expanding ranges add an entry per code; real CMaps stay far below this.
constexpr int32_t kCMapMaxEntries = 1 << 20;
// The most bytes of destination strings one CMap keeps (each copy counts):
// real CMaps map codes to a few characters each.
constexpr std::size_t kCMapMaxStringBytes = std::size_t{4} << 20;
// The most values one code of a CMap gives to the Unicode conversions.
constexpr int kCMapMaxValues = 100;
// Source codes of a CMap are 1 to this many bytes.
constexpr int kCMapMaxCodeBytes = 4;
constexpr std::size_t kCMapChainSize = 8192;

// Codes of `bytes` bytes (1 to kCMapMaxCodeBytes) whose every byte lies
// between the same byte of `low` and of `high`, each a big-endian number.
struct FPCodespaceRange {
  uint32_t low;
  uint32_t high;
  uint8_t bytes;
};

enum FPCMapEntryKind : uint8_t {
  kCMapEntryValue = 1,   // every code of the entry gives `value`
  kCMapEntryRange = 2,   // code c gives value + (c - low)
  kCMapEntryString = 3,  // the string's big-endian 16-bit units
  kCMapEntryName = 4,    // a glyph name; gives the value 32
  // Code c gives the string with its last byte counted up by c - low: a
  // range of long destination strings kept as one copy, not one per code.
  kCMapEntryStringRange = 5,
};

struct FPCMapEntry {
  uint8_t kind;
  uint8_t depth;  // how deep in usecmap runs it was defined: a CMap's own entries override those it uses
  uint32_t low;
  uint32_t high;
  union {
    uint32_t value;     // kinds 1 and 2
    FPSTRING* string;   // kinds 3 and 5, in the document's main chain
    FPName* name;       // kind 4
  } v;
};

enum FPCMapLead : uint8_t { kLeadOneByte = 1, kLeadAnySecond = 2 };

// One CMap (tag "CMap"), owned by the font that holds it (fpCMapFree).
struct CMap {
  FPCodespaceRange ranges[kCMapMaxRanges];
  int32_t rangeCount;
  // Per first byte, what its ranges settle without the bytes after it:
  // kLeadOneByte when a one-byte range holds it, kLeadAnySecond when a
  // two-byte range holds it with every second byte.
  uint8_t leads[256];
  FPCMapEntry* entries;  // inside `buffer`, in order of definition; refreshed by every append
  int32_t entryCount;
  TRVBuffer* buffer;
  FPDict* dict;          // the top of the dictionary stack when the CMap began
  TRVChain* chain;       // strings of the range block being read
  TRVChain* savedChain;  // the document's current chain while a block is open
  // Range blocks begun and not yet ended: a block begun inside another
  // keeps the outer one's strings until the outer one ends too.
  int32_t blockDepth;
  FPDoc* doc;            // the document whose interpreter builds it
  CMapIndex* index;      // lookup structure, made on the first lookup after a change
  std::size_t stringBytes;  // destination bytes copied so far (kCMapMaxStringBytes at most)
  int32_t refs;             // holders of the record: 1 when made; fpCMapFree drops one
};

// The CMap of a CMap stream (a ToUnicode map, or an embedded Encoding CMap),
// owned by the caller. The stream is rewound before and closed after. The
// text runs in the CMap read mode under a budget of kRunLimitsProgram (core/
// parser/run_budget.h); the names it defines go with the run. Null with the
// run's error when its text fails before it maps anything (what it mapped
// before a failure is kept), or without error when the text defines no CMap.
CMap* fpCMapReadStream(FPDoc* doc, FPStream* stream);

// Takes the CMap being built out of the process-wide current slot, leaving
// it empty; the caller owns the result. Null when the slot is empty.
CMap* fpCMapTakeCurrent();

// Puts `cmap` (may be null) into the current slot; the slot does not own it.
void fpCMapSetCurrent(CMap* cmap);

// The CMap in the current slot, still held there; null when empty.
CMap* fpCMapCurrent();

// Drops one holder of the record; the last frees it with its chain, its
// entry buffer and its lookup structure. A null CMap is ignored. Kind-3 and
// kind-5 strings live in the document's main chain.
void fpCMapFree(CMap* cmap);

// Adds a holder (fonts of one document share the CMaps they read alike);
// returns the CMap, null for null.
CMap* fpCMapAddRef(CMap* cmap);

// The dictionary of the CMap (CIDSystemInfo, CMapName, ...); null for a null
// CMap or one begun without a dictionary.
FPDict* fpCMapGetDict(CMap* cmap);

// 1 when an entry's low-high range holds `code`; 0 otherwise and for null.
int fpCMapIsMapped(CMap* cmap, uint32_t code);

// 1 when any code of `codes` is mapped.
int fpCMapAnyMapped(CMap* cmap, const FPCharString* codes);

// Writes the values of `code` into `out` (at most `capacity` units) and
// returns their count: the first entry holding the code decides; an unmapped
// code gives itself. A kind-3 string gives at most `capacity` units.
int fpCMapLookup(CMap* cmap, char16_t* out, int capacity, uint32_t code);

// The first code, by codespace range in order and then by code, that is
// mapped and gives exactly the one value `value`; -1 when none. A null CMap
// gives 0.
int fpCMapReverse(CMap* cmap, int value);

// The length (1 to 4) of a code that starts with byte `first` when no
// codespace range holds the whole code: that of the first range whose first
// byte's bounds hold it; 2 when none does or without a CMap.
int cmapCodeLength(const CMap* cmap, int first);

// The bytes (1 to 4) of the codespace range that holds `code` written in the
// fewest bytes it fits; 0 when no range holds it.
int cmapCodeBytes(const CMap* cmap, uint32_t code);

// The number of codes in the bytes of `string`: each code is as long as the
// shortest codespace range that holds the bytes from its start, else as
// cmapCodeLength gives for its first byte (a string ending early ends the
// code there); one byte per code without a CMap. With `out`, the codes are
// stored in its entries, which must have room for the count; positions are
// zeroed.
int32_t fpStringCountCodes(FPCharEntry* out, const FPSTRING* string, const CMap* cmap);
