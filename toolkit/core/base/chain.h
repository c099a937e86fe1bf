#pragma once
// Chain arena: records are bump-allocated from large blocks and never freed one
// by one; the owner rewinds (trvChainReset), rolls back to a mark, or frees the
// whole chain at once. One thread; nothing here is locked.
#include <cstddef>

// Every arena allocation is rounded up to, and aligned on, this many bytes.
constexpr std::size_t kChainAlign = alignof(std::max_align_t);

// A list of heap blocks named by its first block; opaque to its users.
struct TRVChain;

// A chain of one block whose data area is `dataSize` rounded up to kChainAlign.
// Owned by the caller (trvChainFree). Null with error 4 "Chain block" when memory runs out.
TRVChain* trvChainCreate(std::size_t dataSize);

// `count` bytes (rounded up to kChainAlign) owned by the chain until it is reset
// or freed. A pending rollback mark is applied first: null with error 19
// "data not in chain" when it lies outside the chain, null with error 4 "Chain block"
// when no block can be added. A null chain gives a trvMalloc block
// (tag "trvChainAllocr(NULL)") that the caller frees.
void* trvChainAllocr(TRVChain* chain, std::size_t count);

// trvChainAllocr followed by a copy of `count` bytes of `source`; null on failure.
void* trvChainAllocCopy(TRVChain* chain, const void* source, std::size_t count);

// A copy of `text` with its terminator, owned by the chain; null when the text or
// the chain is null, or when allocation fails (error status as trvChainAllocr).
char* trvChainStrdup(TRVChain* chain, const char* text);

// Drops every allocation and the pending mark; the blocks stay and are reused.
void trvChainReset(TRVChain* chain);

// Empties the chain as trvChainReset does and frees every block after the
// first, so that a chain whose contents are dropped holds no more memory
// than when it was made. Null is ignored.
void trvChainTrim(TRVChain* chain);

// Frees every block of the chain; a null chain is ignored.
void trvChainFree(TRVChain* chain);

// Records `address` as the rollback point applied by the next allocation, which
// then reuses everything from the address on. Of two pending marks the earlier
// is kept (earlier block, else lower address); an address in no block counts as
// block -1, so it replaces a pending mark (and a null one cancels it).
// Returns 0 when no mark was pending, else the block index of `address`.
int trvChainMark(TRVChain* chain, void* address);

// Index (0 for the first block) of the block whose data range, end included,
// holds `address`; -1 for a null address or chain, or an address in no block.
int trvChainBlockIndex(const TRVChain* chain, const void* address);

// 1 when `address` is allocated and live in the chain: in a block's data range,
// not above that block's free point, and not beyond a pending mark. Else 0.
int trvChainOwns(const TRVChain* chain, const void* address);

// Bytes handed out by the chain and not yet dropped by a reset or a
// rollback (each allocation counted rounded up to kChainAlign); 0 for null.
std::size_t trvChainUsed(const TRVChain* chain);

// The bytes of every chain block of the process (headers included), the
// most there have been since the last trvChainResetPeak, and that reset.
std::size_t trvChainBlockBytes();
std::size_t trvChainBlockPeak();
void trvChainResetPeak();
