#pragma once
// The process keeps the heap it freed for the next page instead of handing
// it back to the system: every page read fills and frees megabytes of
// parsed content, and memory handed back is paid for again, page fault by
// page fault, when the next page is read. The peak stays what it was.

// Asks the C library to keep up to 64 MB freed at the heap's top and to
// grow the heap 16 MB at a time. Once per process; elsewhere a no-op.
void fpKeepFreedHeap();

// For the window program, on top of fpKeepFreedHeap: blocks of up to 32 MB
// (a window's picture, the render's band, the toolkit's copies of it) come
// from the heap too rather than mapped apart and handed back when freed, so
// a paint's buffers take pages already touched; and the heap's first step
// is asked of the kernel in its 2 MB pages, a fault for 512 small pages.
// Called first thing in main; elsewhere a no-op.
void fpKeepLargeBlocksInHeap();
