/*
 * Keeps one record per distinct name text, so that names can be compared by pointer. Records sit
 * in an arena and a separate open-addressing index finds them by hash. fpNameTableCreate must run
 * before names can be interned; fpNameIntern then probes the index, grows it when needed and adds
 * a record, while fpNameFind only probes. The table is a single global shared by all documents.
 */
#include "core/objects/name.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"

namespace {

constexpr std::size_t kNameArenaBlockSize = 16384;
constexpr std::size_t kInitialSlots = 1024;  // a power of two

// The arena holds the records; an open-addressing index finds them by text.
struct NameTable {
  TRVChain* arena;
  FPName** slots;
  std::size_t slotCount;  // a power of two
  std::size_t used;
};

NameTable gNames = {nullptr, nullptr, 0, 0};

std::size_t hashText(const char* text, std::size_t length) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (std::size_t i = 0; i < length; ++i) {
    hash ^= static_cast<unsigned char>(text[i]);
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

// The slot holding `text`, or the empty slot where it belongs.
FPName** findSlot(FPName** slots, std::size_t slotCount, const char* text, std::size_t length) {
  // Works as a remainder because the count is a power of two: with 1024 slots the mask is 1023,
  // and a probe at 1023 goes on to 0. The loop ends only at a match or an empty slot, so the index
  // must never fill up.
  std::size_t mask = slotCount - 1;
  for (std::size_t i = hashText(text, length) & mask;; i = (i + 1) & mask) {
    FPName* name = slots[i];
    if (!name || (name->length == length && std::memcmp(name->text, text, length) == 0)) return &slots[i];
  }
}

// Every name is placed again because its slot depends on the slot count. Only pointers move, so
// records already handed out stay valid. The old index is replaced after the new one is filled,
// and a failed allocation leaves it in use.
int growIndex() {
  std::size_t newCount = gNames.slotCount * 2;
  auto* newSlots = static_cast<FPName**>(trvMalloc(newCount * sizeof(FPName*), "Name index"));
  if (!newSlots) return kErrOutOfMemory;
  std::memset(newSlots, 0, newCount * sizeof(FPName*));
  for (std::size_t i = 0; i < gNames.slotCount; ++i) {
    FPName* name = gNames.slots[i];
    if (name) *findSlot(newSlots, newCount, name->text, name->length) = name;
  }
  std::free(gNames.slots);
  gNames.slots = newSlots;
  gNames.slotCount = newCount;
  return 0;
}

FPName* newName(const char* text, std::size_t length) {
  auto* name = static_cast<FPName*>(trvChainAllocr(gNames.arena, offsetof(FPName, text) + length + 1));
  if (!name) return nullptr;
  // Fits in 16 bits because fpNameIntern refuses texts over kNameMaxLength.
  name->length = static_cast<uint16_t>(length);
  std::memcpy(name->text, text, length);
  name->text[length] = '\0';
  return name;
}

}  // namespace

int fpNameTableCreate() {
  gNames.arena = trvChainCreate(kNameArenaBlockSize);
  if (!gNames.arena) return trvGetError();
  gNames.slots = static_cast<FPName**>(trvMalloc(kInitialSlots * sizeof(FPName*), "Name index"));
  if (!gNames.slots) {
    fpNameTableFree();
    return kErrOutOfMemory;
  }
  std::memset(gNames.slots, 0, kInitialSlots * sizeof(FPName*));
  gNames.slotCount = kInitialSlots;
  gNames.used = 0;
  return 0;
}

void fpNameTableFree() {
  trvChainFree(gNames.arena);
  std::free(gNames.slots);
  // Null slots are what fpNameFind and fpNameIntern take to mean that the table does not exist.
  gNames = {nullptr, nullptr, 0, 0};
}

FPName* fpNameFind(const char* text) {
  if (!gNames.slots || !text) return nullptr;
  std::size_t length = std::strlen(text);
  if (length > static_cast<std::size_t>(kNameMaxLength)) return nullptr;
  // An empty slot holds null, which is the answer for an unknown text.
  return *findSlot(gNames.slots, gNames.slotCount, text, length);
}

FPName* fpNameIntern(const char* text) {
  if (!gNames.slots) {
    trvSetError(kErrNotReady, "Names need the engine to be started");
    return nullptr;
  }
  if (!text) {
    trvSetError(kErrInvalidArgument, "fpNameIntern: no text");
    return nullptr;
  }
  std::size_t length = std::strlen(text);
  if (length > static_cast<std::size_t>(kNameMaxLength)) {
    trvSetError(kErrLimitCheck, "Name too long");
    return nullptr;
  }
  FPName** slot = findSlot(gNames.slots, gNames.slotCount, text, length);
  if (*slot) return *slot;
  // Keep the index at most half full so probes stay short.
  if ((gNames.used + 1) * 2 > gNames.slotCount) {
    // With 1024 slots the 513th name gets here: (512 + 1) * 2 is 1026.
    if (growIndex() != 0) return nullptr;
    // The earlier slot pointed into the index just freed, so it has to be found again.
    slot = findSlot(gNames.slots, gNames.slotCount, text, length);
  }
  FPName* name = newName(text, length);
  if (!name) return nullptr;
  *slot = name;
  ++gNames.used;
  return name;
}

FPName* fpNameFromStr(const char* text) { return fpNameIntern(text); }
