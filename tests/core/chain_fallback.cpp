// Lets the tests link while this library has no chain arena of its own; a real
// trvChainAllocr overrides this weak one. The tests here never pass a chain.
#include <gtest/gtest.h>

#include "core/chain.h"

__attribute__((weak)) void* trvChainAllocr(TRVChain*, std::size_t) {
  ADD_FAILURE() << "chain arena used without its implementation";
  return nullptr;
}
