// How many heaps the allocator keeps for the station's threads. A station starts a thread
// for every radio, hour after hour; glibc may give each new thread a heap arena of its
// own, and an arena keeps its free pages after its thread has ended, so the process grows
// with the radios it has run, not with what it holds.
#pragma once

namespace tervik {

// Few arenas, shared by the runs (they allocate little). Nothing where the platform's
// allocator has no such arenas.
void keep_heap_arenas_few();

// Large blocks (glibc: from 128 KiB) each mapped from the system and unmapped when freed,
// all day. glibc otherwise raises that bound to the size of each mapped block freed, so
// after the first run's large buffers went, the next runs' came from the heap, where the
// small lasting data placed between them (the panel's lines, the journal's index) kept
// their pages resident once they were freed: the process grew with the radios it ran.
void keep_large_blocks_apart();

// The heap's free pages handed back to the system: a run's line buffers, its port and its
// thread's stack are freed at its end, and an allocator keeps such pages resident unless
// asked, so a station open all day would grow by what its busiest moments freed.
void give_back_free_heap();

}  // namespace tervik
