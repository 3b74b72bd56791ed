/*
 * Keeps tagged chunks in a singly linked list, in the order they arrive, and owns them. The
 * destructor frees each one with delete and its data with delete[], so a chunk passed to Append
 * must have been allocated to match. Parse copies the buffer's bytes, so the buffer need not
 * outlive the call.
 */
#include "foundation/chunk_control.h"

#include <cstring>

#include "foundation/little_endian.h"

ChunkControl::~ChunkControl() {
  while (Chunk* chunk = first_) {
    first_ = chunk->next;
    delete[] chunk->data;
    delete chunk;
  }
}

Chunk** ChunkControl::TailLink() {
  Chunk** link = &first_;
  while (*link) link = &(*link)->next;
  return link;
}

void ChunkControl::Append(Chunk* chunk) {
  chunk->next = nullptr;
  *TailLink() = chunk;
}

int ChunkControl::Parse(const void* buffer, std::size_t length) {
  const auto* p = static_cast<const unsigned char*>(buffer);
  // The end is found once: a buffer of many small records would otherwise walk the whole list
  // for every record.
  Chunk** tail = TailLink();
  std::size_t offset = 0;
  while (offset < length) {
    if (length - offset < 8) return 0;
    std::uint32_t size = GetU32(p + offset + 4);
    // Subtracting from the bytes left, already known to be at least 8, means a huge size cannot
    // wrap round. With 20 bytes left, size may be at most 12.
    if (size > length - offset - 8) return 0;
    auto* chunk = new Chunk{};
    std::memcpy(chunk->tag, p + offset, 4);
    chunk->size = size;
    if (size > 0) {
      chunk->data = new unsigned char[size];
      std::memcpy(chunk->data, p + offset + 8, size);
    }
    *tail = chunk;
    tail = &chunk->next;
    offset += 8 + static_cast<std::size_t>(size);
  }
  return 1;
}

Chunk* ChunkControl::Add(const char* tagText) {
  auto* chunk = new Chunk{};
  for (int i = 0; i < 4 && tagText[i]; ++i) chunk->tag[i] = tagText[i];
  Append(chunk);
  return chunk;
}

Chunk* ChunkControl::Find(const char tag[4]) const {
  for (Chunk* chunk = first_; chunk; chunk = chunk->next) {
    // All four bytes count, so a tag added as "ab" is found only by 'a', 'b', 0, 0.
    if (std::memcmp(chunk->tag, tag, 4) == 0) return chunk;
  }
  return nullptr;
}

int ChunkControl::ForEach(Function function, void* argument) const {
  int sum = 0;
  for (Chunk* chunk = first_; chunk; chunk = chunk->next) sum += function(chunk, argument);
  return sum;
}

int ChunkControl::Call(Call2 function, void* a, void* b) { return function ? function(a, b) : 0; }
