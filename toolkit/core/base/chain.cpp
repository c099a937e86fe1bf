#include "core/base/chain.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"

// One heap block: this header, then the data area. The chain is its first
// block; `current`, `mark` and the mark's block are kept there only (null in
// later blocks).
// The alignment keeps the data area that follows aligned for any type.
struct alignas(std::max_align_t) TRVChain {
  TRVChain* current;       // the block allocations are taken from
  unsigned char* freePtr;  // first free byte of this block's data area
  unsigned char* mark;     // pending rollback address, null when none
  TRVChain* markBlock;     // the block holding `mark` (null when none holds it)
  int markIndex;           // that block's index; -1 when none
  std::size_t size;        // data area size, a multiple of kChainAlign
  std::size_t left;        // free bytes of the data area
  std::size_t used;        // first block only: bytes handed out and live
  TRVChain* next;
  TRVChain* prev;          // the block before, null for the first
  int index;               // 0 for the first block
};

namespace {

unsigned char* dataStart(TRVChain* block) { return reinterpret_cast<unsigned char*>(block + 1); }

std::uintptr_t addressOf(const void* address) { return reinterpret_cast<std::uintptr_t>(address); }

// Rounds `count` up to kChainAlign; false when that overflows.
bool roundUp(std::size_t count, std::size_t* rounded) {
  if (count > SIZE_MAX - (kChainAlign - 1)) return false;
  *rounded = (count + kChainAlign - 1) & ~(kChainAlign - 1);
  return true;
}

int setChainBlockError() { return trvSetError(kErrOutOfMemory, "Chain block"); }

// Bytes of every chain block of the process, and the most there were.
std::size_t gBlockBytes = 0;
std::size_t gBlockPeak = 0;

void countBlock(std::size_t bytes) {
  gBlockBytes += bytes;
  if (gBlockBytes > gBlockPeak) gBlockPeak = gBlockBytes;
}

// An empty block of `size` (already rounded) data bytes, or null with error 4.
TRVChain* newBlock(std::size_t size) {
  TRVChain* block = nullptr;
  if (size <= SIZE_MAX - sizeof(TRVChain))
    block = static_cast<TRVChain*>(trvMalloc(sizeof(TRVChain) + size, "TRVChain"));
  if (!block) {
    setChainBlockError();
    return nullptr;
  }
  *block = TRVChain{nullptr, dataStart(block), nullptr, nullptr, -1, size, size, 0, nullptr, nullptr, 0};
  countBlock(sizeof(TRVChain) + size);
  return block;
}

void emptyBlock(TRVChain* block) {
  block->freePtr = dataStart(block);
  block->left = block->size;
}

bool inDataRange(const TRVChain* block, const void* address) {
  std::uintptr_t start = addressOf(block + 1);
  std::uintptr_t at = addressOf(address);
  return at >= start && at - start <= block->size;
}

// The block holding `address` and its index in `*index`; null (index -1) when none.
TRVChain* findBlock(const TRVChain* chain, const void* address, int* index) {
  *index = -1;
  if (!chain || !address) return nullptr;
  int at = 0;
  for (const TRVChain* block = chain; block; block = block->next, ++at) {
    trvWorkAdd(1);
    if (inDataRange(block, address)) {
      *index = at;
      return const_cast<TRVChain*>(block);
    }
  }
  return nullptr;
}

// The block holding `address` found from the block of the chain's mark, or
// of its allocations when no mark is pending, back then on: records are
// let go latest first, each in or next to that block, so the walk stays
// short however long the chain (from the first block, letting go of each
// record of a long undo chain was quadratic).
TRVChain* findBlockNearMark(const TRVChain* chain, const void* address, int* index) {
  TRVChain* start = chain->mark && chain->markBlock ? chain->markBlock : chain->current;
  if (!start) return findBlock(chain, address, index);
  for (TRVChain* block = start; block; block = block->prev) {
    trvWorkAdd(1);
    if (inDataRange(block, address)) return *index = block->index, block;
  }
  for (TRVChain* block = start->next; block; block = block->next) {
    trvWorkAdd(1);
    if (inDataRange(block, address)) return *index = block->index, block;
  }
  *index = -1;
  return nullptr;
}

// True when `a` comes before `b` in chain order (index, then address).
bool isEarlier(int indexA, const void* a, int indexB, const void* b) {
  return indexA < indexB || (indexA == indexB && addressOf(a) < addressOf(b));
}

// Takes the pending mark and rewinds the chain to it.
bool applyMark(TRVChain* chain) {
  unsigned char* mark = chain->mark;
  TRVChain* block = chain->markBlock;
  chain->mark = nullptr;
  chain->markBlock = nullptr;
  chain->markIndex = -1;
  if (!block) {
    trvSetError(kErrOutOfRange, "data not in chain");
    return false;
  }
  if (mark > block->freePtr) return true;
  block->freePtr = mark;
  block->left = block->size - static_cast<std::size_t>(mark - dataStart(block));
  chain->current = block;
  for (TRVChain* later = block->next; later; later = later->next) emptyBlock(later);
  chain->used = 0;
  for (TRVChain* kept = chain; kept; kept = kept->next) chain->used += kept->size - kept->left;
  return true;
}

// The first block from the current one on with `count` bytes left; else a new
// block linked at the end. Null with error 4 when that block cannot be made.
// The search ends at the last block, so the new one is linked there without a
// second walk from the first block (which made a long chain quadratic).
TRVChain* blockWithRoom(TRVChain* chain, std::size_t count) {
  TRVChain* last = chain->current;
  for (TRVChain* block = chain->current; block; block = block->next) {
    if (block->left >= count) return block;
    last = block;
  }
  TRVChain* block = newBlock(std::max(last->size, count));
  if (block) {
    last->next = block;
    block->prev = last;
    block->index = last->index + 1;
  }
  return block;
}

}  // namespace

