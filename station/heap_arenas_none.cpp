// Other platforms: their allocators keep no per-thread arenas of this kind, and give
// their free pages back on their own.
#include "heap_arenas.h"

namespace tervik {

void keep_heap_arenas_few() {}

void keep_large_blocks_apart() {}

void give_back_free_heap() {}

}  // namespace tervik
