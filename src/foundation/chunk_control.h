// A list of tagged chunks of bytes, and the split of a buffer of tag-size-data records into it.
#pragma once

#include <cstddef>
#include <cstdint>

struct Chunk {
  Chunk* next;
  char tag[4];
  std::uint32_t size;
  unsigned char* data;  // a heap copy of size bytes, null when size is 0
};

class ChunkControl {
 public:
  using Function = int (*)(Chunk* chunk, void* argument);
  using Call2 = int (*)(void* a, void* b);

  ChunkControl() = default;
  virtual ~ChunkControl();
  ChunkControl(const ChunkControl&) = delete;
  ChunkControl& operator=(const ChunkControl&) = delete;

  void Append(Chunk* chunk);
  // Records of {tag[4], u32 size, data[size]} back to back: 1 when the whole buffer was read, 0
  // at a record that is cut short (the records before it are kept).
  int Parse(const void* buffer, std::size_t length);
  // A new empty chunk whose tag is the first 4 characters of text, the rest zero.
  Chunk* Add(const char* tagText);
  Chunk* Find(const char tag[4]) const;
  int ForEach(Function function, void* argument) const;
  static int Call(Call2 function, void* a, void* b);

  Chunk* First() const { return first_; }

 private:
  Chunk** TailLink();  // the null link at the end of the list

  Chunk* first_ = nullptr;
};
