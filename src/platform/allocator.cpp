#include "platform/allocator.h"

#include <malloc.h>

void KeepHeapPadding() { mallopt(M_TOP_PAD, 4 << 20); }
