// glibc: at most two arenas, as long-running servers with short-lived threads set them.
#include "heap_arenas.h"

#include <malloc.h>

namespace tervik {

void keep_heap_arenas_few() {
  mallopt(M_ARENA_MAX, 2);
}

void give_back_free_heap() {
  malloc_trim(0);
}

}  // namespace tervik
