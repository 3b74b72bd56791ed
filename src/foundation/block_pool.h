// Thread-safe pools of fixed-size blocks carved from chunks, with the heap as fall-back. A pool
// grows by one chunk when it runs dry and shrinks back to one chunk when its last block returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class BlockPool {
 public:
  BlockPool(std::uint32_t blockSize, std::uint32_t blocksPerChunk);
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // Frees every chunk and starts again with one chunk of the given shape.
  void Reset(std::uint32_t blockSize, std::uint32_t blocksPerChunk);
  // A block's data, or null when size exceeds the block size or no chunk can be made.
  void* Alloc(std::size_t size);
  // Alloc, or the heap when that fails.
  void* AllocOrNew(std::size_t size);
  // Gives a block back; a pointer outside the pool goes back to the heap, a pointer inside a
  // chunk that is not a block's data, or a block already free, is left alone.
  void Free(void* pointer, std::size_t size = 0);
  bool Owns(const void* pointer);
  // Each out-pointer may be null. Bytes count the nominal block of blockSize + 8.
  void GetStats(std::uint32_t* usedBytes, std::uint32_t* freeBytes, std::uint32_t* totalBytes,
                std::uint32_t* chunkCount);
  void FreeAll();

  std::uint32_t BlockSize() const { return blockSize_; }
  // Blocks handed out, read under the lock since other threads may share the pool.
  std::uint32_t InUse() const;

 private:
  // Every block starts with this 8-byte header: the free-list link as a block number (0 for
  // none) and the in-use flag.
  struct Header {
    std::uint32_t next;
    std::uint32_t inUse;
  };
  static constexpr std::size_t kHeaderSize = sizeof(Header);
  static_assert(kHeaderSize == 8);

  bool MakeChunk();
  void LinkChunk(std::size_t chunkIndex);
  Header* HeaderOf(std::uint32_t blockNumber) const;
  std::uint32_t BlockNumberOf(const void* data) const;  // 0 when not a block's data
  void ReleaseChunks();

  std::vector<unsigned char*> chunks_;
  std::uint32_t freeHead_ = 0;
  std::uint32_t blockSize_ = 0;
  std::uint32_t blocksPerChunk_ = 0;
  std::size_t stride_ = 0;  // header and data rounded up so that every block's data is 8-aligned
  std::uint32_t inUse_ = 0;
  mutable std::recursive_mutex lock_;
};
