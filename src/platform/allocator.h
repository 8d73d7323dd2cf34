// Settings of the C library's allocator for a process that handles one image after another.
#pragma once

// Keeps a few MiB free at the top of each heap when memory is given back. Every page's bitmaps,
// codec states and buffers are freed before the next page allocates the same sizes again; without
// the padding the allocator returns those pages to the kernel after each one and every page of
// the next faults them in anew, which cost about a sixth of the default png run.
void KeepHeapPadding();
