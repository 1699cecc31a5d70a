// Other platforms: their allocators keep no per-thread arenas of this kind.
#include "heap_arenas.h"

namespace tervik {

void keep_heap_arenas_few() {}

}  // namespace tervik
