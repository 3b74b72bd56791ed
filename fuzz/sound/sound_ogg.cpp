// Decodes arbitrary bytes as an Ogg Vorbis stream through the decoder's slot protocol.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/stream_ogg.h"
#include "sound/stream_slot.h"
#include "sound/sound_state.h"

namespace {

// The bytes of one input, read as a stream reader reads a file.
class MemoryReader : public CStreamObject<IStreamReader> {
 public:
  MemoryReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Open(const char*) override {
    position_ = 0;
    return true;
  }
  bool Close() override { return true; }
  std::uint32_t Read(void* buffer, std::uint32_t count) override {
    std::size_t n = std::min<std::size_t>(count, size_ - std::min(size_, position_));
    std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return static_cast<std::uint32_t>(n);
  }
  std::uint32_t Seek(std::int32_t offset, int origin) override {
    std::int64_t from = origin == 0 ? 0 : origin == 1 ? static_cast<std::int64_t>(position_) : static_cast<std::int64_t>(size_);
    std::int64_t target = from + offset;
    if (target < 0 || target > static_cast<std::int64_t>(size_)) return UINT32_MAX;
    position_ = static_cast<std::size_t>(target);
    return static_cast<std::uint32_t>(position_);
  }
  std::uint32_t Tell() override { return static_cast<std::uint32_t>(position_); }
  std::uint64_t GetSize() override { return size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetStreamSize(1);
  IStreamControl* control = CreateOggStreamControl(new MemoryReader(data, size));
  if (control->Open("fuzz")) {
    StreamSlot slot;
    control->SetupSlot(&slot);
    slot.flags |= kStreamLoop;
    // Up to three blocks, looped, so that a rewind and a damaged tail are both reached. A rewind
    // of a damaged stream mostly sets the decoder up anew, which is most of the time an input
    // takes: a block is at most half the stream, so that the loop comes round within the blocks,
    // and at most 4 KB. The blocks stop after the one that rewound: a stream shorter than a block
    // rewinds in every block. One of no length (a damaged one, mostly) goes on to a second block,
    // which starts on the ended loop; it is never sought, since nothing of it is decoded.
    std::uint32_t block = std::min<std::uint32_t>(slot.block, 1u << 12);
    if (slot.total / 2 >= 4) block = std::min(block, slot.total / 2 & ~3u);
    if (block >= 4) {
      std::vector<std::uint8_t> out(block);
      std::uint64_t filled = 0;
      for (int i = 0; i < 3; ++i) {
        control->Fill(&slot, out.data(), block);
        filled += block;
        if (filled > slot.total && (slot.total > 0 || i > 0)) break;
      }
    }
  }
  control->Release();
  return 0;
}
