#pragma once
// The macro expander ("search & replace module"): copies a template text into
// an output buffer and replaces each macro in square brackets, "[NAME arg
// ...]", by what the macro's target writes. The expander knows no macro by
// itself: targets are records of callbacks registered once, in an order that
// decides which of two targets answering one name wins (the first).
#include <cstdint>

struct OutputMap;

constexpr int kSrepTargetSlots = 150;
constexpr int kSrepMaxTargets = 149;
constexpr int kSrepMaxNameLength = 100;
constexpr int kSrepMaxArguments = 9;
// Room for the expanded arguments of one macro, terminators included.
constexpr int kSrepArgumentUnits = 512;
// A macro must close within this many units of its open bracket (the copy
// holds the whole rest of the text when it is this long, else one less).
constexpr int kSrepMacroCopyUnits = 512;
constexpr int kSrepTargetNameSize = kSrepMaxNameLength + 1;

// Nonzero when the target answers `name` (as written in the template); may
// record in `data` which of its names matched.
typedef int (*SrepMatch)(const char16_t* name, void* data);
// Expansion callbacks write at `*cur`, never at or past `end`, advance `*cur`
// and return 0, or set the error status and return its code; code 1 means the
// room ran out (the callers retry with a larger buffer).
typedef int (*SrepExpand0)(char16_t** cur, char16_t* end, void* data);
typedef int (*SrepExpandN)(char16_t** cur, char16_t* end, int argc, char16_t** argv, void* data);
typedef void (*SrepFreeData)(void* data);

struct SrepTarget {
  SrepMatch match;
  SrepExpand0 expand0;  // null: the macro needs arguments
  SrepExpandN expandN;  // argc 1 to 9; null: the macro takes none
  SrepFreeData freeData;  // null: the data is freed with free
  void* data;             // the target's own
  // 1: at the top level the expansion passes through the output map.
  int32_t outputMapFlag;
  // The macro being dispatched as written (8-bit, cut to 100 bytes), for
  // the callbacks' messages.
  char name[kSrepTargetNameSize];
};

// A name met before and the target that answered it: lookups walk these
// first, most recently used first.
struct HotMacroEntry {
  SrepTarget* target;
  char16_t name[kSrepMaxNameLength + 1];
  HotMacroEntry* next;
};

struct Srep {
  char openChar;   // '['
  char closeChar;  // ']'
  SrepTarget* targets[kSrepTargetSlots];  // in registration order
  int32_t targetCount;
  int32_t argumentDepth;  // 0 while the top-level text expands
  // Set for the scheme pass: macros are parsed, looked up and their
  // arguments expanded, but no target is called and nothing is written.
  int32_t checkOnly;
  OutputMap* map;  // of the current expansion; may be null
  HotMacroEntry* hot;
};

// A new expander (owned by the caller, srepFree) with the date target as
// target 0. Null with error 4 "No memory for search & replace module", or
// the date target's error.
Srep* srepCreate();

// Frees the hot entries, each target's data (through its freeData) and the
// target, and the expander; null is ignored.
void srepFree(Srep* srep);

// A new target over the callbacks and data (owned by the target from now
// on), with outputMapFlag 1 and no freeData. Null with error 4 "CreatTarget".
SrepTarget* srepTargetCreate(SrepMatch match, SrepExpand0 expand0, SrepExpandN expandN, void* data);

void srepTargetSetFree(SrepTarget* target, SrepFreeData freeData);

// Frees a target and its data; null is ignored.
void srepTargetFree(SrepTarget* target);

// Appends the target, which the expander then owns: 0; or error 4 "Too many
// macros defined" when 149 are registered, and the target is freed.
int srepAddTarget(Srep* srep, SrepTarget* target);

// Expands `text` into `out`, whose room is `*capacity` units on entry (the
// last one kept for the terminator); on return `*capacity` holds the units
// written. Macros whose target asks for it are written through `map` at the
// top level (a null map copies them). 0; 1 with an empty message when the
// output ran out of room (a larger buffer may succeed); else the code of the
// failure (2, 4, 7, 8, 9, 10, 12, 28 "Macro arguments too large on
// expansion", or a target's). After a failure the output holds what was
// written before it, unterminated. In check-only mode nothing is written and
// the length is 0.
int srepExpand(Srep* srep, char16_t* out, int* capacity, const char16_t* text, OutputMap* map);

// The check-only flag (the scheme pass).
int srepGetSchemeMode(const Srep* srep);
void srepSetSchemeMode(Srep* srep, int on);
