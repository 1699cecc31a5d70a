// The station's heap policy with glibc's allocator: a large block stays apart from the
// heap however large the blocks freed before it were.
#include "heap_arenas.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace tervik {
namespace {

// A block the compiler cannot leave out: written, and its address seen to escape.
void* used_block(std::size_t size) {
  void* block = std::malloc(size);
  std::memset(block, 1, size);
  asm volatile("" : : "r"(block) : "memory");
  return block;
}

TEST(HeapArenas, ALargeBlockIsMappedApartAfterLargerOnesWereFreed) {
  keep_large_blocks_apart();
  constexpr std::size_t RUN_BUFFER = 200 * 1024, SMALLER = 160 * 1024;
  // glibc left to itself raises its bound to each mapped block's size as it is freed.
  for (const std::size_t size : {RUN_BUFFER, 2 * RUN_BUFFER}) std::free(used_block(size));
  const std::size_t mapped_before = mallinfo2().hblkhd;
  void* block = used_block(SMALLER);
  const std::size_t mapped = mallinfo2().hblkhd - mapped_before;
  std::free(block);
  EXPECT_GE(mapped, SMALLER) << "the block came from the heap";
  EXPECT_EQ(mallinfo2().hblkhd, mapped_before) << "its pages stayed with the process";
}

}  // namespace
}  // namespace tervik
