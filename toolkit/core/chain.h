#pragma once
// Chain arena: records bump-allocated from large blocks and freed all at once.
#include <cstddef>

struct TRVChain;

TRVChain* trvChainCreate(std::size_t dataSize);
void* trvChainAllocr(TRVChain* chain, std::size_t count);
void trvChainFree(TRVChain* chain);
