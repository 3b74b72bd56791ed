// The Ogg Vorbis stream decoder, on vorbisfile.
#pragma once

#include <cstdint>
#include <memory>

#include "sound/stream_control.h"

struct OggDecoderState;

class CStreamControl_Ogg : public CStreamControl {
 public:
  explicit CStreamControl_Ogg(IStreamReader* reader);
  ~CStreamControl_Ogg() override;

  // The reader's Open, then vorbisfile over it: 16-bit PCM of the stream's channels and rate.
  bool Open(const char* name) override;
  bool Nop() override { return true; }
  bool Rewind(StreamSlot* slot) override;
  std::uint32_t GetLength() override { return m_length; }
  // Flags 0; total and left the length; a block of "StreamSize" / 8 seconds at the decoder's own
  // rate, in whole frames; a ring of 8 blocks.
  bool SetupSlot(StreamSlot* slot) override;
  bool Close() override;

 protected:
  // Holes in the data are passed over a bounded number of times; any other error ends the data.
  std::uint32_t Decode(void* destination, std::uint32_t bytes) override;

 private:
  std::uint32_t m_length = 0;
  std::unique_ptr<OggDecoderState> m_state;  // allocated zeroed
};

// A new decoder over the reader, whose reference it takes over.
IStreamControl* CreateOggStreamControl(IStreamReader* reader);
