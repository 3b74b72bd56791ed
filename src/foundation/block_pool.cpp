/*
 * Hands out fixed-size blocks from malloc'd chunks through a free list of block numbers. Numbers
 * start at 1 and run on through the chunks in order, so 0 can end the list; HeaderOf and
 * BlockNumberOf convert between numbers and addresses. Alloc pops the head, making a chunk when
 * the list is empty, and Free pushes the block back. The lock is recursive because Free calls Owns
 * while holding it.
 */
#include "foundation/block_pool.h"

#include <bit>
#include <cstdlib>
#include <new>

BlockPool::BlockPool(std::uint32_t blockSize, std::uint32_t blocksPerChunk) { Reset(blockSize, blocksPerChunk); }

BlockPool::~BlockPool() { FreeAll(); }

void BlockPool::ReleaseChunks() {
  for (unsigned char* chunk : chunks_) std::free(chunk);
  chunks_.clear();
  freeHead_ = 0;
}

// Blocks handed out earlier lose their memory here, so their users must be done with them.
void BlockPool::Reset(std::uint32_t blockSize, std::uint32_t blocksPerChunk) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  ReleaseChunks();
  blocksPerChunk_ = blocksPerChunk == 0 ? 1 : blocksPerChunk;
  blockSize_ = (blockSize + 3) & ~3u;
  // A blockSize of 10 becomes 12, and the stride is (8 + 12 + 7) rounded down to a multiple of 8,
  // which is 24.
  stride_ = (kHeaderSize + blockSize_ + 7) & ~std::size_t{7};
  inUse_ = 0;
  chunks_.reserve(8);
  MakeChunk();
}

BlockPool::Header* BlockPool::HeaderOf(std::uint32_t blockNumber) const {
  std::uint32_t index = blockNumber - 1;
  std::uint32_t chunkIndex;
  std::uint32_t inChunk;
  if ((blocksPerChunk_ & (blocksPerChunk_ - 1)) == 0) {  // every pool of the program: no division here
    // Block 130 with 64 blocks per chunk has index 129: 129 >> 6 is chunk 2, and 129 & 63 is place
    // 1 in it.
    chunkIndex = index >> std::countr_zero(blocksPerChunk_);
    inChunk = index & (blocksPerChunk_ - 1);
  } else {
    chunkIndex = index / blocksPerChunk_;
    inChunk = index % blocksPerChunk_;
  }
  return reinterpret_cast<Header*>(chunks_[chunkIndex] + inChunk * stride_);
}

// Links the chunk's blocks in address order in front of the free list.
void BlockPool::LinkChunk(std::size_t chunkIndex) {
  std::uint32_t first = static_cast<std::uint32_t>(chunkIndex * blocksPerChunk_) + 1;
  for (std::uint32_t i = 0; i < blocksPerChunk_; ++i) {
    Header* header = HeaderOf(first + i);
    // The chunk's last block links to the old head, so blocks that were already free stay on the
    // list.
    header->next = (i + 1 < blocksPerChunk_) ? first + i + 1 : freeHead_;
    header->inUse = 0;
  }
  freeHead_ = first;
}

bool BlockPool::MakeChunk() {
  auto* chunk = static_cast<unsigned char*>(std::malloc(stride_ * blocksPerChunk_));
  if (!chunk) return false;
  chunks_.push_back(chunk);
  LinkChunk(chunks_.size() - 1);
  return true;
}

void* BlockPool::Alloc(std::size_t size) {
  if (size > blockSize_) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (freeHead_ == 0 && !MakeChunk()) return nullptr;
  std::uint32_t number = freeHead_;
  Header* header = HeaderOf(number);
  freeHead_ = header->next;
  header->next = 0;
  header->inUse = 1;
  ++inUse_;
  return reinterpret_cast<unsigned char*>(header) + kHeaderSize;
}

void* BlockPool::AllocOrNew(std::size_t size) {
  if (void* block = Alloc(size)) return block;
  return ::operator new(size == 0 ? 1 : size);
}

std::uint32_t BlockPool::BlockNumberOf(const void* data) const {
  auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t c = 0; c < chunks_.size(); ++c) {
    const unsigned char* begin = chunks_[c];
    if (p < begin || p >= begin + stride_ * blocksPerChunk_) continue;
    std::size_t offset = static_cast<std::size_t>(p - begin);
    // Data starts 8 bytes into each stride. With stride 24, offset 32 leaves 8 and is the chunk's
    // second block; offset 36 leaves 12 and is refused.
    if (offset % stride_ != kHeaderSize) return 0;
    return static_cast<std::uint32_t>(c * blocksPerChunk_ + offset / stride_) + 1;
  }
  return 0;
}

void BlockPool::Free(void* pointer, std::size_t) {
  if (!pointer) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // Heap blocks from AllocOrNew carry no mark, so only the address range tells them from pool
  // blocks.
  if (!Owns(pointer)) {
    ::operator delete(pointer);
    return;
  }
  std::uint32_t number = BlockNumberOf(pointer);
  if (number == 0) return;  // inside a chunk but not a block's data
  Header* header = HeaderOf(number);
  // Linking a free block a second time would let Alloc hand it out twice.
  if (!(header->inUse & 1)) return;
  header->inUse = 0;
  header->next = freeHead_;
  freeHead_ = number;
  if (inUse_ > 0) --inUse_;
  // With nothing in use, the later chunks can go. The free list still holds their block numbers,
  // so it is rebuilt from the first chunk alone.
  if (inUse_ == 0 && chunks_.size() > 1) {
    for (std::size_t c = 1; c < chunks_.size(); ++c) std::free(chunks_[c]);
    chunks_.resize(1);
    // LinkChunk ends its chain at the old head, which must be 0 here or the list would run on into
    // freed chunks.
    freeHead_ = 0;
    LinkChunk(0);
  }
}

bool BlockPool::Owns(const void* pointer) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  auto* p = static_cast<const unsigned char*>(pointer);
  for (unsigned char* chunk : chunks_) {
    if (p >= chunk && p < chunk + stride_ * blocksPerChunk_) return true;
  }
  return false;
}

void BlockPool::GetStats(std::uint32_t* usedBytes, std::uint32_t* freeBytes, std::uint32_t* totalBytes,
                         std::uint32_t* chunkCount) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // Padding up to the stride is not counted: a 12-byte block counts 20 bytes though it takes 24.
  std::uint32_t nominal = blockSize_ + static_cast<std::uint32_t>(kHeaderSize);
  std::uint32_t freeBlocks = 0;
  for (std::uint32_t n = freeHead_; n != 0; n = HeaderOf(n)->next) ++freeBlocks;
  std::uint32_t total = nominal * blocksPerChunk_ * static_cast<std::uint32_t>(chunks_.size());
  std::uint32_t free = nominal * freeBlocks;
  if (usedBytes) *usedBytes = total - free;
  if (freeBytes) *freeBytes = free;
  if (totalBytes) *totalBytes = total;
  if (chunkCount) *chunkCount = static_cast<std::uint32_t>(chunks_.size());
}

std::uint32_t BlockPool::InUse() const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return inUse_;
}

void BlockPool::FreeAll() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  ReleaseChunks();
}
