/*
 * Tests a pool of fixed-size blocks: its statistics, heap fallback, alignment, tolerance of bad
 * frees, growth by chunks and use from several threads. The byte figures all follow from one rule,
 * that a block counts as its rounded size plus 8 bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "foundation/block_pool.h"

TEST(BlockPool, RoundsTheBlockSizeAndReportsIdleStatistics) {
  BlockPool pool(10, 4096);
  EXPECT_EQ(pool.BlockSize(), 12u);
  // The starting values differ from the expected ones, so an output that GetStats leaves unwritten
  // fails the test.
  std::uint32_t used = 1, freeBytes = 0, total = 0, chunks = 0;
  pool.GetStats(&used, &freeBytes, &total, &chunks);
  EXPECT_EQ(used, 0u);
  // 10 is rounded up to 12, and 12 + 8 = 20 bytes times 4096 blocks is 81920. The first chunk
  // exists before any Alloc.
  EXPECT_EQ(total, 81920u);
  EXPECT_EQ(freeBytes, 81920u);
  EXPECT_EQ(chunks, 1u);
  pool.GetStats(nullptr, nullptr, nullptr, nullptr);
}

TEST(BlockPool, OversizedRequestsFallBackToTheHeap) {
  BlockPool pool(16, 8);
  EXPECT_EQ(pool.Alloc(17), nullptr);
  void* heap = pool.AllocOrNew(64);
  ASSERT_NE(heap, nullptr);
  EXPECT_FALSE(pool.Owns(heap));
  pool.Free(heap);  // back to the heap; the sanitizer checks it
  pool.Free(nullptr);
  EXPECT_EQ(pool.InUse(), 0u);
}

TEST(BlockPool, BlocksAreAlignedForPointers) {
  BlockPool pool(12, 16);
  // Blocks packed 20 bytes apart, the figure GetStats uses for this size, could not all start at a
  // multiple of 8.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pool.Alloc(12)) % 8, 0u);
}

TEST(BlockPool, FreeingTwiceOrInsideABlockChangesNothing) {
  BlockPool pool(16, 8);
  auto* a = static_cast<unsigned char*>(pool.Alloc(16));
  pool.Alloc(16);
  pool.Free(a + 4);  // not the start of a block's data
  EXPECT_EQ(pool.InUse(), 2u);
  pool.Free(a);
  pool.Free(a);
  EXPECT_EQ(pool.InUse(), 1u);
  EXPECT_EQ(pool.Alloc(16), a);  // the freed block is the first free one
}

TEST(BlockPool, GrowsAtBlock4097AndShrinksBackInAddressOrder) {
  BlockPool pool(12, 4096);
  std::vector<void*> blocks;
  // The first 4096 blocks fill one chunk, and the last one forces a second.
  for (int i = 0; i < 4097; ++i) blocks.push_back(pool.Alloc(12));
  std::uint32_t chunks = 0, used = 0;
  pool.GetStats(&used, nullptr, nullptr, &chunks);
  EXPECT_EQ(chunks, 2u);
  EXPECT_EQ(used, 4097u * 20u);
  for (void* block : blocks) pool.Free(block);
  std::uint32_t freeBytes = 0;
  pool.GetStats(&used, &freeBytes, nullptr, &chunks);
  EXPECT_EQ(chunks, 1u);
  EXPECT_EQ(used, 0u);
  EXPECT_EQ(freeBytes, 4096u * 20u);
  void* previous = pool.Alloc(12);
  // The chunk that survives is the first one, and allocation starts again at its lowest block.
  EXPECT_EQ(previous, blocks[0]);
  for (int i = 1; i < 4096; ++i) {
    void* next = pool.Alloc(12);
    EXPECT_GT(next, previous);
    previous = next;
  }
}

TEST(BlockPool, ThreadsShareAPoolThatGrowsAndShrinks) {
  BlockPool pool(16, 256);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&pool, t] {
      for (int round = 0; round < 20; ++round) {
        std::vector<unsigned char*> mine;
        // 300 blocks exceed one chunk of 256, so each thread makes the pool grow even when it runs
        // alone.
        for (int i = 0; i < 300; ++i) {
          auto* block = static_cast<unsigned char*>(pool.Alloc(16));
          ASSERT_NE(block, nullptr);
          std::memset(block, t, 16);
          mine.push_back(block);
        }
        for (unsigned char* block : mine) {
          // The first and last bytes are checked, so an overlap at either end shows up too.
          EXPECT_EQ(block[0], t);  // no other thread got the same block
          EXPECT_EQ(block[15], t);
          pool.Free(block);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::uint32_t chunks = 0, freeBytes = 0;
  pool.GetStats(nullptr, &freeBytes, nullptr, &chunks);
  EXPECT_EQ(pool.InUse(), 0u);
  EXPECT_EQ(chunks, 1u);
  // 16 + 8 = 24 bytes for each of the 256 blocks in the chunk that remains.
  EXPECT_EQ(freeBytes, 256u * 24u);
}
