#pragma once
// In-place Shell sort over fixed-size elements, driven by a compare callback.
#include <cstddef>

// Returns a positive value when the element at `a` belongs after the one at `b`.
typedef int (*ShellSortCompare)(const void* a, const void* b);

// Largest element, in bytes, that shellSort moves through its scratch element.
constexpr int kShellSortMaxElement = 136;

// Sorts `count` elements of `elementSize` bytes in place and returns the count.
// An element size outside 1..136 sorts nothing: -1 with error 24.
int shellSort(void* elements, int count, int elementSize, ShellSortCompare compare);
