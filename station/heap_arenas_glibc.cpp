// glibc: at most two arenas, as long-running servers with short-lived threads set them, and
// large blocks mapped apart from the heap.
#include "heap_arenas.h"

#include <malloc.h>

namespace tervik {

void keep_heap_arenas_few() {
  mallopt(M_ARENA_MAX, 2);
}

void keep_large_blocks_apart() {
  // Set, the bound is fixed: glibc's default, no longer raised by the blocks freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void give_back_free_heap() {
  malloc_trim(0);
}

}  // namespace tervik
