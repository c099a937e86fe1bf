/*
 * Creates a CMap record and fills it while the operators of its text run. An opened block directs
 * new strings to the CMap's own chain; ending it turns operands into codes, ranges and entries,
 * then resets that chain. Destination strings that must outlast the block are therefore copied to
 * the main chain first.
 */
#include "fonts/cmap/cmap_build_internal.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/buffer.h"
#include "core/base/chain.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/text/pdf_string.h"
#include "fonts/cmap/cmap_index_internal.h"
#include "fonts/cmap/cmap_load_internal.h"

CMap* cmapCreate(FPDoc* doc, FPDict* dict) {
  auto* cmap = static_cast<CMap*>(trvMalloc(sizeof(CMap), "CMap"));
  if (!cmap) return nullptr;
  std::memset(cmap, 0, sizeof(CMap));
  cmap->buffer = trvBufferCreate();
  cmap->chain = trvChainCreate(kCMapChainSize);
  if (!cmap->buffer || !cmap->chain) {
    fpCMapFree(cmap);
    trvSetError(kErrOutOfMemory, "CMap");
    return nullptr;
  }
  cmap->doc = doc;
  cmap->dict = dict;
  cmap->refs = 1;
  return cmap;
}

namespace {

// Notes the first bytes whose code length the new range settles alone
// (the string scan's shortcut past the range search).
void markLeads(CMap* cmap, uint32_t low, uint32_t high, int bytes) {
  if (bytes == 1 && low <= high && high <= 0xFF) {
    for (uint32_t b = low; b <= high; ++b) cmap->leads[b] |= kLeadOneByte;
    return;
  }
  // Only a range that takes every second byte settles the length: <8100> to <9FFF> marks leads
  // 0x81 to 0x9F. The bound on high keeps the index within the 256 leads.
  if (bytes != 2 || (low & 0xFF) != 0 || (high & 0xFF) != 0xFF || high > 0xFFFF) return;
  for (uint32_t b = low >> 8; b <= high >> 8; ++b) cmap->leads[b] |= kLeadAnySecond;
}

}  // namespace

int cmapAddRange(CMap* cmap, uint32_t low, uint32_t high, int bytes) {
  if (cmap->rangeCount >= kCMapMaxRanges)
    return trvSetError(kErrLimitCheck, "Max code space ranges exceeded [%d]", kCMapMaxRanges);
  cmap->ranges[cmap->rangeCount++] = {low, high, static_cast<uint8_t>(bytes)};
  markLeads(cmap, low, high, bytes);
  return 0;
}

int cmapAddEntry(CMap* cmap, const FPCMapEntry& entry) {
  if (cmap->entryCount >= kCMapMaxEntries) return trvSetError(kErrLimitCheck, "Too many CMap entries");
  FPCMapEntry stored = entry;
  // Stamped here, whatever the caller set: 1 for the CMap's own text, 2 for one it uses; lookups
  // prefer the lower.
  stored.depth = static_cast<uint8_t>(fpCMapRunDepth());
  if (int rc = trvBufferAdd(cmap->buffer, &stored, sizeof stored)) return rc;
  // Appending may move the buffer's data, so the pointer is taken again.
  cmap->entries = reinterpret_cast<FPCMapEntry*>(cmap->buffer->data);
  ++cmap->entryCount;
  cmapIndexDrop(cmap);
  return 0;
}

FPSTRING* cmapCopyDestination(CMap* cmap, const FPSTRING* destination) {
  // The subtraction cannot wrap, as stringBytes never passes the limit.
  if (destination->length > kCMapMaxStringBytes - cmap->stringBytes) {
    trvSetError(kErrLimitCheck, "CMap destinations exceed %zu bytes", kCMapMaxStringBytes);
    return nullptr;
  }
  FPSTRING* copy = fpStringCreate(cmap->doc->mainChain, destination->bytes, destination->length);
  if (copy) cmap->stringBytes += destination->length;
  return copy;
}

void cmapOpenBlock(CMap* cmap) {
  FPDoc* doc = cmap->doc;
  // An inner block would save the CMap's own chain here and lose the document's.
  if (cmap->blockDepth++ == 0) cmap->savedChain = doc->currentChain;
  doc->currentChain = cmap->chain;
}

void cmapCloseBlock(CMap* cmap) {
  if (cmap->blockDepth == 0 || --cmap->blockDepth > 0) return;
  trvChainReset(cmap->chain);
  cmap->doc->currentChain = cmap->savedChain;
  cmap->savedChain = nullptr;
}

int cmapCodeOfString(const FPSTRING* string, uint32_t* code) {
  if (string->length < 1 || string->length > kCMapMaxCodeBytes)
    return trvSetError(kErrTypeCheck, "CMap code must be 1 to 4 bytes");
  *code = 0;
  // <8140> gives 0x8140. Length is lost, <41> and <0041> both giving 0x41, so codespace ranges
  // store it separately.
  for (uint32_t i = 0; i < string->length; ++i) *code = *code << 8 | string->bytes[i];
  return 0;
}
