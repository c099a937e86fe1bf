#pragma once
// Tagged heap allocation: every toolkit allocation that does not come from a
// chain arena names what it is for, and that name is the whole message of the
// out-of-memory error. Blocks are released with the standard library's free.
#include <cstddef>

// A new block of `size` bytes, or null with error 4 and `tag` as the message.
void* trvMalloc(std::size_t size, const char* tag);

// A heap copy of `text` (tag "trvStrdup"); null for a null text. On failure
// error 4 "No memory for string dup".
char* trvStrdup(const char* text);

// Every byte trvMalloc has handed out since the process started, freed or
// not: an upper bound of the heap the toolkit has held at any one time.
std::size_t trvHeapBytesRequested();

// For tests of failure paths: the allocation after `count` more successful
// ones fails as if memory had run out; a negative count turns this off.
void trvSetAllocationLimit(long count);

// For tests of failure paths: an allocation of more than `bytes` at once
// fails as if memory had run out; a negative value turns this off.
void trvSetAllocationMaxBlock(long long bytes);

// For tests of memory bounds: an allocation that would take
// trvHeapBytesRequested to more than `bytes` past what it is now fails as if memory
// had run out; a negative value turns this off.
void trvSetAllocationBudget(long long bytes);