TRVChain* trvChainCreate(std::size_t dataSize) {
  std::size_t size;
  if (!roundUp(dataSize, &size)) {
    setChainBlockError();
    return nullptr;
  }
  TRVChain* chain = newBlock(size);
  if (chain) chain->current = chain;
  return chain;
}

void* trvChainAllocr(TRVChain* chain, std::size_t count) {
  if (!chain) return trvMalloc(count, "trvChainAllocr(NULL)");
  if (chain->mark && !applyMark(chain)) return nullptr;
  std::size_t size;
  if (!roundUp(count, &size)) {
    setChainBlockError();
    return nullptr;
  }
  TRVChain* block = blockWithRoom(chain, size);
  if (!block) return nullptr;
  unsigned char* result = block->freePtr;
  block->freePtr += size;
  block->left -= size;
  chain->current = block;
  chain->used += size;
  return result;
}

void* trvChainAllocCopy(TRVChain* chain, const void* source, std::size_t count) {
  void* copy = trvChainAllocr(chain, count);
  if (copy && count) std::memcpy(copy, source, count);
  return copy;
}

char* trvChainStrdup(TRVChain* chain, const char* text) {
  if (!chain || !text) return nullptr;
  return static_cast<char*>(trvChainAllocCopy(chain, text, std::strlen(text) + 1));
}

void trvChainReset(TRVChain* chain) {
  if (!chain) return;
  for (TRVChain* block = chain; block; block = block->next) emptyBlock(block);
  chain->current = chain;
  chain->mark = nullptr;
  chain->markBlock = nullptr;
  chain->markIndex = -1;
  chain->used = 0;
}

void trvChainTrim(TRVChain* chain) {
  if (!chain) return;
  trvChainFree(chain->next);
  chain->next = nullptr;
  trvChainReset(chain);
}

void trvChainFree(TRVChain* chain) {
  while (chain) {
    TRVChain* next = chain->next;
    gBlockBytes -= sizeof(TRVChain) + chain->size;
    std::free(chain);
    chain = next;
  }
}

int trvChainMark(TRVChain* chain, void* address) {
  if (!chain) return 0;
  const bool first = !chain->mark;
  int index;
  TRVChain* block = findBlockNearMark(chain, address, &index);
  if (first || isEarlier(index, address, chain->markIndex, chain->mark)) {
    chain->mark = static_cast<unsigned char*>(address);
    chain->markBlock = block;
    chain->markIndex = index;
  }
  return first ? 0 : index;
}

int trvChainBlockIndex(const TRVChain* chain, const void* address) {
  int index;
  findBlock(chain, address, &index);
  return index;
}

int trvChainOwns(const TRVChain* chain, const void* address) {
  int index;
  const TRVChain* block = findBlock(chain, address, &index);
  if (!block) return 0;
  if (chain->mark && isEarlier(chain->markIndex, chain->mark, index, address)) return 0;
  return addressOf(address) <= addressOf(block->freePtr) ? 1 : 0;
}

std::size_t trvChainUsed(const TRVChain* chain) { return chain ? chain->used : 0; }

std::size_t trvChainBlockBytes() { return gBlockBytes; }

std::size_t trvChainBlockPeak() { return gBlockPeak; }

void trvChainResetPeak() { gBlockPeak = gBlockBytes; }
